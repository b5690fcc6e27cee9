// Visited once, the page opens and plays with no network, its service worker
// keeping it; a new build is what the next visit with a network runs, all of
// it, and what is kept from then on; and the page is installable.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

import { launchBrowser, openShow, serveSite, shortMusic, until } from './support.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const run = promisify(execFile);

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

// What a promise in the page comes to, read through the show's DevTools
// session, which is no gesture of a user's.
async function settle(show, expression) {
  const { result, exceptionDetails } = await show.devtools.send('Runtime.evaluate',
    { expression, awaitPromise: true, returnByValue: true });
  if (exceptionDetails) {
    throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
  }
  return result.value;
}

// The names of the caches holding a build of the site.
const buildCaches = (show) =>
  settle(show, 'caches.keys().then((names) => names.filter((name) => / build /.test(name)))');

// Waits until a worker has taken the page over with every file of the
// site kept, the built ones and those a test added (music).
function keptAfterVisit(show, site) {
  const names = fs.readdirSync(site.folder).filter((name) => name !== 'service-worker.js');
  const expression = `(async () => {
    if (navigator.serviceWorker.controller?.state !== 'activated') {
      return 'no worker in charge';
    }
    for (const name of ${JSON.stringify(names)}) {
      if (!await caches.match(new URL(name, location.href).href)) {
        return name + ' not kept';
      }
    }
    return 'kept';
  })()`;
  return until(() => settle(show, expression), (state) => state === 'kept',
    'the site kept by its service worker', 60);
}

// No network and no server: reloads, and gives the time it took to the
// first frame and the title there.
async function reloadWithoutNetwork(show, site) {
  await show.context.setOffline(true);
  await site.close();
  const began = Date.now();
  await show.page.reload();
  const { now } = await show.opened();
  return { now, ms: Date.now() - began };
}

// Started with a key, the title moves and the music sounds; gives how long
// the title took to move.
async function playsAfterKey(show, from) {
  const began = Date.now();
  await show.key('Enter');
  await show.playingPast(from);
  assert.equal(await show.sounding(), 1, 'sources sounding after the key');
  return Date.now() - began;
}

const musics = [
  { name: 'its own music', query: '', extras: {} },
  // Fetched on the first visit before the worker came.
  { name: 'music= from the same site', query: 'music=short.mp3',
    extras: { 'short.mp3': shortMusic(20) } },
];

test('after one visit it opens and plays with no network', { timeout: 240000 }, async (t) => {
  for (const { name, query, extras } of musics) {
    const site = await serveSite(extras);
    const show = await openShow(browser, site, query);
    try {
      await show.opened();
      await keptAfterVisit(show, site);
      const { now, ms } = await reloadWithoutNetwork(show, site);
      const playing = await playsAfterKey(show, now);
      t.diagnostic(`${name}: reloaded without a network, first frame in ${ms} ms, ` +
        `moving ${playing} ms after the key`);
    } finally {
      await show.close();
      await site.close();
    }
  }
});

// Appended to a WebAssembly module: a custom section `name` holding `text`,
// both shorter than 100 bytes.
function customSection(name, text) {
  const body = Buffer.concat([Buffer.from([name.length]), Buffer.from(name), Buffer.from(text)]);
  return Buffer.concat([Buffer.from([0, body.length]), body]);
}

// A build that says which it is in each of its page, script and program.
const markers = {
  'index.html': (built, mark) => Buffer.from(built.toString()
    .replace('<head>', `<head>\n<meta name="vurntalvek-build" content="${mark}">`)),
  'vurntalvek.js': (built, mark) =>
    Buffer.concat([built, Buffer.from(`\nwindow.vurnBuild = '${mark}';\n`)]),
  'vurntalvek.wasm': (built, mark) => Buffer.concat([built, customSection('vurntalvek-build', mark)]),
};

