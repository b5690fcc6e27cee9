// Full screen as last asked for, apart from the page: a request goes to the
// browser only once it is done with the one before, so that quick presses
// end where the last one asks, and a refusal leaves things as they are.
mergeInto(LibraryManager.library, {
  $VurnFullscreen: {
    // `screen` says whether it is on (isOn) and asks the browser for a
    // state (ask(on)), which gives a promise, or nothing where it cannot.
    settler: function(screen) {
      var wanted = false;
      var changing = false;
      var settle = function() {
        var actual = screen.isOn();
        if (changing || actual === wanted) {
          return;
        }
        var asked = screen.ask(wanted);
        if (!asked || !asked.then) {
          return;
        }
        changing = true;
        asked.then(function() {}, function() {
          wanted = actual;
        }).then(function() {
          changing = false;
          settle();
        });
      };
      return {
        want: function(on) {
          wanted = on;
          settle();
        },
        wanted: function() {
          return wanted;
        },
        // The browser changed it (Escape, its own controls): wanted follows,
        // unless it is the answer to a request on its way.
        changed: function() {
          if (!changing) {
            wanted = screen.isOn();
          }
        },
      };
    },
  },
});
