// Shared by the page's tests and its benchmark (bench/web): the built site
// served by scripts/lib/serve-site from a scratch copy, Debian's chromium
// driven by playwright-core, what the page shows read back, the capture
// program's exact frames to hold its paused picture against, and the
// presentation's scenes and rows as the timeline tool prints them.
import { execFile, spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import { promisify } from 'node:util';
import zlib from 'node:zlib';

import { launchBrowser } from './browser.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

// CTest says where everything is; run by hand, the usual build folders.
const paths = {
  site: process.env.VURNTALVEK_WEB_SITE || path.join(repo, 'build-web/site'),
  capture: process.env.VURNTALVEK_CAPTURE || path.join(repo, 'build/vurntalvek-capture'),
  soundtrack: process.env.VURNTALVEK_SOUNDTRACK_TOOL || path.join(repo, 'build/vurntalvek-soundtrack'),
  serve: process.env.VURNTALVEK_SERVE_SITE || path.join(repo, 'scripts/lib/serve-site'),
  timeline: process.env.VURNTALVEK_TIMELINE_TOOL || path.join(repo, 'build/vurntalvek-timeline'),
};

const musicFile = 'mavko_boost.mp3';

// What cannot run fails, saying what to do; nothing is skipped.
function need(file, advice) {
  try {
    fs.accessSync(file, fs.constants.R_OK);
  } catch {
    throw new Error(`${file} is missing: ${advice}`);
  }
}

for (const file of ['index.html', 'vurntalvek.js', 'vurntalvek.wasm', musicFile]) {
  need(path.join(paths.site, file), 'build the web page with scripts/web (or scripts/test), ' +
    'or name its folder with VURNTALVEK_WEB_SITE');
}

const run = promisify(execFile);
export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls `probe` until `accept` takes its value, which it returns; past the
// deadline it fails, saying `what` and the last value.
export async function until(probe, accept, what, seconds = 30) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const value = await probe();
    if (accept(value)) {
      return value;
    }
    if (Date.now() > deadline) {
      throw new Error(`${what}: still ${JSON.stringify(value)} after ${seconds} s`);
    }
    await sleep(100);
  }
}

// Fails unless `probe` gives the same value all through `seconds`.
export async function holds(probe, seconds, what) {
  const first = await probe();
  const deadline = Date.now() + seconds * 1000;
  while (Date.now() < deadline) {
    await sleep(150);
    const now = await probe();
    if (JSON.stringify(now) !== JSON.stringify(first)) {
      throw new Error(`${what}: ${JSON.stringify(first)} became ${JSON.stringify(now)}`);
    }
  }
  return first;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// What a child says on stderr until its first line, its end or `seconds`.
function firstLine(child, seconds) {
  return new Promise((resolve) => {
    let said = '';
    const done = () => {
      clearTimeout(timer);
      resolve(said);
    };
    const timer = setTimeout(done, seconds * 1000);
    child.stderr.on('data', (chunk) => {
      said += chunk;
      if (said.includes('\n')) {
        done();
      }
    });
    child.on('exit', done);
  });
}

async function stop(child) {
  if (child.exitCode !== null || child.signalCode !== null) {
    return;
  }
  const ended = new Promise((resolve) => child.on('exit', resolve));
  child.kill('SIGTERM');
  const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
  await ended;
  clearTimeout(timer);
}

// A copy of the built site in `folder`, with `changes` (name: async
// function making the file at a path) made to it.
async function copySite(folder, changes) {
  fs.cpSync(paths.site, folder, { recursive: true });
  for (const [name, make] of Object.entries(changes)) {
    await make(path.join(folder, name));
  }
}

// A copy of the built site with `extras` (as copySite's changes) added,
// served on a free port until close().
export async function serveSite(extras = {}) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vurntalvek-web-'));
  await copySite(folder, extras);
  // Another program may take the port between the look and the listen.
  for (let attempt = 0; attempt < 5; attempt++) {
    const child = spawn('python3', [paths.serve, folder, String(await freePort())],
      { stdio: ['ignore', 'ignore', 'pipe'] });
    const said = await firstLine(child, 20);
    const url = /http:\/\/\S+\//.exec(said)?.[0];
    if (url) {
      return {
        url,
        folder,
        async close() {
          await stop(child);
          fs.rmSync(folder, { recursive: true, force: true });
        },
      };
    }
    await stop(child);
    if (!said.includes('cannot serve on port')) {
      fs.rmSync(folder, { recursive: true, force: true });
      throw new Error(`serve-site did not start: ${said || 'it said nothing'}`);
    }
  }
  fs.rmSync(folder, { recursive: true, force: true });
  throw new Error('serve-site found no free port in 5 tries');
}

