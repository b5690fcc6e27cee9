// The canvas fills the window all through: its CSS size is the window's;
// its drawing buffer, playing, the scale's share of the window's device
// pixels each way (the page's compositor brings it up), and paused, all of
// them, for the exact frame. So after a resize, a change of full screen and
// a graphics context lost and given back.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { stage, until } from './support.mjs';

const { play } = stage();

const scale = 0.5;
const pixelRatio = 2;

const sizes = (show) => show.read(`(() => { const canvas = document.getElementById('canvas');
  return { css: [canvas.clientWidth, canvas.clientHeight], buffer: [canvas.width, canvas.height],
    window: [innerWidth, innerHeight] }; })()`);

// What the buffer must be for the window as it is now.
function wanted(window, playing) {
  const device = window.map((side) => Math.round(side * pixelRatio));
  return playing ? device.map((side) => Math.ceil(side * scale)) : device;
}

// Waits for the canvas to fill the window, at the buffer's size for
// playing or paused, and gives its sizes.
async function fills(show, playing, what) {
  const state = playing ? 'playing' : 'paused';
  const now = await until(() => sizes(show),
    (s) => s.css.join() === s.window.join() &&
      s.buffer.join() === wanted(s.window, playing).join(),
    `the canvas ${what}, ${state}`, 20);
  // A frame later it still does: nothing sets it back.
  const drawn = await show.read('vurnWatch.drawn()');
  await until(() => show.read('vurnWatch.drawn()'), (n) => n >= drawn + 2, 'two frames', 20);
  assert.deepEqual(await sizes(show), now, `the canvas ${what}, ${state}, a frame later`);
  return now;
}

// Playing, then paused, then playing again.
async function fillsBothWays(show, what) {
  await fills(show, true, what);
  await show.pause();
  await fills(show, false, what);
  await show.key('Space');
  await show.playingPast((await show.title()).now);
  await fills(show, true, what);
}

test('a resize, full screen and back, and a lost context given back leave the canvas ' +
  'filling the window, playing and paused', { timeout: 240000 }, () =>
  play(`t=30&scale=${scale}`, async (show) => {
    await show.start();
    await fillsBothWays(show, 'as opened');

    await show.page.setViewportSize({ width: 360, height: 400 });
    await fillsBothWays(show, 'after a resize while playing');
    await show.pause();
    await show.page.setViewportSize({ width: 500, height: 250 });
    await fills(show, false, 'after a resize while paused');
    await show.key('Space');
    await fills(show, true, 'playing on after a resize while paused');

    const inFullScreen = () => show.read('document.fullscreenElement?.tagName ?? null');
    for (const wanted of ['HTML', null]) {
      await show.key('f');
      await until(inFullScreen, (tag) => tag === wanted, `full screen, wanting ${wanted}`, 10);
      await fillsBothWays(show, wanted ? 'in full screen' : 'back from full screen');
    }

    await show.read(`window.vurnLose = document.getElementById('canvas')
      .getContext('webgl2').getExtension('WEBGL_lose_context'), null`);
    for (const paused of [false, true]) {
      if (paused) {
        await show.pause();
      }
      const drawn = await show.read('vurnWatch.scenePasses().length');
      await show.read('vurnLose.loseContext()');
      await show.waitForLine((line) => line?.startsWith('The picture is gone for a moment'),
        'the line while the context is lost', 10);
      await show.read('vurnLose.restoreContext()');
      await show.waitForLine((line) => line === null, 'the line once it is back', 10);
      await until(() => show.read('vurnWatch.scenePasses().length'), (n) => n > drawn + 2,
        'the scene drawn again', 30);
      await fills(show, !paused, `after the context came back ${paused ? 'paused' : 'playing'}`);
    }
    await show.key('Space');
    await fills(show, true, 'playing on after the context came back paused');
    assert.deepEqual(show.complaints, []);
  }, { size: { width: 480, height: 270 }, pixelRatio }));
