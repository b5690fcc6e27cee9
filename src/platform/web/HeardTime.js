// The context time of the sound reaching the ear, apart from the page, from
// a reading of the audio context: its currentTime and state, its output
// timestamp (null where it has none) with the page's clock then (now, ms),
// and its latencies.
mergeInto(LibraryManager.library, {
  $VurnHeard: {
    // A stamp this much older says nothing of now.
    staleMs: 250,

    // The output's own timestamp moved on to now, or where it has none, the
    // context's time less the output's latency. It stands still while the
    // context does not run (suspended by the browser, or interrupted).
    contextTime: function(reading) {
      var stamp = reading.stamp;
      if (!stamp) {
        return reading.currentTime - (reading.outputLatency || 0) - (reading.baseLatency || 0);
      }
      // Nothing has reached the output yet.
      if (!(stamp.performanceTime > 0)) {
        return 0;
      }
      var time = stamp.contextTime;
      if (reading.state === 'running') {
        var since = Math.min(Math.max(reading.now - stamp.performanceTime, 0), VurnHeard.staleMs);
        time += since / 1000;
      }
      return Math.min(time, reading.currentTime);
    },
  },
});