// Music of `seconds`, made by the soundtrack tool of the native build.
export function shortMusic(seconds) {
  need(paths.soundtrack, 'build the native programs (cmake --build build), or name the tool ' +
    'with VURNTALVEK_SOUNDTRACK_TOOL');
  return (file) => run(paths.soundtrack, ['--seconds', String(seconds), file], { timeout: 60000 });
}

export function textFile(text) {
  return (file) => fs.promises.writeFile(file, text);
}

// For siteWith: a file the copy goes without.
export const removed = (file) => fs.promises.rm(file);

// An extra of serveSite: another copy of the built site, in a folder of the
// served one, with `changes` made to it.
export const siteWith = (changes) => (folder) => copySite(folder, changes);

export { launchBrowser };

// Runs in the page before its own code: notes every source of sound, where
// in the music it starts (its offset, at the context's time then) and when
// it stops or ends; every title written, with where the music is as heard
// then and the page's clock; and how many animation frames it has run.
// `scenes` are the timeline's, each with the head its stages begin with.
function watchThePage(scenes) {
  const sources = [];
  const titles = [];
  const frames = [];
  let drawn = 0;
  let context = null;
  const Context = window.AudioContext;
  window.AudioContext = class extends Context {
    constructor(...args) {
      super(...args);
      context = this;
    }
  };
  const node = AudioBufferSourceNode.prototype;
  const start = node.start;
  const stop = node.stop;
  node.start = function (when, offset) {
    const source = { node: this, at: this.context.currentTime, offset: offset || 0, stopped: null };
    sources.push(source);
    this.addEventListener('ended', () => {
      source.stopped ??= this.context.currentTime;
    });
    return start.apply(this, arguments);
  };
  node.stop = function () {
    const source = sources.find((s) => s.node === this);
    if (source) {
      source.stopped ??= this.context.currentTime;
    }
    return stop.apply(this, arguments);
  };
  // The context time whose sound reaches the ear now, by the output's own
  // timestamp; the time the context has rendered to, before it has one.
  const heardTime = () => {
    const stamp = context.getOutputTimestamp();
    if (!(stamp.performanceTime > 0)) {
      return null;
    }
    const since = context.state === 'running' ? performance.now() - stamp.performanceTime : 0;
    return stamp.contextTime + Math.max(since, 0) / 1000;
  };
  // Where the music is as heard at context time `heard`: where the last
  // source started has got to, or where it stopped (paused, the music waits
  // there); null before any sounded, or while a jump is not heard yet.
  const music = (heard) => {
    const s = sources.at(-1);
    if (s === undefined || heard === null || heard < s.at) {
      return null;
    }
    const until = s.stopped === null ? heard : Math.min(heard, s.stopped);
    return Math.min(s.offset + until - s.at, s.node.buffer.duration);
  };
  // Every pass of a scene's own stage: which scene (its stage has the
  // scene's head), at which of its times.
  const scenePasses = [];
  const gl = WebGL2RenderingContext.prototype;
  const programs = new Map();
  const timeLocations = new WeakSet();
  let program = null;
  let sceneTime = null;
  const { getUniformLocation, useProgram, uniform1f, drawArrays } = gl;
  gl.getUniformLocation = function (of, name) {
    const location = getUniformLocation.apply(this, arguments);
    if (name === 'iGlobalTime' && location) {
      timeLocations.add(location);
    }
    return location;
  };
  gl.useProgram = function (used) {
    program = used;
    if (used && !programs.has(used)) {
      const text = (this.getAttachedShaders(used) || []).map((s) => this.getShaderSource(s))
        .join('\n');
      programs.set(used, scenes.find((scene) => text.includes(scene.head))?.id ?? null);
    }
    return useProgram.apply(this, arguments);
  };
  gl.uniform1f = function (location, value) {
    if (location && timeLocations.has(location)) {
      sceneTime = value;
    }
    return uniform1f.apply(this, arguments);
  };
  gl.drawArrays = function () {
    const scene = program && programs.get(program);
    if (scene) {
      scenePasses.push({ scene, seconds: sceneTime, title: document.title });
    }
    return drawArrays.apply(this, arguments);
  };
  // When the last two animation frames began: what a frame lasts.
  const frame = window.requestAnimationFrame;
  window.requestAnimationFrame = function (callback) {
    return frame.call(window, (stamp) => {
      drawn += 1;
      frames.push(stamp);
      if (frames.length > 2) {
        frames.shift();
      }
      return callback(stamp);
    });
  };
  const title = Object.getOwnPropertyDescriptor(Document.prototype, 'title');
  Object.defineProperty(document, 'title', {
    configurable: true,
    get() {
      return title.get.call(this);
    },
    set(value) {
      const at = context ? heardTime() : null;
      const last = sources.at(-1);
      titles.push({
        value,
        when: performance.now(),
        at,
        music: music(at),
        sounding: at !== null && last !== undefined && last.at <= at &&
          (last.stopped === null || last.stopped > at),
        frame: frames.length === 2 ? (frames[1] - frames[0]) / 1000 : null,
      });
      title.set.call(this, value);
    },
  });
  window.vurnWatch = {
    sounding: () => sources.filter((s) => s.stopped === null).length,
    // Where in the music each source began, in seconds: a start, a resume, a jump.
    starts: () => sources.map((s) => s.offset),
    drawn: () => drawn,
    titles: () => titles,
    scenePasses: () => scenePasses,
    // What the browser does to the page's sound on a call or a lost device.
    suspend: () => context.suspend(),
    resume: () => context.resume(),
    contextState: () => (context ? context.state : null),
  };
}

