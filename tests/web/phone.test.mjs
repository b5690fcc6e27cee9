// The page on a phone, worked by touch alone: a phone's screen (390x844 CSS
// pixels, upright and on its side), taps through
// DevTools, and the platform's services stood in for where headless
// chromium has none of its own (the screen's wake lock, sharing) or none to
// press (the media keys of a headset or the lock screen).
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { apartFromMusic, holds, sleep, stage, until } from './support.mjs';

// Runs in the page before its own code.
function standInsForThePhone() {
  window.vurnPhone = { wakeLocks: 0, wakeRequests: 0, shared: [], actions: {}, position: null };
  const phone = window.vurnPhone;
  Object.defineProperty(navigator, 'wakeLock', {
    value: {
      request: async () => {
        phone.wakeRequests++;
        phone.wakeLocks++;
        const sentinel = new EventTarget();
        sentinel.release = async () => {
          if (!sentinel.released) {
            sentinel.released = true;
            phone.wakeLocks--;
            sentinel.dispatchEvent(new Event('release'));
          }
        };
        return sentinel;
      },
    },
  });
  navigator.share = async (data) => {
    phone.shared.push(data);
  };
  const session = navigator.mediaSession;
  const setActionHandler = session.setActionHandler.bind(session);
  session.setActionHandler = (action, handler) => {
    phone.actions[action] = handler;
    setActionHandler(action, handler);
  };
  const setPositionState = session.setPositionState.bind(session);
  session.setPositionState = (state) => {
    phone.position = state;
    setPositionState(state);
  };
  // The screen turned off and on, as a phone does it to a page.
  let hidden = false;
  Object.defineProperty(document, 'visibilityState', { get: () => (hidden ? 'hidden' : 'visible') });
  phone.hide = (on) => {
    hidden = on;
    document.dispatchEvent(new Event('visibilitychange'));
  };
}

const upright = { width: 390, height: 844 };
const onItsSide = { width: 844, height: 390 };
// At one pixel a point rather than the phone's three: the page's touch
// handling does not depend on it, and SwiftShader takes seconds over one
// exact frame of nine times the pixels, which a timed step cannot wait for.
const onAPhone = (size) =>
  ({ touch: true, pixelRatio: 1, size, beforePage: [standInsForThePhone] });

