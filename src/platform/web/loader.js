// What keeps the program from starting, or stops it, said on the line in
// the program's own words; the toolchain's and the browser's go to the
// console, which the line would only puzzle.
(function() {
  var line = document.getElementById('line');
  var failed = false;
  // The first failure says why; what follows from it would hide that.
  function fail(text) {
    if (!failed) {
      failed = true;
      line.textContent = 'vurntalvek: ' + text + '.';
      line.hidden = false;
    }
  }
  function stopped() {
    fail('an error inside the program has stopped the picture; ' +
        'reload the page to play it again');
  }

  // A page opened as a file may fetch nothing, not even its own program.
  if (location.protocol === 'file:') {
    fail('this page must be served over HTTP or HTTPS, not opened as a file; ' +
        'scripts/web serves it at http://localhost:8000/');
    return;
  }

  // What the page needs of the browser before it can load the program,
  // which looks for WebGL 2 and Web Audio itself.
  var missing = [];
  if (typeof WebAssembly !== 'object') {
    missing.push('no WebAssembly');
  }
  if (typeof fetch !== 'function') {
    missing.push('no fetch');
  }
  if (missing.length > 0) {
    fail('this browser has ' + missing.join(' and ') +
        ', which the page needs; open it in a current browser');
    return;
  }

  var program = 'vurntalvek.wasm';
  // The program fetched and compiled here, so that what goes wrong is
  // known: served as application/wasm it compiles while it arrives.
  function load(imports) {
    return fetch(program, {credentials: 'same-origin'}).then(function(response) {
      if (!response.ok) {
        throw 'cannot fetch "' + program + '": HTTP ' + response.status +
            (response.statusText ? ' ' + response.statusText : '') +
            '; the page needs it beside index.html';
      }
      var type = response.headers.get('Content-Type') || '';
      if (WebAssembly.instantiateStreaming && /^application\/wasm\b/.test(type)) {
        return WebAssembly.instantiateStreaming(response, imports);
      }
      console.warn('vurntalvek: "' + program + '" came as "' + type + '", not as ' +
          'application/wasm, and compiles only once it has all arrived');
      return response.arrayBuffer().then(function(bytes) {
        return WebAssembly.instantiate(bytes, imports);
      });
    });
  }

  // What a failure to load says: its own words, or the browser's error
  // (which the console keeps) told as a cause.
  function loadFailure(error) {
    if (typeof error === 'string') {
      return error;
    }
    console.error(error);
    if (error instanceof WebAssembly.CompileError || error instanceof WebAssembly.LinkError ||
        error instanceof WebAssembly.RuntimeError) {
      return 'this browser cannot run "' + program + '": copy it and vurntalvek.js again ' +
          'from one build, or open the page in a current browser';
    }
    return 'cannot fetch "' + program + '": ' + error.message;
  }

  window.Module = {
    instantiateWasm: function(imports, receive) {
      load(imports).then(function(result) {
        // Started outside this promise, so that what the program throws
        // is an error of the page's, as it is later.
        setTimeout(function() {
          receive(result.instance, result.module);
        });
      }, function(error) {
        fail(loadFailure(error));
      });
      return {};
    },
    onAbort: stopped,
  };
  // What the program throws through its frames ends it as its aborts do.
  window.addEventListener('error', stopped);

  var script = document.createElement('script');
  script.src = 'vurntalvek.js';
  script.onerror = function() {
    fail('cannot load "vurntalvek.js"; the page needs it beside index.html');
  };
  document.body.appendChild(script);
})();