// A test file's site (with `extras`, as serveSite takes them) and browser,
// there from its first test to its last; play(query, work, options) opens
// the page for `work` and closes it after.
export function stage(extras = {}, browserArgs = []) {
  const stage = {
    async play(query, work, options) {
      const show = await openShow(stage.browser, stage.site, query, options);
      try {
        return await work(show);
      } finally {
        await show.close();
      }
    },
  };
  before(async () => {
    stage.site = await serveSite(extras);
    stage.browser = await launchBrowser(browserArgs);
  });
  after(async () => {
    await stage.browser?.close();
    await stage.site?.close();
  });
  return stage;
}

const titlePattern = /^VurnTalvek - (\d+) \/ (\d+)$/;

// The times of a title, `VurnTalvek - NOW / END` in ms, or null for another.
export function titleTimes(text) {
  const match = titlePattern.exec(text);
  return match ? { now: Number(match[1]), end: Number(match[2]) } : null;
}

// Of the titles the page wrote (vurnWatch.titles()), those written while
// the picture moved or the music sounded, and the ones among them whose time
// is more than a frame from the music as heard then.
export function apartFromMusic(titles) {
  let compared = 0;
  const apart = [];
  let previous = null;
  for (const { value, music, sounding, frame } of titles) {
    const times = titleTimes(value);
    if (times === null) {
      continue;
    }
    const picture = times.now / 1000;
    // A small step on from the last title: the picture is playing.
    const playing = previous !== null && picture > previous && picture - previous < 0.5;
    previous = picture;
    // Paused, the music waits where it stopped, or where a jump put it
    // unheard: only titles of a moving picture or a sounding music tell.
    if (!sounding && !playing) {
      continue;
    }
    compared++;
    // The title's milliseconds are cut, not rounded, and the output's
    // timestamp moves a render quantum at a time (128 frames, 2.9 ms at
    // 44.1 kHz), so the heard time is known to that.
    const known = 0.001 + 128 / 44100;
    if (typeof music !== 'number' || Math.abs(picture - music) > frame + known) {
      apart.push({ value, music, frame });
    }
  }
  return { compared, apart };
}

// The page in a fresh browser context, from the site's folder `at` (a
// siteWith copy's name and a slash), the window `size` in CSS pixels. Its
// readings go through a DevTools session of their own: playwright's evaluate
// would count as a user's gesture, and the page must meet none but the
// test's clicks and keys.
export async function openShow(browser, site, query = '',
  // Small: WebGL 2 on SwiftShader draws about a third as fast as llvmpipe.
  { beforePage = [], pixelRatio = 1, size = { width: 480, height: 270 }, at = '', touch = false }
  = {}) {
  // Touch: a phone's browser, worked by a finger alone.
  const context = await browser.newContext({ viewport: size, deviceScaleFactor: pixelRatio,
    hasTouch: touch, isMobile: touch });
  const page = await context.newPage();
  const complaints = [];
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') {
      complaints.push(`${message.type()}: ${message.text()}`);
    }
  });
  page.on('pageerror', (error) => complaints.push(`page error: ${error.message}`));
  const { scenes } = await timeline();
  await page.addInitScript(watchThePage, scenes.map(({ id, head }) => ({ id, head })));
  for (const script of beforePage) {
    await page.addInitScript(script);
  }
  const devtools = await context.newCDPSession(page);
  await page.goto(`${site.url}${at}${query ? `?${query}` : ''}`);
  return new Show(page, context, devtools, complaints);
}