describe('by touch alone', () => {
  const { play } = stage();

  for (const [name, size] of [['upright', upright], ['on its side', onItsSide]]) {
    test(`${name}: a tap starts it; on the picture a tap shows the controls, then pauses, and ` +
      'never jumps in time', { timeout: 120000 }, () =>
      play('t=20', async (show) => {
        const opened = await show.opened('Tap to start.');
        await show.tap(0.8);
        await show.playingPast(opened.now + 300);
        assert.equal(await show.line(), null);
        const starts = () => show.read('vurnWatch.starts()');
        assert.deepEqual(await starts(), [opened.now / 1000], 'the first tap jumped');

        // Near the right edge: a click there would jump to 90 % of the show.
        // The first tap shows the controls, the next (within the 3 s they
        // show) pauses.
        await show.tap(0.9);
        assert.ok(await show.controlsShown(), 'no controls after a tap');
        await show.tap(0.9);
        await until(() => show.playLabel(), (label) => label === 'Play', 'the pause taken', 10);
        const held = await holds(() => show.title(), 1.5, 'the title after a tap on the controls');
        await show.tap(0.9);
        await show.playingPast(held.now);
        // The music went on from where it was paused, and from nowhere else.
        const [, ...resumed] = await starts();
        assert.equal(resumed.length, 1, `the music started at ${resumed} s after the first`);
        assert.ok(Math.abs(resumed[0] * 1000 - held.now) < 100,
          `paused at ${held.now} ms, the music went on from ${resumed[0]} s`);
        assert.deepEqual(show.complaints, []);
      }, onAPhone(size)));
  }

  test('the controls pause, jump 5 s either way, scrub, go full screen and link this moment',
    { timeout: 150000 }, () =>
      play('t=20', async (show) => {
        await show.tapToStart();
        const paused = await show.pauseByTouch();
        await show.tapControl('Forward 5 seconds');
        await show.waitForTitle((t) => t.now === paused.now + 5000, 'the title 5 s on');
        await show.tapControl('Back 5 seconds');
        await show.tapControl('Back 5 seconds');
        await show.waitForTitle((t) => t.now === paused.now - 5000, 'the title 5 s back');

        // The slider's value is the time, in seconds; a tap at its middle goes there.
        const slider = show.page.getByRole('slider', { name: 'Time' });
        assert.equal(Number(await slider.getAttribute('max')), paused.end / 1000);
        assert.equal(Number(await slider.inputValue()), (paused.now - 5000) / 1000);
        const box = await slider.boundingBox();
        await show.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
        const middle = await show.waitForTitle((t) => Math.abs(t.now - paused.end / 2) < 2000,
          'the title at the middle of the show');
        assert.match(await slider.getAttribute('aria-valuetext'), /^\d+:\d\d\.\d{3} \/ \d+:\d\d\.\d{3}$/);

        await show.tapControl('Share a link to this moment');
        const shared = await until(() => show.read('vurnPhone.shared'), (list) => list.length > 0,
          'what was shared', 10);
        const link = new URL(shared[0].url);
        assert.ok(Math.abs(Number(link.searchParams.get('t')) * 1000 - middle.now) < 1000,
          `shared ${link.href} at ${middle.now} ms`);

        await show.tapControl('Full screen');
        await until(() => show.read('document.fullscreenElement?.tagName ?? null'),
          (tag) => tag === 'HTML', 'the page in full screen', 10);
        await show.tapControl('Leave full screen');
        await until(() => show.read('document.fullscreenElement'), (element) => element === null,
          'the page back from full screen', 10);

        await show.tapControl('Play');
        await show.playingPast(middle.now);
        assert.deepEqual(show.complaints, []);
      }, onAPhone(onItsSide)));

  test('no gesture of the browser\'s takes a touch on the page', { timeout: 90000 }, () =>
    play('', async (show) => {
      await show.opened('Tap to start.');
      // What keeps the browser's own gestures off the page: no panning or
      // zooming, no pull to refresh or swipe between pages, no selection,
      // no long-press menu, and no mouse events made from a touch.
      const styles = await show.read(`(() => { const of = (element) => {
        const style = getComputedStyle(element);
        return [style.touchAction, style.overscrollBehaviorX, style.userSelect]; };
        return { html: of(document.documentElement), body: of(document.body),
          canvas: of(document.getElementById('canvas')) }; })()`);
      for (const [element, [touchAction, overscroll, select]] of Object.entries(styles)) {
        assert.equal(touchAction, 'none', `touch-action on ${element}`);
        assert.equal(select, 'none', `user-select on ${element}`);
        if (element !== 'canvas') {
          assert.equal(overscroll, 'none', `overscroll-behavior on ${element}`);
        }
      }
      const refused = await show.read(`(() => {
        const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
        document.getElementById('canvas').dispatchEvent(menu);
        return menu.defaultPrevented; })()`);
      assert.ok(refused, 'a long press would open the browser\'s menu');

      // A swipe in from the left edge, as a phone's browser takes for "back".
      await show.tap(0.5);
      await show.playingPast(300);
      const address = show.page.url();
      const devtools = show.devtools;
      const touch = (type, x) => devtools.send('Input.dispatchTouchEvent', { type,
        touchPoints: type === 'touchEnd' ? [] : [{ x, y: show.height / 2 }] });
      await touch('touchStart', 1);
      for (let x = 20; x <= 300; x += 40) {
        await touch('touchMove', x);
      }
      await touch('touchEnd');
      await sleep(1000);
      assert.equal(show.page.url(), address);
      assert.deepEqual(await show.read('vurnWatch.starts()'), [0], 'a swipe moved the show');
      await show.playingPast((await show.title()).now);
      assert.deepEqual(show.complaints, []);
    }, onAPhone(upright)));
});

