// Picture and music together: at every title the page writes while it
// plays, the picture's time and where the music is as heard (worked out from
// the sources the page started and the output's own timestamp at that
// write) are at most one frame apart, through pauses, jumps by key and by
// click, and the turn at the end of the music.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { apartFromMusic, shortMusic, sleep, stage, timeline } from './support.mjs';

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

// A stall across two cuts (a hidden tab, a busy page): the page's own thread
// held up for 6.5 s from 46 s, while the music plays on over the cut to the
// tunnel at 47.6 s and back to the lattice at 53 s. Every pass of a scene,
// the first after the stall too, is the scene of its own time's row: the
// lattice's second row at its 4 s lead.
test('after a stall across two cuts the next frame draws the row of its time',
  { timeout: 150000 }, () =>
    play('t=46', async (show) => {
      const { scenes, rows } = await timeline();
      const sceneOf = (seconds) => rows.filter((row) => row.startMs <= seconds * 1000).at(-1).scene;
      const ahead = Object.fromEntries(scenes.map((s) => [s.id, s.laterVisitAheadMs / 1000]));
      await show.start();
      await show.playingPast(46300);
      await show.read('(() => { const until = performance.now() + 6500; ' +
        'while (performance.now() < until) {} })()');
      await show.playingPast(55000);
      const passes = await show.read('vurnWatch.scenePasses()');
      const wrong = passes.filter(({ scene, seconds }) =>
        sceneOf(seconds) !== scene && sceneOf(seconds - ahead[scene]) !== scene);
      assert.deepEqual(wrong.slice(0, 5), [], `${wrong.length} of ${passes.length} passes ` +
        'drew a scene out of its row');
      const afterTheStall = passes.filter(({ scene, seconds }) =>
        scene === 'lattice' && seconds > 53 + ahead.lattice && seconds < 55 + ahead.lattice);
      assert.ok(afterTheStall.length > 0, 'no pass of the lattice\'s second row after the stall');
      assert.deepEqual(show.complaints, []);
    }));