class Show {
  constructor(page, context, devtools, complaints) {
    this.page = page;
    this.context = context;
    this.devtools = devtools;
    this.complaints = complaints;
    this.width = page.viewportSize().width;
    this.height = page.viewportSize().height;
  }

  // The value of `expression` in the page; of the promise it gives, with `awaitPromise`.
  async read(expression, { awaitPromise = false } = {}) {
    const { result, exceptionDetails } = await this.devtools.send('Runtime.evaluate',
      { expression, returnByValue: true, awaitPromise });
    if (exceptionDetails) {
      throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    }
    return result.value;
  }

  // The title's times, or its text when it does not have them.
  async title() {
    const text = await this.read('document.title');
    return titleTimes(text) ?? { text };
  }

  // The line over the picture: its text when shown, else null.
  line() {
    return this.read(`(() => { const line = document.getElementById('line');
      return line.hidden ? null : line.textContent; })()`);
  }

  // The browser takes the canvas's graphics context away, and gives it
  // back. The extension is kept from before: a lost context gives none.
  loseContext() {
    return this.read(`(window.vurnLose ??= document.getElementById('canvas')
      .getContext('webgl2').getExtension('WEBGL_lose_context')).loseContext()`);
  }

  restoreContext() {
    return this.read('vurnLose.restoreContext()');
  }

  // Whether the player controls show over the picture.
  controlsShown() {
    return this.read(`(() => { const controls = document.getElementById('controls');
      return !controls.hidden && !controls.classList.contains('gone'); })()`);
  }

  // Shown by a move of the mouse over the picture.
  async showControls() {
    await this.page.mouse.move(this.width / 2, this.height / 3);
    await until(() => this.controlsShown(), (on) => on, 'the controls after a move', 10);
  }

  // What the play control offers now.
  playLabel() {
    return this.read(`document.getElementById('play').getAttribute('aria-label')`);
  }

  sounding() {
    return this.read('vurnWatch.sounding()');
  }

  waitForTitle(accept, what, seconds = 30) {
    return until(() => this.title(), (t) => t.now !== undefined && accept(t), what, seconds);
  }

  waitForLine(accept, what, seconds = 30) {
    return until(() => this.line(), accept, what, seconds);
  }

  // The first frame drawn and held, waiting for a click or a key: its title.
  async opened(line = 'Click or press a key to start.') {
    await this.waitForLine((said) => said === line, 'the opening line', 60);
    return this.waitForTitle(() => true, 'the first title');
  }

  async playingPast(ms, seconds = 30) {
    return this.waitForTitle((t) => t.now > ms, `the title passing ${ms} ms`, seconds);
  }

  // Opened and started with a key that means nothing else; gives the title
  // once it has moved on.
  async start() {
    const { now } = await this.opened();
    await this.key('Enter');
    return this.playingPast(now);
  }

  // Opened on a touch screen and started by a tap; gives the title once it
  // has moved on.
  async tapToStart() {
    const { now } = await this.opened('Tap to start.');
    await this.tap(0.5);
    return this.playingPast(now + 300);
  }

  // Playing: a tap shows the controls and their Pause pauses; gives the
  // title it holds.
  async pauseByTouch() {
    await this.tap(0.5);
    await until(() => this.controlsShown(), (on) => on, 'the controls after a tap', 10);
    await this.tapControl('Pause');
    await until(() => this.playLabel(), (label) => label === 'Play', 'the pause taken', 10);
    return holds(() => this.title(), 1, 'the title once paused');
  }

  // A left click at `fraction` of the width, halfway down.
  // A finger's tap at (x, y), each a fraction of the window.
  async tap(x, y = 0.5) {
    await this.page.touchscreen.tap(Math.round(x * this.width), Math.round(y * this.height));
  }

  // A tap on the control whose accessible name is `name`.
  async tapControl(name) {
    await this.page.getByRole('button', { name }).tap();
  }

  async click(fraction) {
    await this.page.mouse.click(Math.round(fraction * this.width), Math.round(this.height / 2));
  }

  // Where a pointer at `fraction` of the width puts a presentation of `end`
  // ms: the driver's own arithmetic on the pixel it lands on.
  pointedAt(fraction, end) {
    return Math.floor(Math.round(fraction * this.width) / this.width * end);
  }

  async key(name) {
    await this.page.keyboard.press(name);
  }

  // Pauses with Space and gives the time the title holds. The frame that
  // takes the key still counts its time, so the title is taken as held once
  // it stays through two frames drawn after the first look.
  async pause() {
    await this.key('Space');
    const still = async () => {
      const first = (await this.title()).now;
      const drawn = await this.read('vurnWatch.drawn()');
      await sleep(400);
      await until(() => this.read('vurnWatch.drawn()'), (now) => now >= drawn + 2,
        'two frames drawn', 20);
      return first === (await this.title()).now ? first : null;
    };
    return until(still, (now) => now !== null, 'the title holding after Space', 20);
  }