// Runs in the page before its own code: notes which build the program it
// instantiates says it is.
function watchTheProgram() {
  const note = (result) => {
    const [section] = WebAssembly.Module.customSections(result.module, 'vurntalvek-build');
    window.vurnProgramBuild = section ? new TextDecoder().decode(section) : 'unmarked';
    return result;
  };
  const { instantiate, instantiateStreaming } = WebAssembly;
  WebAssembly.instantiateStreaming = (...args) =>
    instantiateStreaming.apply(WebAssembly, args).then(note);
  WebAssembly.instantiate = (...args) =>
    instantiate.apply(WebAssembly, args).then((result) => (result.module ? note(result) : result));
}

// Which build the page, its script and its program say they are (null: none).
const marks = (show) => show.read(`[
  document.querySelector('meta[name="vurntalvek-build"]')?.content ?? null,
  window.vurnBuild ?? null, window.vurnProgramBuild ?? null]`);

// The built site served as build A; build(mark) makes it another, as the
// build would: each of the three marked, and the worker written anew by the
// build's own step unless `worker` is false (a new build still being copied
// to the server, its worker last).
async function serveBuilds() {
  const site = await serveSite();
  const built = Object.fromEntries(Object.keys(markers).map((name) =>
    [name, fs.readFileSync(path.join(site.folder, name))]));
  // Each build's files a second apart at least: the server's times are to
  // the second, and a file changed within the second the browser last
  // fetched it would answer its revalidation "not modified".
  let builds = 0;
  site.build = async (mark, worker = true) => {
    builds += 1;
    const written = new Date(Date.now() + 2000 * builds);
    for (const [name, markFile] of Object.entries(markers)) {
      const file = path.join(site.folder, name);
      fs.writeFileSync(file, markFile(built[name], mark));
      fs.utimesSync(file, written, written);
    }
    if (!worker) {
      return;
    }
    await run(process.env.VURNTALVEK_CMAKE || 'cmake', [`-DSITE=${site.folder}`,
      `-DTEMPLATE=${path.join(repo, 'src/platform/web/ServiceWorker.js')}`,
      '-DWORKER=service-worker.js', '-P', path.join(repo, 'cmake/StampServiceWorker.cmake')],
    { timeout: 60000 });
    fs.utimesSync(path.join(site.folder, 'service-worker.js'), written, written);
  };
  await site.build('A');
  return site;
}

// Build A visited and kept, then build B on the server (its worker too,
// unless `worker` is false); `work` goes on.
async function afterNewBuild(work, worker = true) {
  const site = await serveBuilds();
  const show = await openShow(browser, site, '',
    { beforePage: [watchTheProgram, holdTheProgram] });
  try {
    await show.opened();
    assert.deepEqual(await marks(show), ['A', 'A', 'A'], 'build A on its first visit');
    await keptAfterVisit(show, site);
    const kept = await buildCaches(show);
    assert.equal(kept.length, 1, `caches of builds: ${kept}`);
    await site.build('B', worker);
    await work(show, site, kept[0]);
  } finally {
    await show.close();
    await site.close();
  }
}

test('a new build is what the next visit runs, and what is kept from then on',
  { timeout: 180000 }, () => afterNewBuild(async (show, site, keptA) => {
    await show.page.reload();
    const { now } = await show.opened();
    assert.deepEqual(await marks(show), ['B', 'B', 'B'], 'the page, its script and its program');
    await playsAfterKey(show, now);
    // B's worker keeps B and drops A.
    await until(() => buildCaches(show), (names) => names.length === 1 && names[0] !== keptA,
      'the caches of builds once B has been visited', 60);
    const offline = await reloadWithoutNetwork(show, site);
    assert.deepEqual(await marks(show), ['B', 'B', 'B'], 'with no network after B');
    await playsAfterKey(show, offline.now);
  }));

