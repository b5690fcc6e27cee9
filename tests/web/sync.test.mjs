// Picture and music together: at every title the page writes while it
// plays, the picture's time and where the music is as heard (worked out from
// the sources the page started and the output's own timestamp at that
// write) are at most one frame apart, through pauses, jumps by key and by
// click, and the turn at the end of the music.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { apartFromMusic, shortMusic, sleep, stage } from './support.mjs';

const { play } = stage({ 'short.mp3': shortMusic(8) });

test('the picture keeps to the music through pauses, jumps and the turn of a loop',
  { timeout: 150000 }, () =>
    play('music=short.mp3&loop', async (show) => {
      const { end } = await show.opened();
      await show.click(0.5);
      await show.playingPast(700);
      // Each step, then a while of playing for the titles to be compared.
      const steps = [
        () => show.key('Space'), () => show.key('Space'),
        () => show.key('ArrowRight'),
        () => show.click(0.2),
        () => show.key('Space'), () => show.key('ArrowLeft'), () => show.key('Space'),
        () => show.click(0.6),
        () => show.key('Space'), () => show.click(0.1), () => show.key('Space'),
        () => show.key('Home'),
      ];
      for (const step of steps) {
        await step();
        await sleep(600);
      }
      // On through the end of the music and into the next pass.
      await show.waitForTitle((t) => t.now > end - 1500, 'the title near the end', 60);
      await show.waitForTitle((t) => t.now < 1500, 'the title back at the start', 60);
      await show.playingPast(1500);
      const { compared, apart } = apartFromMusic(await show.read('vurnWatch.titles()'));
      assert.ok(compared > 50, `only ${compared} titles written while the music played`);
      assert.deepEqual(apart.slice(0, 10), [], `${apart.length} of ${compared} titles apart from ` +
        'the music by more than a frame (music and frame in seconds)');
      assert.deepEqual(show.complaints, []);
    }));
