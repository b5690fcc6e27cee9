// The controls, read from the title: a click or a drag jumps to its share of
// the width, the arrows by 5 s, Home to the start, paused or playing; f
// switches to full screen and back.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { holds, stage, until } from './support.mjs';

const { play } = stage();

async function drag(show, from, to) {
  const y = show.height / 2;
  await show.page.mouse.move(Math.round(from * show.width), y);
  await show.page.mouse.down();
  await show.page.mouse.move(Math.round(to * show.width), y, { steps: 4 });
  await show.page.mouse.up();
}

const pointers = [
  { name: 'a click while paused', paused: true, act: (show) => show.click(0.25), to: 0.25 },
  { name: 'a click while playing', paused: false, act: (show) => show.click(0.6), to: 0.6 },
  { name: 'a drag while paused', paused: true, act: (show) => drag(show, 0.2, 0.7), to: 0.7 },
  { name: 'a drag while playing', paused: false, act: (show) => drag(show, 0.8, 0.1), to: 0.1 },
];

for (const { name, paused, act, to } of pointers) {
  test(`${name} jumps to its share of the presentation`, { timeout: 90000 }, () =>
    play('t=3', async (show) => {
      const { end } = await show.start();
      if (paused) {
        await show.pause();
      }
      await act(show);
      const target = show.pointedAt(to, end);
      if (paused) {
        await show.waitForTitle((t) => t.now === target, `the title at ${target} ms`);
        await holds(() => show.title(), 1, 'the title paused after the jump');
      } else {
        const landed = await show.waitForTitle((t) => Math.abs(t.now - target) < 3000,
          `the title near ${target} ms`);
        assert.ok(landed.now >= target, `at ${landed.now} ms, before ${target} ms`);
        await show.playingPast(landed.now);
      }
    }));
}

// Each key, paused, and the time it goes to from the one before.
const keySteps = [
  { key: 'ArrowRight', to: (now) => now + 5000 },
  { key: 'ArrowRight', to: (now) => now + 5000 },
  { key: 'ArrowLeft', to: (now) => now - 5000 },
  { key: 'Home', to: () => 0 },
  { key: 'ArrowRight', to: (now) => now + 5000 },
  { key: 'ArrowLeft', to: (now) => now - 5000 },
  // Never before the start.
  { key: 'ArrowLeft', to: () => 0 },
];

test('the arrows jump 5 s and Home to the start, paused and playing', { timeout: 90000 }, () =>
  play('t=20', async (show) => {
    await show.start();
    let now = await show.pause();
    for (const { key, to } of keySteps) {
      const target = to(now);
      await show.key(key);
      now = (await show.waitForTitle((t) => t.now === target, `${key} from ${now} ms to ${target} ms`)).now;
    }
    await holds(() => show.title(), 1, 'the title paused after the keys');

    // Playing, each key jumps from where the presentation is when it comes.
    await show.key('Space');
    const before = await show.playingPast(now);
    await show.key('ArrowRight');
    const ahead = await show.waitForTitle((t) => t.now >= before.now + 5000, 'ArrowRight while playing');
    assert.ok(ahead.now < before.now + 8000, `ArrowRight went from ${before.now} to ${ahead.now} ms`);
    await show.key('ArrowLeft');
    const back = await show.waitForTitle((t) => t.now < ahead.now, 'ArrowLeft while playing');
    assert.ok(back.now >= ahead.now - 5000, `ArrowLeft went from ${ahead.now} to ${back.now} ms`);
    await show.key('Home');
    const home = await show.waitForTitle((t) => t.now < 2000, 'Home while playing');
    await show.playingPast(home.now);
  }));

