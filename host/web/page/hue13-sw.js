// hue13-sw.js — the page's service worker: the page works with its server gone.
//
// `make web` writes this file with the page's version, a digest of all the page's files, and
// their names (host/web/page_version.cmake), so every build that changes a file is a new service
// worker to the browser. Installed, it keeps every file of the page in a cache named after that
// version; it answers the page's requests from there first and from the server only for what it
// does not hold, so a reload with the server stopped shows the page as it was. When the server
// serves a new version, the browser installs its worker beside this one; that one fills a cache
// of its own, takes over at once and deletes the caches of the versions before it, and the next
// load of the page is the new version.
const kVersion = '@HUE13_PAGE_VERSION@';
const kCache = `hue13-${kVersion}`;
const kFiles = [@HUE13_PAGE_FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    // Straight from the server: an HTTP cache must not hand an older version's file to this one.
    await cache.addAll(['./', ...kFiles].map((file) => new Request(file, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('hue13-') && name !== kCache) {
        await caches.delete(name);
      }
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    // `?steady-screens` and the like are the same page.
    const kept = await cache.match(request, { ignoreSearch: true });
    return kept ?? fetch(request);
  })());
});
