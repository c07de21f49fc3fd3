// The edition kept in the browser for use without a network, by the service
// worker (service-worker.js, made at each build).  A new build that it has
// fetched whole takes over once this page has started, its own files all
// loaded; the page says that loading it again brings the new one.
import {say} from './status.js';

export function keepForOffline() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  const workers = navigator.serviceWorker;
  const updating = Boolean(workers.controller);
  workers.addEventListener('controllerchange', () => {
    if (updating) say('A new version of Velmar is in place: it starts when the page is next loaded.');
  });
  workers.register('service-worker.js').then((registration) => {
    const takeOver = () => { if (registration.waiting) registration.waiting.postMessage('take over'); };
    takeOver();
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      worker.addEventListener('statechange', () => { if (worker.state === 'installed') takeOver(); });
    });
  }, (err) => console.warn(`Velmar is not kept for use without a network: ${err.message}`));
}
