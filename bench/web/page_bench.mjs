// The web page in headless chromium on this machine: the frame rate of each
// scene at scale=auto on a desktop's, a phone's (either way up, at device
// pixel ratio 3) and a full-HD page, the page's way against the way before
// it (every frame at the canvas's size, brought up by two passes of ours:
// the page's switch for this benchmark), runs interleaved and their medians
// side by side; where a frame's time goes, by the GPU's timer queries; how
// far the paused (exact) picture is from the native capture's frame of the
// same time; the bytes of the site; and the time from opening the page to
// its first frame. Run through bench/web/run, which builds what this needs;
// the browser, the site and the exact frames are the web tests'
// (tests/web/support.mjs).
import { statSync } from 'node:fs';
import { join } from 'node:path';

import {
  difference, exactFrame, launchBrowser, openShow, secondsText, serveSite, sleep,
  timelineRows, titleTimes, until,
} from '../../tests/web/support.mjs';
import { timeThePasses } from './passTimes.mjs';

const seconds = Number(process.argv[2] || 6);
const repetitions = Number(process.argv[3] || 3);

const pages = [
  { name: '1280x720', size: { width: 1280, height: 720 }, pixelRatio: 1 },
  { name: '390x844 at DPR 3', size: { width: 390, height: 844 }, pixelRatio: 3 },
  { name: '844x390 at DPR 3', size: { width: 844, height: 390 }, pixelRatio: 3 },
  { name: '1920x1080', size: { width: 1920, height: 1080 }, pixelRatio: 1 },
];
const desktop = pages[0];

// The page's way, and the way before it.
const schemes = [
  { name: 'now', setUp: [] },
  { name: 'before', setUp: [() => { window.vurntalvekWholeCanvasOnly = true; }] },
];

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
async function onPage(browser, site, query, options, work) {
  const show = await openShow(browser, site, query, options);
  try {
    return await work(show);
  } finally {
    await show.close();
  }
}

const framesAndClock = (show) => show.read('[vurnWatch.drawn(), performance.now()]');

// Frames per second once started, and the ms each part of a frame took.
async function played(browser, site, scene, scale, page, scheme) {
  const options = { size: page.size, pixelRatio: page.pixelRatio,
    beforePage: [...scheme.setUp, timeThePasses] };
  return onPage(browser, site, `t=${secondsText(scene.playFromMs)}&scale=${scale}`, options,
    async (show) => {
      await show.start();
      // The first frames carry the start-up: at the scale of as many pixels
      // as full HD, a frame of seconds on a phone's screen at DPR 3.
      await sleep(2000);
      await show.read('vurnPasses.reset()');
      const [framesBefore, before] = await framesAndClock(show);
      await sleep(seconds * 1000);
      const [framesAfter, after] = await framesAndClock(show);
      const passes = await show.read('vurnPasses.read()');
      const frames = Math.max(passes.frames, 1);
      const parts = { page: passes.pageMs / frames };
      for (const [role, { ms }] of Object.entries(passes.sums)) {
        parts[role] = ms / frames;
      }
      return { rate: (framesAfter - framesBefore) / ((after - before) / 1000), parts };
    });
}

// The page opened at the scene's pause time, held there and refined, against
// the capture's frame of that time.
function pausedDifference(browser, site, scene) {
  return onPage(browser, site, `t=${secondsText(scene.pauseAtMs)}`, { size: desktop.size },
    async (show) => {
      await show.opened();
      const shown = await show.settledPixels(1);
      return difference(shown, await exactFrame(scene.pauseAtMs, shown.width, shown.height));
    });
}

// From opening the page to its first title with times: its first frame.
function firstFrameMs(browser, site) {
  return onPage(browser, site, '', { size: desktop.size },
    async (show) => {
      const titles = await until(() => show.read('vurnWatch.titles()'),
        (written) => written.some((title) => titleTimes(title.value)), 'the first frame', 60);
      return titles.find((title) => titleTimes(title.value)).when;
    });
}

const fixed = (value, digits = 1) => value.toFixed(digits);
const list = (values) => values.map((value) => fixed(value)).join(', ');

