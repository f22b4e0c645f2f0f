// The page's service worker: keeps every file the page needs, so that after
// one visit it opens without a network and can be installed. page.py writes
// the lists below at build time, and names the cache after a hash of all the
// files, so that a new build keeps its files in a cache of its own; the old
// cache goes once the new worker takes over (when no tab shows the old page
// any more), so a page opened offline never gets files of two builds.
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

// The page's own files (the page, and every file of a fixed name) come from
// the network while there is one, so that a page changed on the server is
// seen at once; the kept copy answers only when the network fails. Files
// of a hashed name never change: kept, they come from the cache.
self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = request.url.replace(/[?#].*$/, '');
  if (url.indexOf(self.registration.scope) !== 0) return;
  if (url === self.registration.scope) url += 'index.html';
  var file = url.slice(self.registration.scope.length);
  if (HASHED.indexOf(file) >= 0) {
    event.respondWith(caches.open(CACHE).then(function (cache) {
      return cache.match(url);
    }).then(function (kept) {
      return kept || fetch(request);
    }));
  } else if (FIXED.indexOf(file) >= 0) {
    event.respondWith(fetch(request).then(function (response) {
      event.waitUntil(keep(url, file, response.clone()));
      return response;
    }, function (error) {
      return caches.open(CACHE).then(function (cache) {
        return cache.match(url);
      }).then(function (kept) {
        if (kept) return kept;
        throw error;
      });
    }));
  }
});

// Keeps a fresh answer for the next visit without a network. A page that
// names hashed files this worker does not keep is a newer build's (its own
// worker keeps it): kept here, it would open offline without its files.
function keep(url, file, response) {
  if (!response.ok || response.redirected || response.type !== 'basic') return Promise.resolve();
  var checked = file !== 'index.html' ? Promise.resolve(true) : response.clone().text().then(function (page) {
    var named = page.match(/[\w-]+\.[0-9a-f]{12}\.\w+/g) || [];
    return named.every(function (name) { return HASHED.indexOf(name) >= 0; });
  });
  return checked.then(function (ours) {
    if (!ours) return;
    return caches.open(CACHE).then(function (cache) { return cache.put(url, response); });
  });
}
