// Keeps the site for use offline once it has been visited, in a cache of its own scope and
// version: two copies of the site on one host (at /a/ and /b/) each keep and remove only their
// own. A new version is fetched whole into a cache of its own beside the one in use, and
// takes over only when the page asks (the rider pressed Update) or once no page uses the old
// one, so a page never runs with another version's files.
"use strict";
const version = "@VERSION@";
const files = @FILES@;
const scope = self.registration.scope;
const prefix = `tunewell ${scope} `;
const cacheName = prefix + version;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) =>
    cache.addAll(files.map((file) => new Request(new URL(file, scope), { cache: "reload" })))));
});

// Whether a cache of an earlier site that named its caches by version alone is this scope's.
async function earlierOfThisScope(name) {
  if (!name.startsWith("tunewell-")) return false;
  const requests = await (await caches.open(name)).keys();
  return requests.some((request) => request.url.startsWith(scope));
}

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then(async (names) => {
    for (const name of names) {
      if ((name.startsWith(prefix) && name !== cacheName) || await earlierOfThisScope(name)) await caches.delete(name);
    }
  }).then(() => self.clients.claim()));
});

self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || !request.url.startsWith(scope)) return;
  event.respondWith(caches.open(cacheName).then((cache) =>
    cache.match(request, { ignoreSearch: request.mode === "navigate" }).then((hit) => hit || fetch(request))));
});
