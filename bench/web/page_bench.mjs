// The web page in headless chromium on this machine: the frame rate of each
// scene at scale=auto and at scale=1, runs interleaved and their medians side
// by side; how far the paused (exact) picture is from the native capture's
// frame of the same time; the bytes of the site; and the time from opening
// the page to its first frame. Run through bench/web/run, which builds what
// this needs; the browser, the site and the exact frames are the web tests'
// (tests/web/support.mjs).
import { statSync } from 'node:fs';
import { join } from 'node:path';

import {
  difference, exactFrame, launchBrowser, openShow, secondsText, serveSite, sleep,
  timelineRows, titleTimes, until,
} from '../../tests/web/support.mjs';

const seconds = Number(process.argv[2] || 8);
const repetitions = 3;
const size = { width: 1280, height: 720 };

// Where each scene plays from, as the native playback benchmark plays it:
// the last tunnel row and the first lattice row; and a time in each for the
// paused picture.
const rows = await timelineRows();
const scenes = [
  { name: 'tunnel', playFromMs: rows.findLast((row) => row.scene === 'tunnel').startMs,
    pauseAtMs: 70000 },
  { name: 'lattice', playFromMs: rows.find((row) => row.scene === 'lattice').startMs,
    pauseAtMs: 40000 },
];

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Opens the page at `query` for `work`, and closes it after.
async function onPage(browser, site, query, work) {
  const show = await openShow(browser, site, query, { size });
  try {
    return await work(show);
  } finally {
    await show.close();
  }
}

const framesAndClock = (show) => show.read('[vurnWatch.drawn(), performance.now()]');

async function framesPerSecond(browser, site, scene, scale) {
  return onPage(browser, site, `t=${secondsText(scene.playFromMs)}&scale=${scale}`,
    async (show) => {
      await show.start();
      // The first frames carry the start-up.
      await sleep(1000);
      const [framesBefore, before] = await framesAndClock(show);
      await sleep(seconds * 1000);
      const [framesAfter, after] = await framesAndClock(show);
      return (framesAfter - framesBefore) / ((after - before) / 1000);
    });
}

// The page opened at the scene's pause time, held there and refined, against
// the capture's frame of that time.
function pausedDifference(browser, site, scene) {
  return onPage(browser, site, `t=${secondsText(scene.pauseAtMs)}`, async (show) => {
    await show.opened();
    const shown = await show.settledPixels(1);
    return difference(shown, await exactFrame(scene.pauseAtMs, shown.width, shown.height));
  });
}

// From opening the page to its first title with times: its first frame.
function firstFrameMs(browser, site) {
  return onPage(browser, site, '', async (show) => {
    const titles = await until(() => show.read('vurnWatch.titles()'),
      (written) => written.some((title) => titleTimes(title.value)), 'the first frame', 60);
    return titles.find((title) => titleTimes(title.value)).when;
  });
}

const site = await serveSite();
const browser = await launchBrowser();
try {
  const rates = {};
  for (let round = 0; round < repetitions; round++) {
    for (const scene of scenes) {
      for (const scale of ['auto', '1']) {
        const key = `${scene.name} ${scale}`;
        (rates[key] ??= []).push(await framesPerSecond(browser, site, scene, scale));
      }
    }
  }
  const from = scenes.map((scene) => `the ${scene.name} from ${scene.playFromMs / 1000} s`);
  console.log(`\nframes per second in a ${size.width}x${size.height} page (${from.join(', ')}), ` +
    `${repetitions} runs of ${seconds} s each, interleaved:\n`);
  console.log('| Scene | scale=auto (median) | scale=1 (median) | auto / 1 | runs at auto | runs at 1 |');
  console.log('|---|---:|---:|---:|---|---|');
  for (const scene of scenes) {
    const auto = rates[`${scene.name} auto`];
    const full = rates[`${scene.name} 1`];
    const show = (list) => list.map((rate) => rate.toFixed(1)).join(', ');
    console.log(`| ${scene.name} | ${median(auto).toFixed(1)} | ` +
      `${median(full).toFixed(2)} | ${(median(auto) / median(full)).toFixed(1)} | ` +
      `${show(auto)} | ${show(full)} |`);
  }
  console.log('\nthe paused picture against the native capture\'s frame of the same time:\n');
  console.log('| Scene | Time (s) | Pixels off by more than 2 levels | Largest difference |');
  console.log('|---|---:|---:|---:|');
  for (const scene of scenes) {
    const { share, largest } = await pausedDifference(browser, site, scene);
    console.log(`| ${scene.name} | ${scene.pauseAtMs / 1000} | ${(share * 100).toFixed(2)} % | ` +
      `${largest} |`);
  }
  const bytes = (name) => statSync(join(site.folder, name)).size;
  const loads = [];
  for (let round = 0; round < 5; round++) {
    loads.push(await firstFrameMs(browser, site));
  }
  console.log('\nthe site and its start:\n');
  console.log('| vurntalvek.js | vurntalvek.wasm | js + wasm | mavko_boost.mp3 | page opened to first frame (median of 5) |');
  console.log('|---:|---:|---:|---:|---:|');
  console.log(`| ${bytes('vurntalvek.js')} | ${bytes('vurntalvek.wasm')} | ` +
    `${bytes('vurntalvek.js') + bytes('vurntalvek.wasm')} | ${bytes('mavko_boost.mp3')} | ` +
    `${Math.round(median(loads))} ms |`);
} finally {
  await browser.close();
  await site.close();
}
