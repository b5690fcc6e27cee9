// What a phone's browser offers a player, linked with --js-library: the
// media session (media keys, headsets, the lock screen) told what plays and
// where, and its actions sent on as the controls' commands; and the
// screen's wake lock, held while it plays and the page is seen.
mergeInto(LibraryManager.library, {
  $VurnSession: {
    wakeLock: null,
    // The controls' state (playing, paused, ended, stopped or null).
    state: null,

    // The title, what it plays, and where (when `now` of `end` ms moved).
    tell: function(state, now, end, moved) {
      VurnSession.state = state;
      VurnSession.keepAwake();
      var session = navigator.mediaSession;
      if (!session) {
        return;
      }
      session.playbackState = {playing: 'playing', paused: 'paused', stopped: 'paused'}[state] ||
          'none';
      if (moved && session.setPositionState && end > 0) {
        session.setPositionState({duration: end / 1000, playbackRate: 1,
                                  position: Math.min(now, end) / 1000});
      }
    },

    // The browser lets the lock go when the page is hidden; it is taken
    // again on return.
    keepAwake: function() {
      var wanted = VurnSession.state === 'playing' && document.visibilityState === 'visible';
      var lock = VurnSession.wakeLock;
      if (wanted && !lock && navigator.wakeLock) {
        VurnSession.wakeLock = 'asking';
        navigator.wakeLock.request('screen').then(function(sentinel) {
          VurnSession.wakeLock = sentinel;
          sentinel.addEventListener('release', function() {
            if (VurnSession.wakeLock === sentinel) {
              VurnSession.wakeLock = null;
            }
          });
          VurnSession.keepAwake();
        }, function() {
          VurnSession.wakeLock = null;
        });
      } else if (!wanted && lock && lock !== 'asking') {
        VurnSession.wakeLock = null;
        lock.release().catch(function() {});
      }
    },

    // Once: the session's actions become the controls' commands, sent as
    // send(name, ms).
    listen: function(send) {
      document.addEventListener('visibilitychange', VurnSession.keepAwake);
      var session = navigator.mediaSession;
      if (!session) {
        return;
      }
      session.metadata = new MediaMetadata({title: 'VurnTalvek'});
      var handle = function(action, handler) {
        try {
          session.setActionHandler(action, handler);
        } catch (error) {
          // An action this browser does not know.
        }
      };
      handle('play', function() {
        if (VurnSession.state === 'paused' || VurnSession.state === 'ended') {
          send('playPause');
        }
      });
      handle('pause', function() {
        if (VurnSession.state === 'playing') {
          send('playPause');
        }
      });
      handle('seekbackward', function() {
        send('back');
      });
      handle('seekforward', function() {
        send('forward');
      });
      handle('seekto', function(details) {
        send('seek', Math.round(details.seekTime * 1000));
      });
    },
  },
});
