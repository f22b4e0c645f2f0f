// The page's service worker: keeps every file the page needs, so that after
// one visit it opens without a network and can be installed. page.py writes
// the lists below at build time, and names the cache after a hash of all the
// files, so that a new build keeps its files in a cache of its own; the old
// cache goes once the new worker takes over (when no tab shows the old page
// any more), so a page never gets files of two builds.
'use strict';
var VERSION = '@VERSION@';
// Files whose name carries a hash of their content: any copy is the right one.
var HASHED = @HASHED@;
// Files of a fixed name: asked of the server afresh, past the browser's cache.
var FIXED = @FIXED@;

var PREFIX = 'vcl-page ' + self.registration.scope + ' ';
var CACHE = PREFIX + VERSION;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(HASHED.concat(FIXED.map(function (file) {
      return new Request(file, { cache: 'no-cache' });
    })));
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (key) {
      return key.indexOf(PREFIX) === 0 && key !== CACHE;
    }).map(function (key) { return caches.delete(key); }));
  }).then(function () { return self.clients.claim(); }));
});

// Cache first: a kept file from the cache, anything else from the network.
self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = request.url.replace(/[?#].*$/, '');
  if (url.indexOf(self.registration.scope) !== 0) return;
  if (url === self.registration.scope) url += 'index.html';
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(url);
  }).then(function (kept) {
    return kept || fetch(request);
  }));
});
