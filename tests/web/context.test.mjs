// The browser takes the picture's graphics context away and gives it back,
// in every state of the page: while lost, the line says so and the play
// control shows the stopped state; once back, the page is as it was, its
// line and its buttons, and works on from there.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { holds, stage, until } from './support.mjs';

const { play } = stage();

// The narrowest phone upright, and a common one on its side.
const phones = [{ width: 320, height: 568 }, { width: 844, height: 390 }];
const lostLine = 'The picture is gone for a moment: the browser took its graphics away. ' +
  'It comes back when they are given back.';

// The line, its buttons, and the controls: whether they show, what the play
// control offers and which controls cannot be pressed; null for what is not there.
const looks = (show) => show.read(`(() => {
  const line = document.getElementById('line');
  const controls = document.getElementById('controls');
  const play = document.getElementById('play');
  return {
    line: line.hidden ? null : line.textContent,
    buttons: [...line.querySelectorAll('button')].map((button) => button.textContent),
    controls: controls.hidden ? null : { play: play.getAttribute('aria-label'),
      shown: !controls.classList.contains('gone'),
      disabled: [...controls.querySelectorAll(':disabled')].map((control) => control.id) },
  }; })()`);

const states = [
  {
    name: 'before the start', query: 't=20',
    reach: (show) => show.opened('Tap to start.'),
    // The first tap still starts it, from where it waited.
    goOn: async (show) => {
      await show.tap(0.5);
      await show.playingPast(20300);
      assert.deepEqual(await show.read('vurnWatch.starts()'), [20]);
    },
  },
  {
    name: 'playing', query: 't=20', reach: (show) => show.tapToStart(),
    goOn: async (show, was) => {
      const back = await show.playingPast(was.now);
      await show.playingPast(back.now + 500);
      assert.equal(await show.sounding(), 1, 'no music once back');
    },
  },
  {
    name: 'paused', query: 't=20',
    reach: async (show) => {
      await show.tapToStart();
      return show.pauseByTouch();
    },
    goOn: async (show, was) => {
      assert.equal((await holds(() => show.title(), 1, 'the title paused once back')).now, was.now);
      await show.tapControl('Play');
      await show.playingPast(was.now);
    },
  },
  {
    name: 'ended', query: 't=20',
    reach: async (show) => {
      await show.tapToStart();
      await show.key('Escape');
      await show.waitForLine((line) => line === 'The presentation has ended. Play it again',
        'the line at the end');
    },
    goOn: async (show) => {
      await show.tapControl('Play it again');
      const again = await show.waitForTitle((t) => t.now < 2000, 'the title played again', 10);
      await show.playingPast(again.now);
    },
  },
  {
    name: 'an error line', query: 't=999',
    reach: (show) => show.waitForLine((line) => line?.startsWith('vurntalvek: t is at or past'),
      'the error line', 60),
    goOn: async () => {},
  },
];

for (const size of phones) {
  for (const { name, query, reach, goOn } of states) {
    test(`${size.width}x${size.height}: a context lost ${name} comes back to it`,
      { timeout: 120000 }, () =>
        play(query, async (show) => {
          const was = await reach(show);
          const before = await looks(show);
          await show.loseContext();
          const lost = await until(() => looks(show), (now) => now.line === lostLine,
            'the line while the context is lost', 10);
          assert.deepEqual(lost.buttons, []);
          if (before.controls === null) {
            assert.equal(lost.controls, null);
          } else {
            assert.deepEqual(lost.controls,
              { play: 'Play', shown: true, disabled: ['play', 'back', 'forward', 'time'] });
            await until(() => show.sounding(), (n) => n === 0, 'the music while the context is lost', 10);
          }
          await show.restoreContext();
          await until(() => looks(show), (now) => JSON.stringify(now) === JSON.stringify(before),
            `the page as it was (${JSON.stringify(before)})`, 20);
          await goOn(show, was);
          assert.deepEqual(show.complaints, []);
        }, { touch: true, size }));
  }
}
