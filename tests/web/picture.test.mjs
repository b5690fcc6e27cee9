// Paused, the picture becomes the capture program's exact frame of the time
// the title holds. Chromium draws on SwiftShader and the capture on Mesa's
// llvmpipe, whose floats differ in their last bits, so a share of the pixels
// may differ by more than 2 levels: measured here 0.4-0.9 % in the tunnel
// around 20 s and 0.7 % in the lattice around 40 s, where the frame of the
// next millisecond differs in 5-9 %.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { difference, exactFrame, holds, stage, until } from './support.mjs';

const { play } = stage();

// The share of pixels that may be off by more than 2 levels, per scene:
// about 2.5 times the most measured at the times tested.
const bounds = { tunnel: 0.02, lattice: 0.02 };

// The paused picture against the exact frames of `ms` and of the millisecond
// after, which the bound must tell apart from it.
async function assertExact(t, show, ms, scene) {
  const bound = bounds[scene];
  const shown = await show.settledPixels(1);
  assert.equal((await show.title()).now, ms, `the title moved while the ${scene} was refined`);
  const exact = await exactFrame(ms, shown.width, shown.height);
  const next = await exactFrame(ms + 1, shown.width, shown.height);
  const { share: off, largest } = difference(shown, exact);
  const { share: offNext } = difference(shown, next);
  t.diagnostic(`${scene} at ${ms} ms: ${(off * 100).toFixed(2)} % off its frame (at most ` +
    `${largest} levels), ${(offNext * 100).toFixed(2)} % off the next millisecond's`);
  assert.ok(off <= bound, `the ${scene} paused at ${ms} ms: ${(off * 100).toFixed(2)} % ` +
    `of the pixels off the exact frame by more than 2 levels, over ${bound * 100} %`);
  assert.ok(offNext > bound, `the ${scene}'s frame of ${ms + 1} ms is as near ` +
    `(${(offNext * 100).toFixed(2)} %): the bound tells nothing`);
}

test('the page opens on the exact frame of t=, held until a click or a key',
  { timeout: 120000 }, (t) =>
    play('t=20.5', async (show) => {
      assert.equal((await show.opened()).now, 20500);
      await assertExact(t, show, 20500, 'tunnel');
    }));

// As if played to there: in the lattice's second stretch, 4 s ahead of its
// own time, as a capture from the start draws it.
test('t= opens on the frame a play from the start shows there', { timeout: 120000 }, (t) =>
  play('t=57.25', async (show) => {
    assert.equal((await show.opened()).now, 57250);
    await assertExact(t, show, 57250, 'lattice');
  }));

// Whatever scale it played at, the paused picture is refined to the exact one.
for (const scale of ['auto', '0.25', '1']) {
  test(`Space freezes the title and the picture, which becomes the exact frame (scale=${scale})`,
    { timeout: 180000 }, (t) => play(`t=20&scale=${scale}`, async (show) => {
      await show.start();
      await show.playingPast(20300);
      const paused = await show.pause();
      await assertExact(t, show, paused, 'tunnel');
      await holds(() => show.pixels().then((p) => p.rgb.toString('base64')), 1,
        'the paused picture');

      // A click while paused jumps there and refines that frame: the
      // lattice, on its first visit, as a capture from the start has it.
      await show.click(0.52);
      const target = show.pointedAt(0.52, (await show.title()).end);
      await show.waitForTitle((title) => title.now === target, `the title at ${target} ms`);
      await assertExact(t, show, target, 'lattice');
    }));
}

// The rows where two pictures differ at all.
function changedRows(a, b) {
  const rows = [];
  const stride = a.width * 3;
  for (let y = 0; y < a.height; y++) {
    if (a.rgb.compare(b.rgb, y * stride, (y + 1) * stride, y * stride, (y + 1) * stride) !== 0) {
      rows.push(y);
    }
  }
  return rows;
}

// One time bar: the page's controls, shown by a pointer move and gone about
// 3 s after while it plays; the picture itself gets no bar drawn into it.
test('a pointer move shows the controls over the picture, which gets no bar of its own',
  { timeout: 120000 }, () =>
    play('t=30', async (show) => {
      const shown = () => show.controlsShown();
      await show.start();
      await show.pause();
      const still = await show.settledPixels(1);
      // The first position is where the pointer is; the second is a move.
      await show.page.mouse.move(100, 100);
      await show.page.mouse.move(140, 120);
      await until(shown, (on) => on, 'the controls after a move', 10);
      await holds(async () => changedRows(await show.pixels(), still), 1,
        'the picture under the controls');
      // Paused, they stay; playing, they go.
      await holds(shown, 4, 'the controls while paused');
      await show.key('Space');
      const playing = Date.now();
      await until(shown, (on) => !on, 'the controls going while it plays', 10);
      const shownFor = (Date.now() - playing) / 1000;
      assert.ok(shownFor > 1.5 && shownFor < 5, `the controls went after ${shownFor} s`);
      assert.deepEqual(show.complaints, []);
    }));

// Playing, the canvas's buffer is the scale's share of the window; paused,
// the whole of it again, at the window's new size when it changed meanwhile.
test('a window resized while playing pauses on the exact frame at its new size',
  { timeout: 180000 }, (t) =>
    play('t=20', async (show) => {
      await show.start();
      await show.page.setViewportSize({ width: 400, height: 300 });
      show.width = 400;
      show.height = 300;
      const { now } = await show.playingPast(20300);
      await show.playingPast(now + 200);
      const paused = await show.pause();
      const shown = await show.settledPixels(1);
      assert.deepEqual([shown.width, shown.height], [400, 300]);
      await assertExact(t, show, paused, 'tunnel');
    }));

test('a window grown past what WebGL draws goes on at the largest size of its shape',
  { timeout: 120000 }, () =>
    play('t=30', async (show) => {
      await show.start();
      const { now } = await show.playingPast(30200);
      const largest = await show.read(`(() => { const gl = document.getElementById('canvas')
        .getContext('webgl2'); const viewport = gl.getParameter(gl.MAX_VIEWPORT_DIMS);
        return Math.min(viewport[0], viewport[1], gl.getParameter(gl.MAX_TEXTURE_SIZE)); })()`);
      const across = largest + 400;
      await show.page.setViewportSize({ width: across, height: 200 });
      const buffer = () => show.read(`(() => { const canvas = document.getElementById('canvas');
        return [canvas.width, canvas.height]; })()`);
      // Playing, the buffer is a share of that size, of its shape.
      const playing = await until(buffer, ([width]) => width !== 480 && width !== 240,
        'the drawing buffer to follow the window', 20);
      const down = Math.round(200 * largest / across);
      assert.ok(playing[0] <= largest, `a buffer ${playing[0]} pixels across`);
      assert.ok(Math.abs(playing[1] - playing[0] * down / largest) <= 1,
        `a buffer of ${playing.join('x')} for a window of ${largest}x${down}`);
      await show.playingPast(now + 500);
      // Paused, the whole of it.
      await show.key('Space');
      await until(buffer, ([width, height]) => width === largest && height === down,
        'the whole drawing buffer paused', 30);
      assert.deepEqual(show.complaints, []);
    }));
