// The web page in headless chromium on this machine: the frame rate of each
// scene at scale=auto and at scale=1, runs interleaved and their medians side
// by side; how far the paused (exact) picture is from the native capture's
// frame of the same time; the bytes of the site; and the time from opening
// the page to its first frame. Run through bench/web/run, which builds what
// this needs and says where it is in the environment.
import { createRequire } from 'node:module';
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, statSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const require = createRequire(new URL('../../tests/web/package.json', import.meta.url));
const { chromium } = require('playwright-core');

const site = process.env.VURNTALVEK_SITE;
const capture = process.env.VURNTALVEK_CAPTURE;
const serveSite = process.env.VURNTALVEK_SERVE_SITE;
const seconds = Number(process.argv[2] || 8);
const repetitions = 3;
const width = 1280;
const height = 720;
// Where each scene is shown: the last tunnel row and the first lattice row,
// as the native playback benchmark plays them, and a time in each for the
// paused picture.
const scenes = [
  { name: 'tunnel', playFrom: 64.2, pauseAt: 70.0 },
  { name: 'lattice', playFrom: 25.5, pauseAt: 40.0 },
];

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function serve() {
  const port = 20000 + Math.floor(Math.random() * 20000);
  const server = spawn('python3', [serveSite, site, String(port)], { stdio: ['ignore', 'ignore', 'pipe'] });
  await new Promise((resolve, reject) => {
    const deadline = setTimeout(() => reject(new Error('the server did not start within 10 s')), 10000);
    server.stderr.on('data', (text) => {
      if (String(text).includes('http://')) {
        clearTimeout(deadline);
        resolve();
      }
    });
    server.on('exit', (code) => reject(new Error(`the server ended with ${code}`)));
  });
  return { server, address: `http://localhost:${port}/` };
}

async function launch() {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-quic'],
  });
}

// Counts the animation frames the page runs and notes when its first title
// (its first frame) was written.
const counting = () => {
  window.__frames = 0;
  const ask = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => ask((time) => {
    window.__frames += 1;
    callback(time);
  });
  const title = Object.getOwnPropertyDescriptor(Document.prototype, 'title');
  Object.defineProperty(document, 'title', {
    get() { return title.get.call(this); },
    set(value) {
      if (window.__firstFrame === undefined && value.includes(' / ')) {
        window.__firstFrame = performance.now();
      }
      title.set.call(this, value);
    },
  });
};

async function openPage(browser, address) {
  const page = await browser.newPage({ viewport: { width, height }, deviceScaleFactor: 1 });
  await page.addInitScript(counting);
  await page.goto(address, { timeout: 30000 });
  await page.waitForFunction(() => document.getElementById('line').textContent.startsWith('Click'),
    null, { timeout: 60000 });
  return page;
}

async function framesPerSecond(browser, address, scene, scale) {
  const page = await openPage(browser, `${address}?t=${scene.playFrom}&scale=${scale}`);
  await page.mouse.click(width / 2, height / 2);
  // The first frames carry the start-up.
  await page.waitForTimeout(1000);
  const before = await page.evaluate(() => [window.__frames, performance.now()]);
  await page.waitForTimeout(seconds * 1000);
  const after = await page.evaluate(() => [window.__frames, performance.now()]);
  await page.close();
  return (after[0] - before[0]) / ((after[1] - before[1]) / 1000);
}

