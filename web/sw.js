// The page's service worker: the page's files, all of them, in a cache at the
// first visit, so that the page opens and works without the network; served
// from there first. The build writes this file into the page folder with the
// list of the folder's files and a version that is a hash of their contents
// (sw_version.cmake), so any change of any file, core.wasm included, makes a
// new worker and a new cache.
//
// How a new version arrives: at each visit the browser fetches sw.js past its
// HTTP cache; if the version differs, the new worker caches the new files
// (again past the HTTP cache), takes over at once (skipWaiting, then
// clients.claim) and deletes the older caches. The open page, which an older
// worker served, reloads itself once on that change of worker (main.js), so it
// never mixes files of two versions: the next visit after a version is
// published shows it, a moment after it opens. A first visit does not reload.
const Version = '@PAGE_VERSION@';
const Files = '@PAGE_FILES@'.split(' ');
const CacheName = `oscilator-${Version}`;
const CachePrefix = 'oscilator-';

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CacheName);
    await cache.addAll(Files.map((file) => new Request(file, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(CachePrefix) && name !== CacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The page's own files from the cache. A visit, with or without an exercise
// in its query, is index.html: the query is read by the page, not the server.
self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || !request.url.startsWith(self.registration.scope)) return;
  const navigation = request.mode === 'navigate';
  const url = new URL(request.url);
  if (navigation && url.pathname.endsWith('/')) url.pathname += 'index.html';
  event.respondWith((async () => {
    const cache = await caches.open(CacheName);
    const cached = await cache.match(url.href, { ignoreSearch: navigation });
    return cached ?? fetch(request);
  })());
});