// The whole page goes full screen, so that its line and its controls stay
// over the picture; however fast f is pressed, it ends as the last press asks.
test('f switches to full screen and back, and the show plays on', { timeout: 90000 }, () =>
  play('', async (show) => {
    await show.start();
    const inFullScreen = () => show.read('document.fullscreenElement?.tagName ?? null');
    for (const wanted of ['HTML', null]) {
      await show.key('f');
      await until(inFullScreen, (tag) => tag === wanted,
        `the element in full screen, wanting ${wanted}`, 10);
    }
    let on = false;
    for (const presses of [3, 2, 1]) {
      for (let i = 0; i < presses; i++) {
        await show.page.keyboard.press('f');
      }
      on = presses % 2 === 1 ? !on : on;
      const wanted = on ? 'HTML' : null;
      await until(inFullScreen, (tag) => tag === wanted,
        `full screen after ${presses} quick presses, wanting ${wanted}`, 10);
      await holds(inFullScreen, 1, `full screen after ${presses} quick presses`);
    }
    await show.playingPast((await show.title()).now);
    assert.deepEqual(show.complaints, []);
  }));

// The page's player controls by keyboard and mouse: Tab reaches them, Enter
// and Space press the focused one (and do not also reach the presentation),
// and a click on them is theirs, never a scrub of the picture under them.
test('the player controls work by Tab, Enter and Space, and by the mouse', { timeout: 120000 },
  () => play('t=20', async (show) => {
    const label = () => show.read(`document.getElementById('play').getAttribute('aria-label')`);
    await show.start();
    await show.key('Tab');
    assert.equal(await show.read('document.activeElement.id'), 'play');
    await show.key('Enter');
    await until(label, (text) => text === 'Play', 'Enter on Pause taken', 10);
    const paused = await holds(() => show.title(), 1, 'the title paused by Enter');
    // Space presses the focused button once: it resumes, and no second
    // toggle reaches the presentation.
    await show.key('Space');
    await show.playingPast(paused.now);
    await holds(label, 1, 'the button once Space resumed');
    assert.equal(await label(), 'Pause');

    const forward = show.page.getByRole('button', { name: 'Forward 5 seconds' });
    await forward.click();
    const ahead = await show.waitForTitle((t) => t.now >= paused.now + 5000, 'the title 5 s on');
    // The button sits near the left of the picture: a scrub there would
    // jump back near the start.
    assert.ok(ahead.now < paused.now + 9000, `a click on +5 went to ${ahead.now} ms`);
    assert.deepEqual(show.complaints, []);
  }));

// The time slider by keyboard: the arrows 5 s, Page Up and Down a tenth of
// the whole, Home the start; End and every step near the end stop a second
// short of it, so that the show does not end. Each from where the one
// before went, paused.
const sliderSteps = [
  { key: 'ArrowRight', to: (now) => now + 5000 },
  { key: 'ArrowUp', to: (now) => now + 5000 },
  { key: 'ArrowLeft', to: (now) => now - 5000 },
  { key: 'ArrowDown', to: (now) => now - 5000 },
  { key: 'PageUp', to: (now, end) => now + end / 10 },
  { key: 'PageDown', to: (now, end) => now - end / 10 },
  { key: 'End', to: (now, end) => end - 1000 },
  { key: 'ArrowRight', to: (now, end) => end - 1000 },
  { key: 'PageUp', to: (now, end) => end - 1000 },
  { key: 'ArrowLeft', to: (now) => now - 5000 },
  { key: 'Home', to: () => 0 },
  { key: 'PageDown', to: () => 0 },
];

test('the slider\'s keys step as the player\'s and never end the show', { timeout: 90000 }, () =>
  play('t=20', async (show) => {
    await show.start();
    let now = await show.pause();
    await show.page.focus('#time');
    const { end } = await show.title();
    for (const { key, to } of sliderSteps) {
      const target = to(now, end);
      await show.key(key);
      now = (await show.waitForTitle((t) => t.now === target, `${key} from ${now} ms to ${target} ms`)).now;
      assert.equal(await show.line(), null, `${key} ended the show`);
    }
    await holds(() => show.title(), 1, 'the title paused after the slider\'s keys');
    assert.deepEqual(show.complaints, []);
  }));
