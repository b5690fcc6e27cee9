// The page's service worker (service-worker.js in the site): keeps one build
// of the site for play without a network, and never lets a page run with
// another build's program.
//
// The build writes in here the name and SHA-256 of every file of the site
// and a name for the build made of them all (cmake/StampServiceWorker.cmake),
// so a new build is a new worker, which the browser installs at the first
// visit with a network. It keeps the build's files in a cache of its own,
// only once all have come as built, and then drops the older builds'. A page
// comes from the network whenever there is one, and from the kept build only
// when there is none; its program comes from where the page came, so that
// the two always belong to one build.
const build = '@VURNTALVEK_SITE_BUILD@';
const files = {@VURNTALVEK_SITE_FILES@
};

// Caches are the origin's, shared by every copy of the site on it: each
// copy's names have its folder in them.
const scope = self.registration.scope;
const buildCachePrefix = `vurntalvek ${scope} build `;
const buildCache = buildCachePrefix + build;
// What pages fetched from the origin besides the build (music=), kept from
// build to build.
const fetchedCache = `vurntalvek ${scope} fetched`;

const pageUrl = new URL('index.html', scope).href;
const hashes = new Map(Object.entries(files).map(([name, hash]) =>
  [new URL(name, scope).href, hash]));

// The build's file at `url`, whatever its query, the folder's address being
// the page: its address, or null when the build has no such file.
function buildFile(url) {
  const address = new URL(url);
  address.search = '';
  address.hash = '';
  const file = address.href === scope ? pageUrl : address.href;
  return hashes.has(file) ? file : null;
}

async function sha256(bytes) {
  const digest = await crypto.subtle.digest('SHA-256', bytes);
  return Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, '0'))
    .join('');
}

// The file at `url` as this build has it, or a failure: a site copied only
// in part is not kept. A file the browser's own cache holds from before it
// changed within the same second (a server's times are to the second) comes
// once more from the server itself.
async function fetchAsBuilt(url) {
  for (const cache of ['no-cache', 'reload']) {
    const response = await fetch(url, { cache });
    if (!response.ok) {
      throw new Error(`${url}: HTTP ${response.status}`);
    }
    const bytes = await response.arrayBuffer();
    if (await sha256(bytes) === hashes.get(url)) {
      // Made anew: a response that came through a redirect cannot answer
      // a page's opening.
      return new Response(bytes, response);
    }
  }
  throw new Error(`${url} is not the one built with this worker`);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const urls = [...hashes.keys()];
    const responses = await Promise.all(urls.map(fetchAsBuilt));
    const cache = await caches.open(buildCache);
    await Promise.all(urls.map((url, i) => cache.put(url, responses[i])));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(buildCachePrefix) && name !== buildCache) {
        await caches.delete(name);
      }
    }
    await self.clients.claim();
  })());
});

// Where each page this worker opened came from: 'network' or 'kept'. Pages
// it did not open (the first visit's, or any before the browser stopped an
// idle worker, which ends this map) are unknown.
const openings = new Map();

function keptFile(url) {
  return caches.match(url, { cacheName: buildCache });
}

async function openPage(event) {
  try {
    // Past the browser's cache, which may hold an older page for a while;
    // a redirect goes back to the browser, as it would without a worker.
    const response = await fetch(event.request.url, { cache: 'no-cache', redirect: 'manual' });
    openings.set(event.resultingClientId, 'network');
    return response;
  } catch (error) {
    const kept = await keptFile(pageUrl);
    if (!kept) {
      throw error;
    }
    openings.set(event.resultingClientId, 'kept');
    return kept;
  }
}

// A file of the build for a page: from where the page came, or for a page
// of unknown origin, from the network and failing that the kept build.
async function fileForPage(event, url) {
  const opening = openings.get(event.clientId);
  if (opening === 'kept') {
    return await keptFile(url) ?? Response.error();
  }
  const fromNetwork = fetch(event.request, { cache: 'no-cache' });
  if (opening === 'network') {
    return fromNetwork;
  }
  try {
    return await fromNetwork;
  } catch (error) {
    return await keptFile(url) ?? Promise.reject(error);
  }
}

// Fetches `request`, keeping the response when it came whole for as long
// as `event` lasts.
async function fetchAndKeep(request, event) {
  const response = await fetch(request);
  if (response.status === 200) {
    const copy = response.clone();
    event.waitUntil(caches.open(fetchedCache).then((cache) => cache.put(request, copy)));
  }
  return response;
}

// Anything else of the origin (music= elsewhere on it): from the network,
// kept; the kept copy when there is no network.
async function otherFile(event) {
  try {
    return await fetchAndKeep(event.request, event);
  } catch (error) {
    return await caches.match(event.request, { cacheName: fetchedCache }) ??
      Promise.reject(error);
  }
}

function sameOrigin(url) {
  try {
    return new URL(url).origin === self.location.origin;
  } catch {
    return false;
  }
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  // A part of a file is left to the browser: the caches keep files whole.
  if (request.method !== 'GET' || request.headers.has('Range') || !sameOrigin(request.url)) {
    return;
  }
  const file = buildFile(request.url);
  if (request.mode === 'navigate') {
    if (file === pageUrl) {
      event.respondWith(openPage(event));
    }
  } else if (file) {
    event.respondWith(fileForPage(event, file));
  } else {
    event.respondWith(otherFile(event));
  }
});

// The page tells what it fetched before this worker took it over (the first
// visit's music), to be kept as if it had come through here. What cannot be
// fetched now is kept when the page next fetches it.
self.addEventListener('message', (event) => {
  const fetched = Array.isArray(event.data?.fetched) ? event.data.fetched : [];
  const others = fetched.filter((url) => typeof url === 'string' && sameOrigin(url) &&
    !buildFile(url));
  event.waitUntil(Promise.all(others.map(async (url) => {
    if (!await caches.match(url, { cacheName: fetchedCache })) {
      await fetchAndKeep(url, event);
    }
  })).catch(() => {}));
});
