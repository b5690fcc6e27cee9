// The page's logic apart from the page, in node without a browser: where
// the slider's keys and drags go, the link's address, full screen settling
// on the last request, and the heard time from an audio context's reading.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { library } from './library.mjs';

const { VurnSlider } = library('Slider.js');
const { VurnLink } = library('Link.js');
const { VurnFullscreen } = library('Fullscreen.js');
const { VurnHeard } = library('HeardTime.js');

describe('the slider', () => {
  const end = 78000;
  const keys = [
    ['ArrowRight', 20000, 25000], ['ArrowUp', 20000, 25000],
    ['ArrowLeft', 20000, 15000], ['ArrowDown', 20000, 15000],
    ['PageUp', 20000, 27800], ['PageDown', 20000, 12200],
    ['Home', 20000, 0], ['End', 20000, 77000],
    // Never before the start, nor into the last second.
    ['ArrowLeft', 3000, 0], ['PageDown', 5000, 0],
    ['ArrowRight', 75000, 77000], ['PageUp', 76999, 77000], ['ArrowRight', 77500, 77000],
    // Not the slider's: the browser's (Tab) or nobody's.
    ['Tab', 20000, null], ['a', 20000, null], ['toString', 20000, null],
  ];
  for (const [key, now, to] of keys) {
    test(`${key} from ${now} ms goes to ${to}`, () => {
      assert.equal(VurnSlider.keyTarget(key, now, end), to);
    });
  }

  test('a tenth of an uneven length is whole milliseconds', () => {
    assert.equal(VurnSlider.keyTarget('PageUp', 0, 4019), 402);
  });

  test('a drag goes to its value, up to a second before the end', () => {
    assert.equal(VurnSlider.pointedTarget('20.5', end), 20500);
    assert.equal(VurnSlider.pointedTarget('0.0004', end), 0);
    assert.equal(VurnSlider.pointedTarget('78', end), 77000);
    assert.equal(VurnSlider.pointedTarget('77.9995', end), 77000);
    // Shorter than a second: nowhere but the start.
    assert.equal(VurnSlider.pointedTarget('0.5', 800), 0);
  });
});

describe('the link\'s address', () => {
  const cases = [
    ['http://example.test/demo/?music=a.mp3&loop', 12345, 78000,
      'http://example.test/demo/?music=a.mp3&loop=&t=12.345'],
    ['https://example.test/?t=3.000', 61007, 78000, 'https://example.test/?t=61.007'],
    ['https://example.test/', 5, 78000, 'https://example.test/?t=0.005'],
    // At the start and the end, none: t= at the end is refused.
    ['https://example.test/?t=9&scale=0.5', 0, 78000, 'https://example.test/?scale=0.5'],
    ['https://example.test/?t=9', 78000, 78000, 'https://example.test/'],
    ['https://example.test/page#part', 1500, 78000, 'https://example.test/page?t=1.500#part'],
  ];
  for (const [href, now, end, address] of cases) {
    test(`${href} at ${now} ms of ${end}`, () => {
      assert.equal(VurnLink.address(href, now, end), address);
    });
  }
});

// A browser's full screen whose requests each wait for the test to answer.
function fakeScreen() {
  const screen = { on: false, asked: [], answers: [] };
  screen.isOn = () => screen.on;
  screen.ask = (on) => {
    screen.asked.push(on);
    return new Promise((resolve, reject) => screen.answers.push({ on, resolve, reject }));
  };
  // Answers the oldest request, and lets the settler take the answer.
  screen.answer = async (granted) => {
    const { on, resolve, reject } = screen.answers.shift();
    if (granted) {
      screen.on = on;
      resolve();
    } else {
      reject(new Error('refused'));
    }
    await new Promise((done) => setImmediate(done));
  };
  return screen;
}

describe('full screen', () => {
  for (const presses of [1, 2, 3, 4]) {
    test(`${presses} quick presses end as the last asks, one request at a time`, async () => {
      const screen = fakeScreen();
      const settler = VurnFullscreen.settler(screen);
      for (let i = 0; i < presses; i++) {
        settler.want(!settler.wanted());
      }
      while (screen.answers.length > 0) {
        assert.equal(screen.answers.length, 1, 'two requests on their way at once');
        await screen.answer(true);
      }
      assert.equal(screen.on, presses % 2 === 1);
      assert.equal(settler.wanted(), screen.on);
      // The first goes on; a second only to undo it.
      assert.deepEqual(screen.asked, presses % 2 === 1 ? [true] : [true, false]);
    });
  }

  test('a refusal leaves it as it is, and asks no more', async () => {
    const screen = fakeScreen();
    const settler = VurnFullscreen.settler(screen);
    settler.want(true);
    await screen.answer(false);
    assert.equal(settler.wanted(), false);
    assert.deepEqual(screen.asked, [true]);
  });

  test('the browser leaving it (Escape) is followed, and the next press goes on again', async () => {
    const screen = fakeScreen();
    const settler = VurnFullscreen.settler(screen);
    settler.want(true);
    await screen.answer(true);
    screen.on = false;
    settler.changed();
    assert.equal(settler.wanted(), false);
    settler.want(!settler.wanted());
    assert.deepEqual(screen.asked, [true, true]);
  });

  test('where the browser cannot, nothing waits on it', () => {
    const settler = VurnFullscreen.settler({ isOn: () => false, ask: () => undefined });
    settler.want(true);
    settler.want(false);
    settler.want(true);
    assert.equal(settler.wanted(), true);
  });
});

describe('the heard time', () => {
  const reading = (changes) => ({ currentTime: 10, state: 'running', now: 5000,
    stamp: { contextTime: 9.9, performanceTime: 4950 }, outputLatency: 0.02, baseLatency: 0.01,
    ...changes });
  const cases = [
    ['a stamp moved on to now', {}, 9.95],
    ['a stamp from the future is taken as now', { now: 4900 }, 9.9],
    ['a stale stamp moves on a quarter of a second at most', { now: 6000, currentTime: 11 }, 10.15],
    ['never past what the context has rendered', { now: 5200 }, 10],
    ['standing still while suspended', { state: 'suspended' }, 9.9],
    ['nothing heard before the output has a stamp', { stamp: { contextTime: 0, performanceTime: 0 } }, 0],
    ['without stamps, the context less its latencies', { stamp: null }, 9.97],
    ['without stamps or latencies, the context', { stamp: null, outputLatency: undefined,
      baseLatency: undefined }, 10],
  ];
  for (const [name, changes, seconds] of cases) {
    test(name, () => {
      assert.ok(Math.abs(VurnHeard.contextTime(reading(changes)) - seconds) < 1e-9,
        `${VurnHeard.contextTime(reading(changes))} s, not ${seconds}`);
    });
  }
});
