// The page without its server: the site's service worker (service-worker.js)
// keeps every file of this build after one visit. A new build installs
// beside it; the page then offers "Recharger", which hands over to it and
// reloads, so that a page never mixes the files of two builds.
export async function keepOffline(notice, reload) {
  if (!('serviceWorker' in navigator))
    return;
  const registration = await navigator.serviceWorker.register(new URL('../service-worker.js', import.meta.url));
  const offer = (worker) => {
    if (worker === null || navigator.serviceWorker.controller === null)
      return;  // the first one: nothing to replace
    const waiting = () => {
      if (worker.state !== 'installed')
        return;
      notice.hidden = false;
      reload.onclick = () => {
        reload.disabled = true;
        worker.postMessage('activer');
      };
    };
    worker.addEventListener('statechange', waiting);
    waiting();
  };
  offer(registration.waiting);
  registration.addEventListener('updatefound', () => offer(registration.installing));
  let reloading = false;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (reloading || notice.hidden)
      return;
    reloading = true;
    location.reload();
  });
}
