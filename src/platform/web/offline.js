// Has the browser keep the site for play without a network (see
// ServiceWorker.js), where it can: over HTTP or HTTPS, in a browser with
// service workers. What the page fetched before the worker took it over
// (the first visit's music) is told to the worker, to be kept as well.
(function() {
  if (!/^https?:$/.test(location.protocol) || !('serviceWorker' in navigator)) {
    return;
  }
  // After the page's own loading, which the worker's would slow.
  window.addEventListener('load', function() {
    navigator.serviceWorker.register('service-worker.js').catch(function(error) {
      console.warn('vurntalvek: the page will not play without a network: ' + error.message);
    });
  });
  navigator.serviceWorker.ready.then(function(registration) {
    new PerformanceObserver(function(list) {
      var fetched = list.getEntries().filter(function(entry) {
        return entry.initiatorType === 'fetch';
      }).map(function(entry) {
        return entry.name;
      });
      if (fetched.length > 0 && registration.active) {
        registration.active.postMessage({fetched: fetched});
      }
    }).observe({type: 'resource', buffered: true});
  });
})();
