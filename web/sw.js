// The page's service worker: after one visit the game starts with the
// network off. It keeps the page's files in a cache named after their
// version (the build writes it below); a new version is fetched in the
// background and takes over on the next visit, never in a running game.
'use strict';
const version = 'VT3_VERSION';
const cacheName = 'vt3-' + version;
// What the page loads at its start.
const startFiles = ['./', 'index.html', 'page.js', 'vt3.js', 'vt3.wasm', 'data.pak', 'speaker.js',
                    'wave.wasm', 'manifest.webmanifest', 'icon.svg', 'icon-32.png', 'icon-192.png',
                    'icon-512.png'];
// What a feature of the page loads only when it is opened: kept for offline
// play too, fetched after the start files, never before the game starts.
const laterFiles = [];

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(cacheName).then((cache) =>
    cache.addAll(startFiles).then(() => cache.addAll(laterFiles).catch(() => {}))));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith('vt3-') && name !== cacheName).map((name) => caches.delete(name)))));
});

// The kept file if there is one, the network otherwise. A page's address
// with a query (a replay) is the page itself; the replay is fetched.
self.addEventListener('fetch', (e) => {
  const request = e.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  const kept = request.mode === 'navigate' ? caches.match('./', {cacheName}) : caches.match(request, {cacheName});
  e.respondWith(kept.then((response) => response || fetch(request)));
});