  // The canvas's pixels as chromium shows them, without the line over it.
  async pixels() {
    return decodePng(await this.page.locator('#canvas').screenshot(
      { style: '#line, #controls { visibility: hidden; }' }));
  }

  // The picture once it has held for `seconds`: the paused frame refined.
  async settledPixels(seconds) {
    let previous = await this.pixels();
    const deadline = Date.now() + 30000;
    for (;;) {
      await sleep(seconds * 1000);
      const now = await this.pixels();
      if (Buffer.compare(now.rgb, previous.rgb) === 0) {
        return now;
      }
      if (Date.now() > deadline) {
        throw new Error(`the picture did not hold still for ${seconds} s within 30 s`);
      }
      previous = now;
    }
  }

  close() {
    return this.context.close();
  }
}

// An 8-bit RGB or RGBA PNG, not interlaced, as rows of RGB.
function decodePng(bytes) {
  const idat = [];
  let width = 0;
  let height = 0;
  let channels = 0;
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const data = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      const [depth, colour, , , interlace] = data.subarray(8);
      channels = { 2: 3, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace !== 0) {
        throw new Error(`a PNG this reader does not read: depth ${depth}, colour type ${colour}`);
      }
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const left = x >= channels ? rows[y * stride + x - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const corner = y > 0 && x >= channels ? rows[(y - 1) * stride + x - channels] : 0;
      let guess = 0;
      if (filter === 1) {
        guess = left;
      } else if (filter === 2) {
        guess = up;
      } else if (filter === 3) {
        guess = (left + up) >> 1;
      } else if (filter === 4) {
        const p = left + up - corner;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - corner)];
        guess = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      rows[y * stride + x] = (line[x] + guess) & 0xff;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; i++) {
    rows.copy(rgb, i * 3, i * channels, i * channels + 3);
  }
  return { width, height, rgb };
}

// How far two pictures are apart: the share of pixels where some colour
// differs by more than `levels`, and the largest difference of a colour.
export function difference(a, b, levels = 2) {
  if (a.width !== b.width || a.height !== b.height) {
    throw new Error(`pictures of ${a.width}x${a.height} and ${b.width}x${b.height}`);
  }
  let differing = 0;
  let largest = 0;
  for (let i = 0; i < a.rgb.length; i += 3) {
    const pixel = Math.max(Math.abs(a.rgb[i] - b.rgb[i]), Math.abs(a.rgb[i + 1] - b.rgb[i + 1]),
      Math.abs(a.rgb[i + 2] - b.rgb[i + 2]));
    differing += pixel > levels ? 1 : 0;
    largest = Math.max(largest, pixel);
  }
  return { share: differing / (a.width * a.height), largest };
}

export const secondsText = (ms) => `${Math.floor(ms / 1000)}.${String(ms % 1000).padStart(3, '0')}`;

// The capture program's exact frame of presentation time `ms` at the size
// given, with the site's music.
export async function exactFrame(ms, width, height) {
  need(paths.capture, 'build the native programs (cmake --build build), or name the capture ' +
    'program with VURNTALVEK_CAPTURE');
  const out = fs.mkdtempSync(path.join(os.tmpdir(), 'vurntalvek-frame-'));
  try {
    await run(paths.capture, ['--width', String(width), '--height', String(height),
      '--fps', '1000', '--from', secondsText(ms), '--to', secondsText(ms + 1),
      '--music', path.join(paths.site, musicFile), path.join(out, 'frames')],
    { cwd: out, timeout: 120000 });
    return decodePng(fs.readFileSync(path.join(out, 'frames', 'frame-000000.png')));
  } finally {
    fs.rmSync(out, { recursive: true, force: true });
  }
}

let timelineRead = null;

// The presentation's scenes, [{ id, name, source, laterVisitAheadMs, looks,
// head }], and rows, [{ scene, startMs }], from src/app/timeline's tables as
// the timeline tool of the native build prints them; read once.
export function timeline() {
  timelineRead ??= (async () => {
    need(paths.timeline, 'build the native programs (cmake --build build), or name the tool ' +
      'with VURNTALVEK_TIMELINE_TOOL');
    const { stdout } = await run(paths.timeline, [], { timeout: 10000 });
    return JSON.parse(stdout);
  })();
  return timelineRead;
}

export async function timelineRows() {
  return (await timeline()).rows;
}
