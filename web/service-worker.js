// The site's service worker: after one visit the page opens and computes
// with the server gone. web/write-service-worker.mjs writes above this
// template, in SITE_FILES, every file of the site with its content's
// SHA-256, and in SITE_VERSION a digest of that list, which names the cache:
// a new build installs into a cache of its own, each file checked against
// its digest (a half-updated server is not kept), waits until the page
// takes it ("Recharger", or every tab of the site closed), then removes the
// caches of older builds.
/* global SITE_VERSION, SITE_FILES */
const PREFIX = 'skycalc-';
const CACHE = `${PREFIX}${SITE_VERSION}`;
const FILES = SITE_FILES;

// A file's address: relative to the worker's folder, the site's top.
const addressOf = (file) => new URL(file, self.registration.scope).href;

const hex = (buffer) => Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');

async function keep(cache, file) {
  const response = await fetch(addressOf(file), { cache: 'no-cache' });
  if (!response.ok)
    throw new Error(`${file} : réponse ${response.status} du serveur`);
  const digest = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  if (digest !== FILES[file])
    throw new Error(`${file} : ce n'est pas le fichier de cette version du site`);
  await cache.put(addressOf(file), response);
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(Object.keys(FILES).map((file) => keep(cache, file)))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE)
        await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The page asks for the waiting version when its person chooses "Recharger".
self.addEventListener('message', (event) => {
  if (event.data === 'activer')
    self.skipWaiting();
});

// The site's own files from the cache (the page's address whatever its
// query, ?variante=3), anything else from the network as usual.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET')
    return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname))
    return;
  let file = decodeURIComponent(url.pathname.slice(scope.pathname.length));
  if (file === '' && request.mode === 'navigate')
    file = 'index.html';
  if (!Object.hasOwn(FILES, file))
    return;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(addressOf(file)))
    .then((kept) => kept ?? fetch(request)));
});
