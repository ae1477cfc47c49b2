// hue13-app.js — the page as an app: its service worker (hue13-sw.js), which keeps the page's
// files so that it loads and works with its server gone, and, with the manifest
// (hue13.webmanifest), lets the browser install it. Each load asks the server whether it serves
// a new version (with the server gone, it does not); a new one takes over at once and is what the
// next load shows. Served from a file:// folder or another place without service workers, the
// page works as before, online only.
(() => {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) {
    return;
  }
  const registered = navigator.serviceWorker.register('hue13-sw.js');
  registered.then((registration) => registration.update()).catch(() => {});
  window.hue13App = {
    // Resolves once a service worker controls the page: from then on it loads offline.
    offline: registered.then(() => navigator.serviceWorker.ready)
      .then((registration) => registration.active?.scriptURL),
  };
  window.hue13App.offline.catch((error) => console.warn('hue13: no offline page:', error));
})();
