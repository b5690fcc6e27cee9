// How the presentation ends: at the end of the music, or with loop not at
// all; with Escape at any time; and "Play it again" plays it once more.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { holds, shortMusic, stage, titleTimes } from './support.mjs';

const seconds = 5;
const { play } = stage({ 'short.mp3': shortMusic(seconds) });

// The page says it has ended, with its button; the title holds, silent.
// Gives the title it holds.
async function assertEnded(show) {
  await show.waitForLine((line) => line === 'The presentation has ended. Play it again',
    'the line at the end', 30);
  assert.ok(await show.page.getByRole('button', { name: 'Play it again' }).isVisible());
  const held = await holds(() => show.title(), 1.5, 'the title after the end');
  assert.equal(await show.sounding(), 0, 'sources playing after the end');
  return held;
}

// Escape, and the end it makes long before the music's.
async function escape(show) {
  await show.key('Escape');
  const ended = await assertEnded(show);
  assert.ok(ended.now < ended.end - 2000, `ended at ${ended.now} ms, as the music would`);
}

test('with loop, the end of the music starts the show again', { timeout: 90000 }, () =>
  play('music=short.mp3&loop', async (show) => {
    const { end } = await show.start();
    assert.equal(end, seconds * 1000);
    await show.waitForTitle((t) => t.now > end - 1500, 'the title near the end');
    await show.waitForTitle((t) => t.now < 1000, 'the title back at the start');
    await show.playingPast(1000);
    assert.equal(await show.line(), null);
    assert.equal(await show.sounding(), 1, 'sources playing in the second pass');
    // The turn comes before a title could show a time past the end.
    const shown = (await show.read('vurnWatch.titles()')).map((t) => t.value);
    assert.deepEqual(shown.filter((title) => titleTimes(title)?.now > end), []);
  }));

test('without loop, the end of the music ends it and Play it again plays it again',
  { timeout: 90000 }, () =>
    play('music=short.mp3', async (show) => {
      await show.start();
      const ended = await assertEnded(show);
      assert.ok(ended.now >= ended.end - 100, `ended at ${ended.now} ms of ${ended.end}`);
      await show.page.getByRole('button', { name: 'Play it again' }).click();
      // At once: no further click or key.
      const again = await show.waitForTitle((t) => t.now < 2000, 'the title after Play it again', 10);
      await show.playingPast(again.now);
      assert.equal(await show.line(), null);
      assert.equal(await show.sounding(), 1, 'sources playing after Play it again');
      // The second play ends as the first.
      await escape(show);
    }));

for (const { name, paused } of [{ name: 'playing', paused: false }, { name: 'paused', paused: true }]) {
  test(`Escape ends it, ${name}`, { timeout: 90000 }, () =>
    play('music=short.mp3', async (show) => {
      await show.start();
      if (paused) {
        await show.pause();
      }
      await escape(show);
    }));
}
