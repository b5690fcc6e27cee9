// The page opens on the first frame of its time, held and silent, and the
// first click or key only starts it.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { holds, sleep, stage, until } from './support.mjs';

const { play } = stage();

const firstGestures = [
  // Were the click a jump, the title would go to three quarters of the whole.
  { name: 'a click', act: (show) => show.click(0.75) },
  // Were Space a pause, the title would hold.
  { name: 'Space', act: (show) => show.key('Space') },
];

for (const { name, act } of firstGestures) {
  test(`${name} starts it and does nothing else`, { timeout: 120000 }, () =>
    play('t=5.25', async (show) => {
      const opened = await show.opened();
      assert.equal(opened.now, 5250);
      await holds(() => show.title(), 1.5, 'the title before any click or key');
      assert.equal(await show.sounding(), 0, 'music before any click or key');

      await act(show);
      const moving = await show.playingPast(5250);
      assert.equal(await show.line(), null, 'the opening line after the start');
      await sleep(1000);
      const later = await show.title();
      assert.ok(later.now > moving.now, `the title held at ${moving.now} ms after the start`);
      assert.ok(later.now < 5250 + 15000, `the title jumped to ${later.now} ms`);
      assert.equal(later.end, opened.end);
      assert.equal(await show.sounding(), 1, 'sources playing');
      assert.deepEqual(show.complaints, []);
    }));
}

const startTimes = [
  { query: '', ms: 0 },
  { query: 't=0.5', ms: 500 },
  { query: 't=12.345', ms: 12345 },
  { query: 't=70', ms: 70000 },
  // The parts of an address are %-encoded.
  { query: 'loop&t=%33%33.0', ms: 33000 },
];

test('t= sets the time it opens on', { timeout: 120000 }, async () => {
  for (const { query, ms } of startTimes) {
    await play(query, async (show) => {
      assert.equal((await show.opened()).now, ms, query);
    });
  }
});

test('the canvas fills the window in device pixels, and follows it', { timeout: 60000 }, () =>
  play('', async (show) => {
    await show.opened();
    const size = () => show.read(`(() => { const canvas = document.getElementById('canvas');
      return [canvas.width, canvas.height]; })()`);
    assert.deepEqual(await size(), [720, 405]);
    await show.page.setViewportSize({ width: 400, height: 300 });
    await until(size, ([width, height]) => width === 600 && height === 450,
      'the canvas after the window became 400x300', 10);
  }, { pixelRatio: 1.5 }));

// A server that sends .wasm files as another type: the page loads the
// program all the same, once it has all arrived, and says so on the console.
function wasmAsOctetStream() {
  const fetchFirst = window.fetch;
  window.fetch = async (...args) => {
    const response = await fetchFirst(...args);
    return String(args[0]).endsWith('.wasm') ?
      new Response(response.body, { status: response.status,
        headers: { 'Content-Type': 'application/octet-stream' } }) : response;
  };
}

test('served as another type than application/wasm, the program loads all the same',
  { timeout: 60000 }, () => play('t=2', async (show) => {
    assert.equal((await show.opened()).now, 2000);
    assert.deepEqual(show.complaints, ['warning: vurntalvek: "vurntalvek.wasm" came as ' +
      '"application/octet-stream", not as application/wasm, and compiles only once it has ' +
      'all arrived']);
  }, { beforePage: [wasmAsOctetStream] }));
