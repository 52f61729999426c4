// The page's service worker: after one visit the game starts with the
// network off. It keeps the page's files in a cache named after their
// version (the build writes it below); a new version is fetched in the
// background and takes over on the next visit, never in a running game.
'use strict';
const version = 'VT3_VERSION';
const cacheName = 'vt3-' + version;
// What the page loads at its start: kept when the worker is installed.
const startFiles = ['./', 'page.js', 'vt3.js', 'vt3.wasm', 'data.pak', 'icon.svg'];
// Kept the first time the page or the browser fetches them, and never
// fetched only to be kept, so that they cost the start nothing: the
// installed page's manifest and icons, and what a feature of the page loads
// only when it is opened (its files go here).
const keptWhenFetched = ['index.html', 'manifest.webmanifest', 'icon-32.png', 'icon-192.png',
                         'icon-512.png',
                         // the level editor, and its level tool, which also reads a level link
                         'edit.html', 'editor.js', 'link.js', 'vt3-editor.js', 'vt3-editor.wasm',
                         // the program with the practice aids and replays
                         'vt3-full.js', 'vt3-full.wasm',
                         // the speaker, fetched when the first key starts the sound
                         'speaker.js', 'wave.wasm'];

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(startFiles)));
});

// Active, the worker takes over the page of a first visit, which began
// without it, so that what that page fetches later (the speaker) is kept
// too. A new version is active only once no tab runs the old one, so it
// never takes over a running game.
self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith('vt3-') && name !== cacheName).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The kept file if there is one, the network otherwise. A page's address
// with a query (a replay) or a '#' (a level) is the page itself; the replay
// is fetched. The editor is a page of its own.
const kept = new Set(keptWhenFetched.map((name) => new URL(name, location).href));
self.addEventListener('fetch', (e) => {
  const request = e.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  const editor = new URL(request.url).pathname.endsWith('/edit.html');
  const key = request.mode === 'navigate' && !editor ? './' : request;
  e.respondWith(caches.open(cacheName).then((cache) => cache.match(key).then((found) => found ||
    fetch(request).then((response) => {
      if (response.ok && kept.has(request.url)) cache.put(request, response.clone());
      return response;
    }))));
});