// Runs in the page before its own code: once the test asks for it (in the
// tab's session storage, which a reload keeps), holds the program's fetch
// until the test lets it go.
function holdTheProgram() {
  if (!sessionStorage.getItem('vurntalvek: hold the program')) {
    return;
  }
  const fetchFirst = window.fetch;
  window.fetch = (...args) => (String(args[0]).endsWith('.wasm') ?
    new Promise((release) => {
      window.vurnReleaseProgram = release;
    }).then(() => fetchFirst(...args)) :
    fetchFirst(...args));
}

test('a page from the network never runs with a kept program', { timeout: 180000 }, () =>
  afterNewBuild(async (show, site) => {
    // B's page and script come from the network, through A's worker; the
    // network goes just as the program is fetched. A's kept program would
    // start with them, were it taken instead.
    await show.read(`sessionStorage.setItem('vurntalvek: hold the program', 'yes')`);
    await show.page.reload();
    await until(() => show.read('typeof vurnReleaseProgram'), (type) => type === 'function',
      'the program\'s fetch held');
    await site.close();
    await show.read('vurnReleaseProgram()');
    await show.waitForLine((line) => line?.startsWith('vurntalvek: cannot fetch "vurntalvek.wasm"'),
      'the line saying the program could not be fetched');
    assert.deepEqual(await marks(show), ['B', 'B', null]);
  }, false));

// An image's width and height, from the header of a PNG file.
function pngSize(bytes) {
  assert.equal(bytes.toString('latin1', 1, 4), 'PNG', 'an icon that is no PNG');
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

// What chromium finds against installing the page, but its being in a
// private window, as every test's page is.
async function installabilityErrors(show) {
  const { installabilityErrors } = await show.devtools.send('Page.getInstallabilityErrors');
  return installabilityErrors.map(({ errorId }) => errorId).filter((id) => id !== 'in-incognito');
}

test('the page is installable: its manifest and icons', { timeout: 60000 }, async () => {
  const site = await serveSite();
  const show = await openShow(browser, site);
  try {
    await show.opened();
    const { url, errors, data } = await show.devtools.send('Page.getAppManifest');
    assert.equal(url, `${site.url}vurntalvek.webmanifest`);
    assert.deepEqual(errors, []);
    const manifest = JSON.parse(data);
    const { icons, ...fields } = manifest;
    assert.deepEqual(fields, { ...fields, name: 'VurnTalvek', short_name: 'VurnTalvek',
      display: 'fullscreen', orientation: 'landscape', background_color: '#000000',
      theme_color: '#000000', start_url: '.' });
    assert.equal(await show.read(
      'document.querySelector(\'meta[name="theme-color"]\').content'), '#000000');
    const sizes = [];
    for (const icon of icons) {
      const response = await fetch(new URL(icon.src, url));
      assert.equal(response.status, 200, icon.src);
      assert.equal(response.headers.get('Content-Type'), icon.type, icon.src);
      const size = pngSize(Buffer.from(await response.arrayBuffer()));
      assert.equal(size, icon.sizes, icon.src);
      sizes.push(size);
    }
    assert.deepEqual(sizes.sort(), ['192x192', '512x512']);
    assert.deepEqual(await installabilityErrors(show), []);
  } finally {
    await show.close();
    await site.close();
  }
});

// Chromium judges the manifest all the same in a private window: one
// without its icons does not make the page installable.
test('without icons in its manifest the page is not installable', { timeout: 60000 }, async () => {
  const withoutIcons = async (file) => {
    const manifest = JSON.parse(await fs.promises.readFile(file, 'utf8'));
    delete manifest.icons;
    await fs.promises.writeFile(file, JSON.stringify(manifest));
  };
  const site = await serveSite({ 'vurntalvek.webmanifest': withoutIcons });
  const show = await openShow(browser, site);
  try {
    await show.opened();
    assert.ok((await installabilityErrors(show)).includes('manifest-missing-suitable-icon'));
  } finally {
    await show.close();
    await site.close();
  }
});
