// What stops the page is said in one line over the canvas, in the program's
// own words, and nothing plays, not even after a click.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { holds, openShow, removed, shortMusic, siteWith, sleep, stage, textFile } from './support.mjs';

// Beside the site, copies of it that lack a file or have a broken one.
const staged = stage({
  'short.mp3': shortMusic(4),
  'long.mp3': silentMpegFrames(3 * 3600),
  'notes.mp3': textFile('Not music.\n'),
  'without-wasm': siteWith({ 'vurntalvek.wasm': removed }),
  'without-js': siteWith({ 'vurntalvek.js': removed }),
  'text-as-wasm': siteWith({ 'vurntalvek.wasm': textFile('Not a program.\n') }),
  'empty-wasm': siteWith({ 'vurntalvek.wasm': textFile('') }),
});
const { play } = staged;

// MPEG-2 layer III frames at 8 kbit/s and 22.05 kHz, their data all zeros:
// `seconds` of silence in 26 bytes a frame, hours of it in a few megabytes.
function silentMpegFrames(seconds) {
  return (file) => {
    const frame = Buffer.alloc(26);
    frame.set([0xff, 0xf3, 0x10, 0xc4]);
    const count = Math.ceil(seconds * 22050 / 576);
    return fs.promises.writeFile(file, Buffer.concat(Array(count).fill(frame)));
  };
}

// The real decoder would fill a gigabyte before it gave up on hours of
// music: this one gives up at once, as the browser does at its limit.
function decoderAtItsLimit() {
  BaseAudioContext.prototype.decodeAudioData = () =>
    Promise.reject(new DOMException('Unable to decode audio data', 'EncodingError'));
}

// Browsers without what the page needs before its program.
const withoutFetch = () => delete window.fetch;
const withoutWebAssembly = () => delete window.WebAssembly;

// A browser whose canvases have no WebGL 2.
function withoutWebGl2() {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
  };
}

// A driver that compiles no fragment stage, and says so in its log.
function withoutFragmentStages() {
  const gl = WebGL2RenderingContext.prototype;
  const kinds = new WeakMap();
  const { createShader, getShaderParameter, getShaderInfoLog } = gl;
  gl.createShader = function (kind) {
    const shader = createShader.call(this, kind);
    kinds.set(shader, kind);
    return shader;
  };
  const failing = (context, shader) => kinds.get(shader) === context.FRAGMENT_SHADER;
  gl.getShaderParameter = function (shader, name) {
    return name === this.COMPILE_STATUS && failing(this, shader) ? false :
      getShaderParameter.call(this, shader, name);
  };
  gl.getShaderInfoLog = function (shader) {
    return failing(this, shader) ? 'ERROR: 0:12: no fragments today\n' :
      getShaderInfoLog.call(this, shader);
  };
}

const wrongValue = (name, wanted, value) =>
  `vurntalvek: ${name} wants ${wanted}, not "${value}".`;
const scaleWanted = 'auto or a number from 0.1 to 1';
const fpsWanted = 'a whole number of frames per second from 1 to 240';
const wholeText = 'UTF-8 text without NUL bytes';

const cases = [
  { name: 'music that is not there', query: 'music=missing.mp3',
    line: 'vurntalvek: cannot fetch "missing.mp3": HTTP 404 File not found.' },
  { name: 'music that is not music', query: 'music=notes.mp3',
    line: /^vurntalvek: cannot decode "notes\.mp3": .+; give music= the address of an MP3 file\.$/ },
  { name: 'scale=big', query: 'scale=big', line: wrongValue('scale', scaleWanted, 'big') },
  { name: 'a scale below 0.1', query: 'scale=0.05', line: wrongValue('scale', scaleWanted, '0.05') },
  { name: 'a %-encoded value', query: 'scale=%62ig', line: wrongValue('scale', scaleWanted, 'big') },
  { name: 'fps=0', query: 'fps=0', line: wrongValue('fps', fpsWanted, '0') },
  { name: 'fps=241', query: 'fps=241', line: wrongValue('fps', fpsWanted, '241') },
  { name: 't past the milliseconds', query: 't=1.2345',
    line: wrongValue('t', 'seconds with at most three decimals (milliseconds)', '1.2345') },
  { name: 'a value for loop', query: 'loop=yes', line: 'vurntalvek: loop takes no value, not "yes".' },
  { name: 'music= empty', query: 'music=', line: wrongValue('music', 'an MP3 file', '') },
  // A value is read whole, and said byte by byte where it is no text.
  { name: 'a NUL in a time', query: 't=5%00x', line: wrongValue('t', wholeText, '5\\x00x') },
  { name: 'a NUL in a name', query: 'music=mavko_boost.mp3%00junk',
    line: wrongValue('music', wholeText, 'mavko_boost.mp3\\x00junk') },
  { name: 'a name that is not UTF-8', query: 'music=%FFsong.mp3',
    line: wrongValue('music', wholeText, '\\xffsong.mp3') },
  { name: 't at the end of the music', query: 'music=short.mp3&t=4',
    line: 'vurntalvek: t is at or past the end of the music (4.000 s).' },
  { name: 't past the end of the music', query: 'music=short.mp3&t=9.5',
    line: 'vurntalvek: t is at or past the end of the music (4.000 s).' },
  { name: 'no WebGL 2', query: '', beforePage: [withoutWebGl2],
    line: 'vurntalvek: this page draws with WebGL 2, and this browser has no WebGL 2; ' +
      'open it in a browser that has it, or turn on this one\'s graphics acceleration.' },
  { name: 'a scene that does not build', query: '', beforePage: [withoutFragmentStages],
    line: 'vurntalvek: the glass-prism tunnel scene\'s fragment stage does not compile: ' +
      'ERROR: 0:12: no fragments today (the demo needs WebGL 2).' },
  { name: 'a browser without fetch', query: '', beforePage: [withoutFetch],
    line: 'vurntalvek: this browser has no fetch, which the page needs; ' +
      'open it in a current browser.' },
  { name: 'a browser without WebAssembly or fetch', query: '',
    beforePage: [withoutWebAssembly, withoutFetch],
    line: 'vurntalvek: this browser has no WebAssembly and no fetch, which the page needs; ' +
      'open it in a current browser.' },
  { name: 'a site without its vurntalvek.wasm', query: '', at: 'without-wasm/',
    line: 'vurntalvek: cannot fetch "vurntalvek.wasm": HTTP 404 File not found; ' +
      'the page needs it beside index.html.' },
  { name: 'a vurntalvek.wasm that is not a program', query: '', at: 'text-as-wasm/',
    line: 'vurntalvek: this browser cannot run "vurntalvek.wasm": copy it and vurntalvek.js ' +
      'again from one build, or open the page in a current browser.' },
  { name: 'an empty vurntalvek.wasm', query: '', at: 'empty-wasm/',
    line: 'vurntalvek: this browser cannot run "vurntalvek.wasm": copy it and vurntalvek.js ' +
      'again from one build, or open the page in a current browser.' },
  { name: 'music too long to hold decoded', query: 'music=long.mp3',
    beforePage: [decoderAtItsLimit],
    line: 'vurntalvek: cannot hold "long.mp3" decoded: its 3 h 0 min of music are more than ' +
      'this browser holds, about 1 h 41 min; give music= a shorter piece.' },
  { name: 'a site without its vurntalvek.js', query: '', at: 'without-js/',
    line: 'vurntalvek: cannot load "vurntalvek.js"; the page needs it beside index.html.' },
];

