// Where the time slider sends the presentation, apart from the page: a key
// moves it as the player's own keys do (the arrows 5 s, Page Up and Down a
// tenth of the whole), and neither a key nor a drag goes into the last
// second, so that scrubbing never ends the show by accident.
mergeInto(LibraryManager.library, {
  $VurnSlider: {
    arrowMs: 5000,

    // The latest time a scrub goes to in a presentation of endMs.
    lastMs: function(endMs) {
      return Math.max(endMs - 1000, 0);
    },

    // Where `key` on the slider goes from nowMs of endMs, in whole ms; null
    // for a key that is not the slider's.
    keyTarget: function(key, nowMs, endMs) {
      var steps = {
        ArrowRight: VurnSlider.arrowMs, ArrowUp: VurnSlider.arrowMs,
        ArrowLeft: -VurnSlider.arrowMs, ArrowDown: -VurnSlider.arrowMs,
        PageUp: endMs / 10, PageDown: -endMs / 10,
      };
      var target;
      if (key === 'Home') {
        target = 0;
      } else if (key === 'End') {
        target = endMs;
      } else if (Object.prototype.hasOwnProperty.call(steps, key)) {
        target = nowMs + steps[key];
      } else {
        return null;
      }
      return Math.round(Math.min(Math.max(target, 0), VurnSlider.lastMs(endMs)));
    },

    // Where the slider's value (seconds) puts a presentation of endMs.
    pointedTarget: function(seconds, endMs) {
      var ms = Math.round(Number(seconds) * 1000);
      return Math.min(Math.max(ms, 0), VurnSlider.lastMs(endMs));
    },
  },
});