describe('the platform\'s conventions', () => {
  const { play } = stage();

  test('the media session tells what plays and where, and its keys pause, resume and seek',
    { timeout: 120000 }, () =>
      play('t=10', async (show) => {
        await show.opened('Tap to start.');
        await show.tap(0.5);
        await show.playingPast(10300);
        const session = () => show.read(`({ title: navigator.mediaSession.metadata?.title,
          state: navigator.mediaSession.playbackState, position: vurnPhone.position })`);
        const playing = await session();
        assert.equal(playing.title, 'VurnTalvek');
        assert.equal(playing.state, 'playing');
        assert.equal(playing.position.playbackRate, 1);

        await show.read('vurnPhone.actions.pause()');
        await until(() => show.playLabel(), (label) => label === 'Play', 'the pause taken', 10);
        const held = await holds(() => show.title(), 1, 'the title paused by the media key');
        assert.equal((await session()).state, 'paused');
        await show.read('vurnPhone.actions.seekto({ seekTime: 40 })');
        await show.waitForTitle((t) => t.now === 40000, 'the title at 40 s');
        const moved = await session();
        assert.equal(moved.position.position, 40);
        assert.equal(moved.position.duration, held.end / 1000);
        await show.read('vurnPhone.actions.seekforward()');
        await show.waitForTitle((t) => t.now === 45000, 'the title 5 s on');
        await show.read('vurnPhone.actions.play()');
        await show.playingPast(45000);
        assert.equal((await session()).state, 'playing');
        assert.deepEqual(show.complaints, []);
      }, onAPhone(onItsSide)));

  test('the screen is kept on while it plays, and let go when paused, hidden or ended',
    { timeout: 120000 }, () =>
      play('t=64', async (show) => {
        const locks = () => show.read('vurnPhone.wakeLocks');
        await show.opened('Tap to start.');
        assert.equal(await locks(), 0);
        await show.tap(0.5);
        await until(locks, (n) => n === 1, 'the wake lock while it plays', 10);
        await show.tap(0.5);
        await until(() => show.controlsShown(), (on) => on, 'the controls after a tap', 10);
        await show.tapControl('Pause');
        await until(locks, (n) => n === 0, 'the wake lock once paused', 10);
        await show.tapControl('Play');
        await until(locks, (n) => n === 1, 'the wake lock once resumed', 10);
        await show.read('vurnPhone.hide(true)');
        await until(locks, (n) => n === 0, 'the wake lock once hidden', 10);
        await show.read('vurnPhone.hide(false)');
        await until(locks, (n) => n === 1, 'the wake lock on return', 10);
        await show.waitForLine((line) => line?.startsWith('The presentation has ended.'),
          'the end', 30);
        await until(locks, (n) => n === 0, 'the wake lock at the end', 10);
        assert.deepEqual(show.complaints, []);
      }, onAPhone(onItsSide)));

  test('a lost graphics context is said, and the picture comes back where it stopped, ' +
    'with its music', { timeout: 120000 }, () =>
    play('t=30', async (show) => {
      await show.opened('Tap to start.');
      await show.tap(0.5);
      await show.playingPast(30500);
      await show.loseContext();
      await show.waitForLine((line) => line?.startsWith('The picture is gone for a moment'),
        'the line while the context is lost', 10);
      // Picture and music stop together while there is nothing to draw with.
      const lost = await holds(() => show.title(), 1.5, 'the title while the context is lost');
      assert.equal(await show.sounding(), 0, 'music sounding without its picture');
      const passes = await show.read('vurnWatch.scenePasses().length');
      await show.restoreContext();
      await show.waitForLine((line) => line === null, 'the line once it is back', 10);
      await until(() => show.read('vurnWatch.scenePasses().length'), (n) => n > passes + 5,
        'the scene drawn again', 20);
      const back = await show.playingPast(lost.now);
      assert.ok(back.now < lost.now + 2000, `back at ${back.now} ms, lost at ${lost.now} ms`);
      await show.playingPast(back.now + 1000);
      const { compared, apart } = apartFromMusic(
        (await show.read('vurnWatch.titles()')).filter((t) => titleAfter(t, back.now)));
      assert.ok(compared > 5, `only ${compared} titles after the context came back`);
      assert.deepEqual(apart.slice(0, 5), [], `${apart.length} titles apart from the music`);
      assert.deepEqual(show.complaints, []);
    }, onAPhone(onItsSide)));
});

function titleAfter(title, ms) {
  const match = /^VurnTalvek - (\d+) \//.exec(title.value);
  return match !== null && Number(match[1]) >= ms;
}