const says = (expected) => (line) =>
  (typeof expected === 'string' ? line === expected : expected.test(line ?? ''));

// Music served from elsewhere that breaks off half-way: the server says how
// long it is, sends half, and hangs up.
let brokenServer;
before(async () => {
  brokenServer = http.createServer((request, response) => {
    response.writeHead(200, { 'Content-Type': 'audio/mpeg', 'Content-Length': 400000,
      'Access-Control-Allow-Origin': '*' });
    response.write(Buffer.alloc(200000));
    setTimeout(() => response.socket.destroy(), 200);
  });
  await new Promise((resolve) => brokenServer.listen(0, '127.0.0.1', resolve));
});
after(() => brokenServer?.close());
const brokenMusic = () => `http://127.0.0.1:${brokenServer.address().port}/cut.mp3`;

cases.push({ name: 'music whose download breaks off', query: () => `music=${brokenMusic()}`,
  line: () => new RegExp(`^vurntalvek: cannot fetch "${brokenMusic().replace(/\./g, '\\.')}": ` +
    'the download broke off \\(.+\\); load the page again\\.$') });

// Opened as a file: the page's own program cannot come.
cases.push({ name: 'a page opened as a file', query: '', at: 'index.html',
  site: () => ({ url: `${pathToFileURL(staged.site.folder).href}/` }),
  line: 'vurntalvek: this page must be served over HTTP or HTTPS, not opened as a file; ' +
    'scripts/web serves it at http://localhost:8000/.' });

const now = (value) => (typeof value === 'function' ? value() : value);

for (const { name, query, beforePage, at, line, site } of cases) {
  test(`${name} is said on the page`, { timeout: 60000 }, async () => {
    const show = await openShow(staged.browser, site ? site() : staged.site, now(query),
      { beforePage, at });
    try {
      const expected = now(line);
      const said = await show.waitForLine((text) => text?.startsWith('vurntalvek:'),
        'a line saying what went wrong');
      assert.ok(says(expected)(said), `said ${JSON.stringify(said)}, wanted ${expected}`);
      assert.ok(await show.page.locator('#line').isVisible(), 'the line is not to be seen');
      // A click or a key starts nothing.
      await show.click(0.5);
      await show.key('Space');
      await sleep(500);
      assert.equal(await show.line(), said);
      assert.deepEqual(await show.title(), { text: 'VurnTalvek' });
      assert.equal(await show.sounding(), 0, 'sources playing');
      assert.deepEqual(show.complaints.filter((c) => c.startsWith('page error')), []);
    } finally {
      await show.close();
    }
  });
}

// A driver whose drawing throws, as the program's own faults do: the
// picture stops where it is, said in the program's words (the error
// itself goes to the console).
function withDrawingThatThrows() {
  WebGL2RenderingContext.prototype.drawArrays = function () {
    throw new Error('no drawing today');
  };
}

test('a fault inside the program stops the picture and is said on the page', { timeout: 60000 }, () =>
  play('', async (show) => {
    const said = await show.waitForLine((text) => text?.startsWith('vurntalvek:'),
      'a line saying what went wrong');
    assert.equal(said, 'vurntalvek: an error inside the program has stopped the picture; ' +
      'reload the page to play it again.');
    await holds(() => show.read('vurnWatch.drawn()'), 1, 'the frames drawn after the fault');
    await show.key('Space');
    await sleep(500);
    assert.equal(await show.line(), said);
    assert.equal(await show.sounding(), 0, 'sources playing');
    assert.ok(show.complaints.some((c) => c.includes('no drawing today')),
      `the fault is not on the console: ${JSON.stringify(show.complaints)}`);
  }, { beforePage: [withDrawingThatThrows] }));
