// axe-core (pinned in package.json) finds nothing wrong with the page in any
// of its states: before the start, playing with the controls shown, paused,
// with the link's address shown, ended, and with an error line.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { test } from 'node:test';

import { stage, until } from './support.mjs';

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'),
  'utf8');
const { play } = stage();

// Every rule axe has, as it is pinned; what it cannot decide (colours over
// the picture) is not a violation.
async function violations(show) {
  await show.read(axeSource);
  const found = await show.read(`axe.run(document, { resultTypes: ['violations'] })
    .then((results) => results.violations.map((violation) => ({ rule: violation.id,
      nodes: violation.nodes.map((node) => node.target.join(' ')) })))`, { awaitPromise: true });
  return found;
}

const states = [
  { name: 'before the start', query: 't=20', reach: (show) => show.opened() },
  { name: 'playing, with the controls', query: 't=20',
    reach: async (show) => {
      await show.start();
      await show.showControls();
    } },
  { name: 'paused, with the controls', query: 't=20',
    reach: async (show) => {
      await show.start();
      await show.pause();
      await show.showControls();
    } },
  { name: 'with the link\'s address', query: 't=20',
    reach: async (show) => {
      await show.start();
      await show.pause();
      await show.showControls();
      await show.page.getByRole('button', { name: 'Copy a link to this moment' }).click();
      await until(() => show.read(`!document.getElementById('address').hidden`), (on) => on,
        'the address shown', 10);
    } },
  { name: 'ended', query: 't=20',
    reach: async (show) => {
      await show.start();
      await show.key('Escape');
      await show.waitForLine((line) => line?.startsWith('The presentation has ended.'), 'the end');
    } },
  { name: 'with an error line', query: 'music=missing.mp3',
    reach: (show) => show.waitForLine((line) => line?.startsWith('vurntalvek: cannot fetch'),
      'the error line') },
];

for (const { name, query, reach } of states) {
  test(`axe finds nothing ${name}`, { timeout: 90000 }, () =>
    play(query, async (show) => {
      await reach(show);
      assert.deepEqual(await violations(show), []);
    }));
}
