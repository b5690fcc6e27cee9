// Has the browser keep the page for play without a network (see
// ServiceWorker.js), and tells the worker every file the page fetches, so
// that what came before the worker took the page over (the first visit's
// music) is kept too. A browser that cannot keep it plays from the network.
(function() {
  if (!('serviceWorker' in navigator)) {
    return;
  }
  window.addEventListener('load', function() {
    navigator.serviceWorker.register('service-worker.js').then(function() {
      return navigator.serviceWorker.ready;
    }).then(function(registration) {
      new PerformanceObserver(function(list) {
        var fetched = list.getEntries().map(function(entry) {
          return entry.name;
        });
        // Between two workers there may be none for a moment.
        if (registration.active) {
          registration.active.postMessage({fetched: fetched});
        }
      }).observe({type: 'resource', buffered: true});
    }).catch(function(error) {
      console.info('vurntalvek: the page cannot be kept for play without a network: ' +
          error.message);
    });
  });
})();
