// The end of the music ends the page's show whatever its length: one that
// floating point puts a millisecond short of its whole milliseconds (4.02 s,
// 177282 frames; 4.06 s; 64.02 s) and one it hits (8.02 s); started within
// its last frame, with its first reading after the music has ended, and
// after a pause or a click just before the end. No title shows a time past
// the end, nor steps back.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { shortMusic, stage, titleTimes } from './support.mjs';

const lengths = ['4.02', '4.06', '64.02', '8.02'];
const files = Object.fromEntries(lengths.map((seconds) => [`m${seconds}.mp3`, shortMusic(seconds)]));
const { play } = stage(files);

async function assertEndsTruly(show, endMs) {
  await show.waitForLine((line) => line === 'The presentation has ended. Play it again',
    'the line at the end', 30);
  const shown = (await show.read('vurnWatch.titles()'))
    .map((t) => titleTimes(t.value)).filter((t) => t !== null);
  assert.ok(shown.length > 0, 'no title with times');
  assert.deepEqual(shown.filter((t) => t.end !== endMs), [], 'a title with another end');
  assert.deepEqual(shown.filter((t) => t.now > endMs), [], 'a title past the end');
  const backs = shown.filter((t, i) => i > 0 && t.now < shown[i - 1].now);
  assert.deepEqual(backs, [], 'a title stepping back');
  assert.deepEqual(shown.at(-1), { now: endMs, end: endMs });
  assert.equal(await show.sounding(), 0, 'sources playing after the end');
}

for (const seconds of lengths) {
  const endMs = Math.round(Number(seconds) * 1000);
  test(`${seconds} s, started within its last frame, ends`, { timeout: 60000 }, () =>
    play(`music=m${seconds}.mp3&t=${(endMs - 1) / 1000}`, async (show) => {
      await show.opened();
      await show.key('Enter');
      await assertEndsTruly(show, endMs);
    }));
}

for (const seconds of ['4.02', '8.02']) {
  const endMs = Math.round(Number(seconds) * 1000);
  test(`${seconds} s, its frames held up until the music has ended, ends`, { timeout: 60000 },
    () => play(`music=m${seconds}.mp3&t=${(endMs - 500) / 1000}`, async (show) => {
      await show.opened();
      await show.key('Enter');
      await show.waitForTitle(() => true, 'a title');
      // The page's thread busy past the end: the music plays on without it.
      await show.read('(() => { const until = performance.now() + 1500; ' +
        'while (performance.now() < until) {} })()');
      await assertEndsTruly(show, endMs);
    }));
}

test('4.02 s, paused and resumed just before the end, ends', { timeout: 60000 }, () =>
  play('music=m4.02.mp3&t=3', async (show) => {
    await show.start();
    await show.waitForTitle((t) => t.now > 3850, 'the title near the end');
    await show.key('Space');
    await new Promise((resolve) => setTimeout(resolve, 400));
    await show.key('Space');
    await assertEndsTruly(show, 4020);
  }));

test('4.02 s, clicked at the right edge just before the end, ends', { timeout: 60000 }, () =>
  play('music=m4.02.mp3&t=3', async (show) => {
    await show.start();
    const edge = (show.width - 1) / show.width;
    await show.waitForTitle((t) => t.now > show.pointedAt(edge, 4020) - 300, 'the title near the end');
    await show.click(edge);
    await assertEndsTruly(show, 4020);
  }));
