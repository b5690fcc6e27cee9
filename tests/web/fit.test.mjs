// The controls on a phone's screen, upright and on its side, from the
// narrowest (320 CSS pixels) up: every control inside the screen and a
// finger's size (44 by 44 at least), the slider on a row of its own across
// a narrow screen, paused, with the link's address shown and at the end;
// and a touch on the slider goes no further than the last second.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { holds, stage, until } from './support.mjs';

const { play } = stage();

// Every control shown, and its box in CSS pixels.
const boxes = (show) => show.read(`[...document.querySelectorAll(
  '#controls button, #controls input, #line button')].filter((control) =>
  control.checkVisibility()).map((control) => {
    const box = control.getBoundingClientRect();
    return { name: control.getAttribute('aria-label') || control.id || control.textContent,
      x: box.x, y: box.y, width: box.width, height: box.height };
  })`);

function assertFits(shown, { width, height }, what) {
  assert.ok(shown.length > 0, `no controls ${what}`);
  for (const box of shown) {
    const where = `${box.name} ${what} at ${JSON.stringify(box)}`;
    assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= width &&
      box.y + box.height <= height, `${where}: outside the ${width}x${height} screen`);
    assert.ok(box.width >= 44 && box.height >= 44, `${where}: under 44x44`);
  }
  // Below 640 wide the slider has its row to itself, across the width.
  const slider = shown.find((box) => box.name === 'Time');
  if (width < 640 && slider) {
    assert.ok(slider.width >= width - 2 * 12, `the slider ${what} is ${slider.width} px wide`);
    const beside = shown.filter((box) => box !== slider &&
      box.y < slider.y + slider.height && slider.y < box.y + box.height);
    assert.deepEqual(beside.map((box) => box.name), [], `beside the slider ${what}`);
  }
}

async function pausedWithControls(show) {
  await show.tapToStart();
  return show.pauseByTouch();
}

const screens = [
  { width: 320, height: 568 }, { width: 568, height: 320 },
  { width: 390, height: 844 }, { width: 844, height: 390 },
];

describe('on a phone', () => {
  for (const size of screens) {
    test(`${size.width}x${size.height}: every control fits and takes a finger`,
      { timeout: 120000 }, () =>
        play('t=20', async (show) => {
          await pausedWithControls(show);
          assertFits(await boxes(show), size, 'paused');
          await show.tapControl('link to this moment');
          await until(() => show.read(`!document.getElementById('address').hidden`), (on) => on,
            'the link\'s address shown', 10);
          const withAddress = await boxes(show);
          assert.ok(withAddress.some((box) => box.name === 'address-text'), 'no address shown');
          assertFits(withAddress, size, 'with the link\'s address');
          await show.tapControl('Close the link');
          await show.key('Escape');
          await show.waitForLine((line) => line?.startsWith('The presentation has ended.'),
            'the end');
          const ended = await boxes(show);
          assert.ok(ended.some((box) => box.name === 'Play again'), 'no Play again at the end');
          assertFits(ended, size, 'at the end');
          assert.deepEqual(show.complaints, []);
        }, { touch: true, size }));
  }

  // A tap at the slider's far end, and a drag off its end, each land a
  // second before the end, paused there.
  const scrubs = [
    { name: 'a tap at its end', act: (show, box) => show.page.touchscreen.tap(
      box.x + box.width - 1, box.y + box.height / 2) },
    { name: 'a drag off its end', act: async (show, box) => {
      const y = box.y + box.height / 2;
      const touch = (type, x) => show.devtools.send('Input.dispatchTouchEvent', { type,
        touchPoints: type === 'touchEnd' ? [] : [{ x, y }] });
      await touch('touchStart', box.x + box.width / 2);
      for (let x = box.x + box.width / 2; x < show.width + 40; x += 30) {
        await touch('touchMove', x);
      }
      await touch('touchEnd');
    } },
  ];
  for (const { name, act } of scrubs) {
    test(`${name} on the slider never ends the show`, { timeout: 120000 }, () =>
      play('t=20', async (show) => {
        const paused = await pausedWithControls(show);
        const slider = await show.page.getByRole('slider', { name: 'Time' }).boundingBox();
        await act(show, slider);
        const last = paused.end - 1000;
        await show.waitForTitle((t) => t.now === last, `the title at ${last} ms`);
        await holds(() => show.title(), 1.5, 'the title a second before the end');
        assert.equal(await show.line(), null, 'the show ended');
        assert.deepEqual(show.complaints, []);
      }, { touch: true, size: { width: 390, height: 844 } }));
  }
});
