// A whole session as a person has it leaves nothing on the console: no error,
// no warning, no uncaught exception.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { shortMusic, sleep, stage } from './support.mjs';

// Long enough that the arrows and the click come before the end.
const { play } = stage({ 'short.mp3': shortMusic(10) });

test('a whole session says nothing on the console', { timeout: 120000 }, () =>
  play('music=short.mp3', async (show) => {
    await show.start();
    for (const act of [
      () => show.key('Space'), () => show.key('Space'), () => show.key('ArrowRight'),
      () => show.key('ArrowLeft'), () => show.click(0.4), () => show.key('f'),
      () => show.key('f'), () => show.key('Home'),
    ]) {
      await act();
      await sleep(300);
    }
    assert.equal(await show.line(), null, 'the presentation ended before the session was through');
    // To the end of the music, once more, and Escape.
    await show.waitForLine((line) => line?.startsWith('The presentation has ended.'), 'the end');
    await show.page.getByRole('button', { name: 'Play it again' }).click();
    await show.playingPast(500);
    await show.key('Escape');
    await show.waitForLine((line) => line?.startsWith('The presentation has ended.'), 'the end');
    assert.deepEqual(show.complaints, []);
  }));
