// Keeps the game's files so that it starts without the network after the first visit. The cache is
// named by the build (tools/web writes the name), so a new build replaces the old files in one piece.
'use strict';
var CACHE = 'little-kitchen-@BUILD_ID@';
var FILES = ['./', 'index.html', 'loader.js', 'kitchen.js', 'kitchen.wasm', 'kitchen.data', 'manifest.webmanifest',
             'icons/icon.svg', 'icons/icon-192.png', 'icons/icon-512.png', 'icons/turn-phone.svg'];

self.addEventListener('install', function (e) {
  e.waitUntil(caches.open(CACHE).then(function (c) { return c.addAll(FILES); }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (e) {
  e.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k.indexOf('little-kitchen-') === 0 && k !== CACHE; })
                           .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

// The game's own files come from the cache; anything else (the promoted apps' list and pictures) goes
// to the network as it is, so the game sees a failed request offline, as on the desktop.
self.addEventListener('fetch', function (e) {
  var url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== self.location.origin) return;
  var scope = new URL(self.registration.scope);
  var path = url.pathname.slice(scope.pathname.length) || './';
  if (FILES.indexOf(path) < 0) return;
  e.respondWith(caches.open(CACHE).then(function (c) {
    return c.match(path === './' ? './' : path).then(function (hit) {
      return hit || fetch(e.request);
    });
  }));
});