// The share of pixels off by more than 2 levels of 255 in any colour, and the
// largest difference, between the page's paused picture and the capture's
// frame, both decoded in the page.
async function pausedDifference(browser, address, scene, folder) {
  const out = join(folder, scene.name);
  const from = scene.pauseAt.toFixed(3);
  const to = (scene.pauseAt + 0.001).toFixed(3);
  execFileSync(capture, ['--width', String(width), '--height', String(height), '--fps', '1000',
    '--from', from, '--to', to, '--music', join(site, 'mavko_boost.mp3'), out], { stdio: 'ignore' });
  const expected = readFileSync(join(out, 'frame-000000.png')).toString('base64');
  const page = await openPage(browser, `${address}?t=${scene.pauseAt}`);
  // Held paused at its start, the picture is refined to the exact one.
  await page.waitForTimeout(6000);
  const shown = (await page.locator('#canvas').screenshot()).toString('base64');
  const result = await page.evaluate(async ([a, b]) => {
    const pixels = async (png) => {
      const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return context.getImageData(0, 0, image.width, image.height).data;
    };
    const first = await pixels(a);
    const second = await pixels(b);
    let off = 0;
    let largest = 0;
    for (let i = 0; i < first.length; i += 4) {
      let pixel = 0;
      for (let c = 0; c < 3; c++) {
        pixel = Math.max(pixel, Math.abs(first[i + c] - second[i + c]));
      }
      largest = Math.max(largest, pixel);
      off += pixel > 2 ? 1 : 0;
    }
    return { share: off / (first.length / 4), largest };
  }, [shown, expected]);
  await page.close();
  return result;
}

async function firstFrameMs(browser, address) {
  const page = await browser.newPage({ viewport: { width, height }, deviceScaleFactor: 1 });
  await page.addInitScript(counting);
  await page.goto(address, { timeout: 30000 });
  await page.waitForFunction(() => window.__firstFrame !== undefined, null, { timeout: 60000 });
  const ms = await page.evaluate(() => window.__firstFrame);
  await page.close();
  return ms;
}

const { server, address } = await serve();
const browser = await launch();
const folder = mkdtempSync(join(tmpdir(), 'vurntalvek-page-bench-'));
try {
  const rates = {};
  for (let round = 0; round < repetitions; round++) {
    for (const scene of scenes) {
      for (const scale of ['auto', '1']) {
        const key = `${scene.name} ${scale}`;
        (rates[key] ??= []).push(await framesPerSecond(browser, address, scene, scale));
      }
    }
  }
  console.log(`\nframes per second in a ${width}x${height} page, ${repetitions} runs of ${seconds} s each, interleaved:\n`);
  console.log('| Scene | scale=auto (median) | scale=1 (median) | auto / 1 | runs at auto | runs at 1 |');
  console.log('|---|---:|---:|---:|---|---|');
  for (const scene of scenes) {
    const auto = rates[`${scene.name} auto`];
    const full = rates[`${scene.name} 1`];
    const show = (list) => list.map((rate) => rate.toFixed(1)).join(', ');
    console.log(`| ${scene.name} | ${median(auto).toFixed(1)} | ${median(full).toFixed(2)} | ` +
      `${(median(auto) / median(full)).toFixed(1)} | ${show(auto)} | ${show(full)} |`);
  }
  console.log('\nthe paused picture against the native capture\'s frame of the same time:\n');
  console.log('| Scene | Time (s) | Pixels off by more than 2 levels | Largest difference |');
  console.log('|---|---:|---:|---:|');
  for (const scene of scenes) {
    const { share, largest } = await pausedDifference(browser, address, scene, folder);
    console.log(`| ${scene.name} | ${scene.pauseAt} | ${(share * 100).toFixed(2)} % | ${largest} |`);
  }
  const bytes = (name) => statSync(join(site, name)).size;
  const loads = [];
  for (let round = 0; round < 5; round++) {
    loads.push(await firstFrameMs(browser, address));
  }
  console.log('\nthe site and its start:\n');
  console.log('| vurntalvek.js | vurntalvek.wasm | js + wasm | mavko_boost.mp3 | page opened to first frame (median of 5) |');
  console.log('|---:|---:|---:|---:|---:|');
  console.log(`| ${bytes('vurntalvek.js')} | ${bytes('vurntalvek.wasm')} | ` +
    `${bytes('vurntalvek.js') + bytes('vurntalvek.wasm')} | ${bytes('mavko_boost.mp3')} | ` +
    `${Math.round(median(loads))} ms |`);
} finally {
  await browser.close();
  server.kill();
  rmSync(folder, { recursive: true, force: true });
}
