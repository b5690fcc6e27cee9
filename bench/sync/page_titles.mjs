// The web page's side of the sync harness: opens the page in headless
// chromium with its sound on (playwright mutes it unless told not to),
// starts it with a key, and follows document.title until it nears the end
// of the music (within SECONDS at most); with pause-and-seek, pauses at 3 s
// for 1.5 s and half a second after the resume jumps 5 s on with the right
// arrow. Prints one JSON line: the title's changes as [CLOCK_MONOTONIC
// seconds, text], and from when on the seconds are measured (null: all).
// chromium plays into whatever PULSE_SERVER and PULSE_LATENCY_MSEC say.
// The readings go through a DevTools session of their own: playwright's
// evaluate would count as a user's gesture.
// Usage: node page_titles.mjs URL SECONDS [pause-and-seek]
import { launchBrowser } from '../../tests/web/browser.mjs';

const [url, seconds, drive] = [process.argv[2], Number(process.argv[3]), process.argv[4]];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const monotonic = () => Number(process.hrtime.bigint()) / 1e9;

// Notes every title the page shows, with the page's clock when it showed.
const observer = `
  window.__titles = [];
  new MutationObserver(() => {
    const last = window.__titles.at(-1);
    if (!last || last[1] !== document.title) {
      window.__titles.push([performance.now(), document.title]);
    }
  }).observe(document, { subtree: true, childList: true, characterData: true });`;

async function read(devtools, expression) {
  const { result, exceptionDetails } = await devtools.send('Runtime.evaluate',
    { expression, returnByValue: true });
  if (exceptionDetails) {
    throw new Error(`${expression}: ${exceptionDetails.text}`);
  }
  return result.value;
}

async function until(probe, what, limit = 60) {
  const deadline = Date.now() + limit * 1000;
  for (;;) {
    if (await probe()) {
      return;
    }
    if (Date.now() > deadline) {
      throw new Error(`${what} within ${limit} s`);
    }
    await sleep(50);
  }
}

// Where the page's performance.now() stands on this process's monotonic
// clock: the middle of the quickest of several round trips.
async function clockOffset(devtools) {
  let best = null;
  for (let i = 0; i < 30; i++) {
    const before = monotonic();
    const pageNow = await read(devtools, 'performance.now()');
    const after = monotonic();
    if (best === null || after - before < best.trip) {
      best = { trip: after - before, offset: (before + after) / 2 - pageNow / 1000 };
    }
  }
  return best.offset;
}

const browser = await launchBrowser([], { sound: true });
try {
  // Small: WebGL 2 on SwiftShader draws about a third as fast as llvmpipe.
  const page = await browser.newPage({ viewport: { width: 320, height: 180 } });
  const devtools = await page.context().newCDPSession(page);
  await devtools.send('Page.enable');
  await devtools.send('Page.addScriptToEvaluateOnNewDocument', { source: observer });
  await page.goto(url);
  await until(() => read(devtools, `document.getElementById('line')?.textContent
    .startsWith('Click') ?? false`), 'the page did not open');
  await page.keyboard.press('Enter');
  const near = /^VurnTalvek - (\d+) \/ (\d+)$/;
  let since = null;
  if (drive === 'pause-and-seek') {
    await until(async () => Number(near.exec(await read(devtools, 'document.title'))?.[1]) >= 3000,
      'the page did not reach 3 s', seconds);
    await page.keyboard.press('Space');
    await sleep(1500);
    await page.keyboard.press('Space');
    await sleep(500);
    await page.keyboard.press('ArrowRight');
    since = monotonic() + 0.5;
  }
  await until(async () => {
    const [, now, end] = near.exec(await read(devtools, 'document.title')) ?? [];
    return end !== undefined && Number(now) >= Number(end) - 250;
  }, 'the page did not play to its end', seconds);
  const offset = await clockOffset(devtools);
  const titles = await read(devtools, 'window.__titles');
  console.log(JSON.stringify({
    titles: titles.map(([at, text]) => [offset + at / 1000, text]),
    since,
  }));
} finally {
  await browser.close();
}