const site = await serveSite();
const browser = await launchBrowser();
try {
  const runs = {};
  const note = (key, result) => (runs[key] ??= []).push(result);
  for (let round = 0; round < repetitions; round++) {
    for (const page of pages) {
      for (const scene of scenes) {
        for (const scheme of schemes) {
          note(`${page.name} ${scene.name} ${scheme.name}`,
            await played(browser, site, scene, 'auto', page, scheme));
        }
      }
    }
    for (const scene of scenes) {
      note(`scale=1 ${scene.name}`, await played(browser, site, scene, '1', desktop, schemes[0]));
    }
  }
  const from = scenes.map((scene) => `the ${scene.name} from ${scene.playFromMs / 1000} s`);
  console.log(`\nframes per second at scale=auto (${from.join(', ')}), ${repetitions} runs of ` +
    `${seconds} s each, interleaved; "before": every frame at the canvas's size, brought up ` +
    'by our two passes:\n');
  console.log('| Page | Scene | now (median) | before (median) | now / before | runs now | runs before |');
  console.log('|---|---|---:|---:|---:|---|---|');
  for (const page of pages) {
    for (const scene of scenes) {
      const now = runs[`${page.name} ${scene.name} now`].map((run) => run.rate);
      const before = runs[`${page.name} ${scene.name} before`].map((run) => run.rate);
      console.log(`| ${page.name} | ${scene.name} | ${fixed(median(now))} | ` +
        `${fixed(median(before))} | ${fixed(median(now) / median(before), 2)} | ${list(now)} | ` +
        `${list(before)} |`);
    }
  }
  console.log('\nat scale=1 (every frame exact), 1280x720:\n');
  console.log('| Scene | fps (median) | runs |');
  console.log('|---|---:|---|');
  for (const scene of scenes) {
    const rates = runs[`scale=1 ${scene.name}`].map((run) => run.rate);
    console.log(`| ${scene.name} | ${fixed(median(rates), 2)} | ${list(rates)} |`);
  }
  console.log('\nwhere a frame\'s time goes at scale=auto, ms per frame (medians of the runs): ' +
    'each pass by the GPU\'s timer queries, the page\'s own work in its animation frame on the ' +
    'main thread, and the rest of the frame (the browser\'s compositing of the canvas with the ' +
    'page over it, and waiting for the display):\n');
  const roles = [...new Set(Object.values(runs).flat().flatMap((run) => Object.keys(run.parts)))]
    .filter((role) => role !== 'page').sort();
  console.log(`| Page | Scene | Way | frame | ${roles.join(' | ')} | page's work | rest |`);
  console.log(`|---|---|---|---:|${roles.map(() => '---:|').join('')}---:|---:|`);
  for (const page of pages) {
    for (const scene of scenes) {
      for (const scheme of schemes) {
        const these = runs[`${page.name} ${scene.name} ${scheme.name}`];
        const frame = 1000 / median(these.map((run) => run.rate));
        const part = (role) => median(these.map((run) => run.parts[role] ?? 0));
        const passes = roles.reduce((sum, role) => sum + part(role), 0);
        console.log(`| ${page.name} | ${scene.name} | ${scheme.name} | ${fixed(frame)} | ` +
          `${roles.map((role) => fixed(part(role))).join(' | ')} | ${fixed(part('page'))} | ` +
          `${fixed(Math.max(frame - passes - part('page'), 0))} |`);
      }
    }
  }
  console.log('\nthe paused picture against the native capture\'s frame of the same time, 1280x720:\n');
  console.log('| Scene | Time (s) | Pixels off by more than 2 levels | Largest difference |');
  console.log('|---|---:|---:|---:|');
  for (const scene of scenes) {
    const { share, largest } = await pausedDifference(browser, site, scene);
    console.log(`| ${scene.name} | ${scene.pauseAtMs / 1000} | ${(share * 100).toFixed(2)} % | ` +
      `${largest} |`);
  }
  const loads = [];
  for (let round = 0; round < 5; round++) {
    loads.push(await firstFrameMs(browser, site));
  }
  const bytes = (name) => statSync(join(site.folder, name)).size;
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
