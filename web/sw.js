// The game offline: every file of one build is kept together in one cache, named after the
// build's version, and the page is answered from there, with or without a network.
//
// A new build is installed beside the running one: all of its files are fetched and checked
// against their digests before its cache counts, so a server caught halfway through an update
// gives a failed install (tried again at the next start), never a cache of two builds. The page
// asks for its script, program and data by its own version (`?v=`), so whatever worker answers,
// a page gets the files of the build it belongs to. The new build takes over when a page that
// has loaded all it needs says so; the next start runs it, and the old cache goes.
'use strict';

const VERSION = @VERSION@;
// Every file of the build with its digest; written by the build (web/page.py).
const FILES = @FILES@;
const PREFIX = 'sculpture-idle-';
const CACHE = PREFIX + VERSION;
// What a page of this build has fetched already, left for the install to take.
const INCOMING = PREFIX + 'incoming-' + VERSION;

function urlOf(name) {
  return new URL(name, self.registration.scope).href;
}

function encode(buffer) {
  let text = '';
  const bytes = new Uint8Array(buffer);
  for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  return btoa(text);
}

async function isOfThisBuild(name, body) {
  return 'sha256-' + encode(await crypto.subtle.digest('SHA-256', body)) === FILES[name];
}

async function fetchChecked(name, incoming) {
  const kept = await incoming.match(urlOf(name));
  if (kept) {
    const body = await kept.arrayBuffer();
    if (await isOfThisBuild(name, body))
      return new Response(body, {status: 200, statusText: 'OK', headers: kept.headers});
  }
  const response = await fetch(urlOf(name), {cache: 'no-store'});
  if (!response.ok) throw new Error(name + ': ' + response.status);
  const body = await response.arrayBuffer();
  if (!(await isOfThisBuild(name, body))) throw new Error(name + ' is not the file of build ' + VERSION);
  return new Response(body, {status: 200, statusText: 'OK', headers: response.headers});
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const names = Object.keys(FILES);
    // All checked first, then stored: a cache is either whole or not there.
    const incoming = await caches.open(INCOMING);
    const responses = await Promise.all(names.map((name) => fetchChecked(name, incoming)));
    await caches.delete(INCOMING);
    await caches.delete(CACHE);
    const cache = await caches.open(CACHE);
    await Promise.all(names.map((name, i) => cache.put(urlOf(name), responses[i])));
    // The first build of a browser has nothing to replace: it starts serving at once.
    if (!self.registration.active) await self.skipWaiting();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

async function fromCache(cacheName, url, request) {
  if (await caches.has(cacheName)) {
    const cache = await caches.open(cacheName);
    const found = await cache.match(url);
    if (found) return found;
  }
  return fetch(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name = url.pathname.substring(scope.pathname.length);
  if (request.mode === 'navigate' && (name === '' || name === 'index.html')) name = 'index.html';
  if (!(name in FILES)) return;
  // A file asked for by version comes from that build's cache while it is there.
  const version = url.searchParams.get('v');
  const cacheName = version ? PREFIX + version : CACHE;
  event.respondWith(fromCache(cacheName, urlOf(name), request));
});
