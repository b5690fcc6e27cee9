// The picture follows the music as heard, also where the browser holds the
// sound back: a suspended audio context (a call, a lost output) stops the
// picture, which goes on with the music; and under the desktop's autoplay
// rule a key the browser does not count (Shift, Esc) starts nothing, so no
// picture runs without its sound.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { apartFromMusic, shortMusic, sleep, stage } from './support.mjs';

describe('a suspended audio context', () => {
  const { play } = stage({ 'short.mp3': shortMusic(12) });

  test('stops the picture, which goes on with the music when it resumes',
    { timeout: 120000 }, () =>
      play('music=short.mp3', async (show) => {
        await show.start();
        await show.playingPast(1500);
        await show.read('vurnWatch.suspend()');
        await sleep(400);
        const held = (await show.title()).now;
        await sleep(1500);
        assert.equal((await show.title()).now, held, 'the picture ran on without its sound');
        assert.equal(await show.read('vurnWatch.contextState()'), 'suspended');

        const before = (await show.read('vurnWatch.titles()')).length;
        await show.read('vurnWatch.resume()');
        await show.playingPast(held + 1500);
        const after = (await show.read('vurnWatch.titles()')).slice(before);
        const { compared, apart } = apartFromMusic(after);
        assert.ok(compared > 20, `only ${compared} titles written after the resume`);
        assert.deepEqual(apart.slice(0, 10), [], `${apart.length} of ${compared} titles ` +
          'apart from the music by more than a frame after the resume');
        assert.deepEqual(show.complaints, []);
      }));
});

describe('under the autoplay rule of desktop browsers', () => {
  const { play } = stage({ 'short.mp3': shortMusic(12) },
    ['--autoplay-policy=document-user-activation-required']);

  test('a first Shift or Esc starts nothing; a key that counts starts picture and sound together',
    { timeout: 120000 }, () =>
      play('music=short.mp3', async (show) => {
        const { now } = await show.opened();
        await show.key('Shift');
        await show.key('Escape');
        await sleep(1500);
        assert.equal((await show.title()).now, now, 'the picture ran without its sound');
        assert.equal(await show.line(), 'Click or press a key to start.');
        assert.equal(await show.sounding(), 0);

        await show.key('Enter');
        await show.playingPast(now + 4000);
        const { compared, apart } = apartFromMusic(await show.read('vurnWatch.titles()'));
        assert.ok(compared > 20, `only ${compared} titles written while it played`);
        assert.deepEqual(apart.slice(0, 10), [], `${apart.length} of ${compared} titles ` +
          'apart from the music by more than a frame');
        assert.equal(await show.read('vurnWatch.contextState()'), 'running');
        assert.deepEqual(show.complaints, []);
      }));
});
