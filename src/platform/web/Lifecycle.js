// The page's own life, linked with --js-library: its address, its clock,
// its line of text over the picture, whether a person's gesture is being
// handled, full screen of the whole page (Fullscreen.js settles it), and the
// graphics context the browser may take away and give back.
mergeInto(LibraryManager.library, {
  $VurnPage__deps: ['$VurnFullscreen'],
  $VurnPage: {
    screen: null,

    line: function() {
      return document.getElementById('line');
    },

    inFullscreen: function() {
      return !!(document.fullscreenElement || document.webkitFullscreenElement);
    },

    // The whole page's full screen, made at the first use.
    fullscreen: function() {
      if (VurnPage.screen) {
        return VurnPage.screen;
      }
      var root = document.documentElement;
      VurnPage.screen = VurnFullscreen.settler({
        isOn: VurnPage.inFullscreen,
        ask: function(on) {
          var request = on ? (root.requestFullscreen || root.webkitRequestFullscreen) :
              (document.exitFullscreen || document.webkitExitFullscreen);
          var asked = request && request.call(on ? root : document);
          // A phone turns to landscape where its browser lets a page ask.
          if (on && asked && asked.then && screen.orientation && screen.orientation.lock) {
            asked.then(function() {
              screen.orientation.lock('landscape').catch(function() {});
            }, function() {});
          }
          return asked;
        },
      });
      var changed = function() {
        VurnPage.screen.changed();
      };
      document.addEventListener('fullscreenchange', changed);
      document.addEventListener('webkitfullscreenchange', changed);
      return VurnPage.screen;
    },
  },

  // Set by the benchmark alone, to measure the page as it drew before its
  // compositor brought up a smaller canvas: every frame at the window's size.
  vurn_page_whole_canvas_only: function() {
    return window.vurntalvekWholeCanvasOnly ? 1 : 0;
  },

  // The address's query, without its "?", for the caller to free.
  vurn_page_query__deps: ['$stringToNewUTF8'],
  vurn_page_query: function() {
    return stringToNewUTF8(location.search.replace(/^\?/, ''));
  },

  // The page's own counter, in microseconds: real time for the frames.
  vurn_page_microseconds: function() {
    return performance.now() * 1000;
  },

  // Whether the event being handled counts as a person's gesture, which lets
  // sound start: not a modifier key or Esc. Browsers that do not say count
  // every click and key.
  vurn_page_activated: function() {
    var activation = navigator.userActivation;
    return !activation || activation.isActive ? 1 : 0;
  },

  // Whether the device is worked by touch: its main pointer is a finger.
  vurn_page_touch: function() {
    return window.matchMedia && matchMedia('(pointer: coarse)').matches ? 1 : 0;
  },

  // The page's line of text over the picture; an empty text hides it.
  vurn_page_say__deps: ['$VurnPage'],
  vurn_page_say: function(text) {
    var line = VurnPage.line();
    line.textContent = UTF8ToString(text);
    line.hidden = line.textContent === '';
  },

  // The line, followed by a button that calls again(user) once.
  vurn_page_say_ended__deps: ['$VurnPage', '$getWasmTableEntry'],
  vurn_page_say_ended: function(text, again, user) {
    var line = VurnPage.line();
    line.textContent = UTF8ToString(text) + ' ';
    var button = document.createElement('button');
    button.textContent = 'Play it again';
    button.onclick = function(event) {
      event.stopPropagation();
      line.textContent = '';
      line.hidden = true;
      {{{ makeDynCall('vi', 'again') }}}(user);
    };
    line.appendChild(button);
    line.hidden = false;
  },

  // The whole page full screen (on) or back, so that its line and its
  // controls stay over the picture.
  vurn_page_fullscreen__deps: ['$VurnPage'],
  vurn_page_fullscreen: function(on) {
    VurnPage.fullscreen().want(!!on);
  },

  vurn_page_fullscreen_wanted__deps: ['$VurnPage'],
  vurn_page_fullscreen_wanted: function() {
    return VurnPage.fullscreen().wanted() ? 1 : 0;
  },

  // Calls changed(user, lost): 1 when the browser takes the canvas's
  // graphics context away, 0 when it gives it back. The loss is taken, so
  // that the browser may give it back.
  vurn_page_on_context__deps: ['$getWasmTableEntry'],
  vurn_page_on_context: function(changed, user) {
    var canvas = document.getElementById('canvas');
    canvas.addEventListener('webglcontextlost', function(event) {
      event.preventDefault();
      {{{ makeDynCall('vii', 'changed') }}}(user, 1);
    });
    canvas.addEventListener('webglcontextrestored', function() {
      {{{ makeDynCall('vii', 'changed') }}}(user, 0);
    });
  },
});
