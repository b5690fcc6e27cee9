// The page's player controls and what a phone's browser offers a player,
// linked with --js-library beside Browser.js: the buttons and the time
// slider over the picture, taps on the picture, the media session (media
// keys, headsets, the lock screen), the screen's wake lock, full screen of
// the whole page, and the graphics context the browser may take away and
// give back. What the controls ask for goes to the program through one
// callback, command(kind, value), run in the event that asked.
mergeInto(LibraryManager.library, {
  $VurnControls: {
    // The program's callback and what the controls last showed.
    command: null,
    shown: {now: -1, end: -1, paused: null, text: ''},
    hideTimer: 0,
    dragging: false,
    // Full screen as last asked for, and whether the browser is still on
    // its way to the last request: fast toggles end where the last one asks.
    fullscreen: {wanted: false, changing: false},
    wakeLock: null,
    listening: false,

    // The kinds of command the program takes (Page.cpp keeps the same).
    kinds: {tap: 0, playPause: 1, back: 2, forward: 3, seek: 4},

    inFullscreen: function() {
      return !!(document.fullscreenElement || document.webkitFullscreenElement);
    },

    element: function(id) {
      return document.getElementById(id);
    },

    send: function(kind, value) {
      return VurnControls.command ? VurnControls.command(kind, value || 0) : 0;
    },

    // Shown now, and gone after about 3 s of play unless held (a control
    // focused or the slider dragged).
    show: function() {
      var controls = VurnControls.element('controls');
      if (controls.hidden) {
        return;
      }
      controls.classList.remove('gone');
      clearTimeout(VurnControls.hideTimer);
      VurnControls.hideTimer = setTimeout(VurnControls.hideSoon, 3000);
    },

    hideSoon: function() {
      var controls = VurnControls.element('controls');
      var held = VurnControls.dragging || controls.contains(document.activeElement) ||
          VurnControls.shown.paused !== false;
      if (held) {
        VurnControls.hideTimer = setTimeout(VurnControls.hideSoon, 3000);
      } else {
        controls.classList.add('gone');
      }
    },

    // The address of this page at `ms`: its parameters kept, t= set.
    linkAt: function(ms) {
      var url = new URL(location.href);
      url.searchParams.set('t', (ms / 1000).toFixed(3));
      return url.href;
    },

    shareLink: function() {
      var url = VurnControls.linkAt(VurnControls.shown.now);
      var done = function(what) {
        var button = VurnControls.element('link');
        button.setAttribute('aria-label', what);
        setTimeout(function() {
          button.setAttribute('aria-label', VurnControls.linkLabel());
        }, 2000);
      };
      if (navigator.share) {
        navigator.share({title: 'VurnTalvek', url: url}).then(function() {
          done('Link shared');
        }, function() {});
      } else if (navigator.clipboard) {
        navigator.clipboard.writeText(url).then(function() {
          done('Link copied');
        }, function() {});
      }
    },

    linkLabel: function() {
      return navigator.share ? 'Share a link to this moment' : 'Copy a link to this moment';
    },

    // Asks the browser for the state last wanted, once it is done with the
    // one before; a refusal leaves the page as it is.
    settleFullscreen: function() {
      var state = VurnControls.fullscreen;
      var root = document.documentElement;
      var actual = VurnControls.inFullscreen();
      if (state.changing || actual === state.wanted) {
        return;
      }
      var request = state.wanted ? (root.requestFullscreen || root.webkitRequestFullscreen) :
          (document.exitFullscreen || document.webkitExitFullscreen);
      var asked = request && request.call(state.wanted ? root : document);
      if (!asked || !asked.then) {
        return;
      }
      state.changing = true;
      asked.then(function() {
        // A phone turns to landscape where its browser lets a page ask.
        if (state.wanted && screen.orientation && screen.orientation.lock) {
          screen.orientation.lock('landscape').catch(function() {});
        }
      }, function() {
        state.wanted = actual;
      }).then(function() {
        state.changing = false;
        VurnControls.settleFullscreen();
      });
    },

    showFullscreen: function() {
      var on = VurnControls.inFullscreen();
      VurnControls.element('fullscreen').setAttribute('aria-label',
          on ? 'Leave full screen' : 'Full screen');
    },

    // Held while it plays and the page is seen; the browser lets it go when
    // the page is hidden, and it is taken again on return.
    keepAwake: function() {
      var wanted = VurnControls.shown.paused === false && document.visibilityState === 'visible';
      var lock = VurnControls.wakeLock;
      if (wanted && !lock && navigator.wakeLock) {
        VurnControls.wakeLock = 'asking';
        navigator.wakeLock.request('screen').then(function(sentinel) {
          VurnControls.wakeLock = sentinel;
          sentinel.addEventListener('release', function() {
            if (VurnControls.wakeLock === sentinel) {
              VurnControls.wakeLock = null;
            }
          });
          VurnControls.keepAwake();
        }, function() {
          VurnControls.wakeLock = null;
        });
      } else if (!wanted && lock && lock !== 'asking') {
        VurnControls.wakeLock = null;
        lock.release().catch(function() {});
      }
    },

    // The media session: the title, what it plays, and where.
    tellSession: function(positionChanged) {
      var session = navigator.mediaSession;
      if (!session) {
        return;
      }
      var shown = VurnControls.shown;
      session.playbackState = shown.paused === null ? 'none' : shown.paused ? 'paused' : 'playing';
      if (positionChanged && session.setPositionState && shown.end > 0) {
        session.setPositionState({duration: shown.end / 1000, playbackRate: 1,
                                  position: Math.min(shown.now, shown.end) / 1000});
      }
    },

    listenOnce: function() {
      if (VurnControls.listening) {
        return;
      }
      VurnControls.listening = true;
      var kinds = VurnControls.kinds;
      var send = VurnControls.send;
      var canvas = VurnControls.element('canvas');
      var time = VurnControls.element('time');
      // A touch on the picture is the page's: a tap starts, shows the
      // controls, or pauses and resumes once they show; it never jumps in
      // time as a click does. No mouse events follow it.
      var touch = null;
      canvas.addEventListener('touchstart', function(event) {
        event.preventDefault();
        var point = event.changedTouches[0];
        touch = {x: point.clientX, y: point.clientY, at: performance.now()};
      }, {passive: false});
      canvas.addEventListener('touchmove', function(event) {
        event.preventDefault();
      }, {passive: false});
      canvas.addEventListener('touchend', function(event) {
        event.preventDefault();
        var point = event.changedTouches[0];
        var tapped = touch && Math.abs(point.clientX - touch.x) < 20 &&
            Math.abs(point.clientY - touch.y) < 20 && performance.now() - touch.at < 600;
        touch = null;
        if (!tapped || send(kinds.tap)) {
          return;
        }
        if (VurnControls.element('controls').classList.contains('gone')) {
          VurnControls.show();
        } else {
          send(kinds.playPause);
          VurnControls.show();
        }
      }, {passive: false});
      document.addEventListener('contextmenu', function(event) {
        event.preventDefault();
      });
      document.addEventListener('pointermove', function(event) {
        if (event.pointerType === 'mouse') {
          VurnControls.show();
        }
      });
      VurnControls.element('controls').addEventListener('focusin', VurnControls.show);
      // A press on the controls is theirs: it does not scrub the picture.
      VurnControls.element('controls').addEventListener('mousedown', function(event) {
        event.stopPropagation();
      });
      VurnControls.element('play').addEventListener('click', function() {
        send(kinds.playPause);
        VurnControls.show();
      });
      VurnControls.element('back').addEventListener('click', function() {
        send(kinds.back);
        VurnControls.show();
      });
      VurnControls.element('forward').addEventListener('click', function() {
        send(kinds.forward);
        VurnControls.show();
      });
      VurnControls.element('fullscreen').addEventListener('click', function() {
        VurnControls.fullscreen.wanted = !VurnControls.fullscreen.wanted;
        VurnControls.settleFullscreen();
        VurnControls.show();
      });
      VurnControls.element('link').setAttribute('aria-label', VurnControls.linkLabel());
      VurnControls.element('link').addEventListener('click', function() {
        VurnControls.shareLink();
        VurnControls.show();
      });
      time.addEventListener('pointerdown', function() {
        VurnControls.dragging = true;
      });
      time.addEventListener('input', function() {
        send(kinds.seek, Math.round(Number(time.value) * 1000));
        VurnControls.show();
      });
      time.addEventListener('change', function() {
        VurnControls.dragging = false;
      });
      document.addEventListener('pointerup', function() {
        VurnControls.dragging = false;
      });
      var changed = function() {
        var state = VurnControls.fullscreen;
        if (!state.changing) {
          state.wanted = VurnControls.inFullscreen();
        }
        VurnControls.showFullscreen();
      };
      document.addEventListener('fullscreenchange', changed);
      document.addEventListener('webkitfullscreenchange', changed);
      document.addEventListener('visibilitychange', VurnControls.keepAwake);
      var session = navigator.mediaSession;
      if (session) {
        session.metadata = new MediaMetadata({title: 'VurnTalvek'});
        var handle = function(action, handler) {
          try {
            session.setActionHandler(action, handler);
          } catch (error) {
            // An action this browser does not know.
          }
        };
        handle('play', function() {
          if (VurnControls.shown.paused) {
            send(kinds.playPause);
          }
        });
        handle('pause', function() {
          if (VurnControls.shown.paused === false) {
            send(kinds.playPause);
          }
        });
        handle('seekbackward', function() {
          send(kinds.back);
        });
        handle('seekforward', function() {
          send(kinds.forward);
        });
        handle('seekto', function(details) {
          send(kinds.seek, Math.round(details.seekTime * 1000));
        });
      }
    },
  },

  // Takes the page's touches, its long presses and what the controls are
  // asked, from now on (before the show starts: the first tap starts it),
  // and calls command(kind, value) for each; a tap gives the program the
  // first say (it may start the show).
  vurn_controls_listen__deps: ['$VurnControls', '$getWasmTableEntry'],
  vurn_controls_listen: function(command) {
    VurnControls.command = function(kind, value) {
      return {{{ makeDynCall('iid', 'command') }}}(kind, value);
    };
    VurnControls.listenOnce();
  },

  // Shows the controls over the picture.
  vurn_controls_show__deps: ['$VurnControls'],
  vurn_controls_show: function() {
    var controls = VurnControls.element('controls');
    controls.hidden = false;
    controls.classList.add('gone');
  },

  // What the controls show: `text` at nowMs of endMs, paused or playing.
  vurn_controls_at__deps: ['$VurnControls'],
  vurn_controls_at: function(nowMs, endMs, paused, text) {
    var shown = VurnControls.shown;
    var pausedNow = !!paused;
    if (shown.now === nowMs && shown.end === endMs && shown.paused === pausedNow) {
      return;
    }
    // Played on: a frame's step. Anything else moved the position.
    var jumped = shown.end !== endMs || shown.paused !== pausedNow ||
        nowMs < shown.now || nowMs > shown.now + 1000;
    var resumed = shown.paused === true && !pausedNow;
    shown.now = nowMs;
    shown.end = endMs;
    shown.paused = pausedNow;
    shown.text = UTF8ToString(text);
    var time = VurnControls.element('time');
    time.max = String(endMs / 1000);
    if (!VurnControls.dragging) {
      time.value = String(nowMs / 1000);
    }
    time.setAttribute('aria-valuetext', shown.text);
    VurnControls.element('clock').textContent = shown.text;
    var play = VurnControls.element('play');
    var label = pausedNow ? 'Play' : 'Pause';
    if (play.getAttribute('aria-label') !== label) {
      play.setAttribute('aria-label', label);
      play.innerHTML = pausedNow ? '&#9654;' : '&#10074;&#10074;';
    }
    if (jumped) {
      VurnControls.tellSession(true);
      VurnControls.keepAwake();
    }
    // Shown while paused, they go about 3 s into the play that follows.
    if (resumed && !VurnControls.element('controls').classList.contains('gone')) {
      VurnControls.show();
    }
  },

  // Gone with the presentation: nothing plays, and nothing keeps the screen on.
  vurn_controls_hide__deps: ['$VurnControls'],
  vurn_controls_hide: function() {
    var controls = VurnControls.element('controls');
    controls.hidden = true;
    VurnControls.shown.paused = null;
    VurnControls.shown.now = -1;
    VurnControls.tellSession(false);
    VurnControls.keepAwake();
  },

  // Whether a key belongs to a control that has the focus (a button's
  // Space and Enter, the slider's arrows) rather than to the presentation.
  vurn_controls_focused__deps: ['$VurnControls'],
  vurn_controls_focused: function() {
    var active = document.activeElement;
    return active && active !== document.body &&
        VurnControls.element('controls').contains(active) ? 1 : 0;
  },

  // Whether the device is worked by touch: its main pointer is a finger.
  vurn_page_touch: function() {
    return window.matchMedia && matchMedia('(pointer: coarse)').matches ? 1 : 0;
  },

  // The whole page full screen (on) or back, so that its line and its
  // controls stay over the picture.
  vurn_page_fullscreen__deps: ['$VurnControls'],
  vurn_page_fullscreen: function(on) {
    VurnControls.fullscreen.wanted = !!on;
    VurnControls.settleFullscreen();
  },

  vurn_page_fullscreen_wanted__deps: ['$VurnControls'],
  vurn_page_fullscreen_wanted: function() {
    return VurnControls.fullscreen.wanted ? 1 : 0;
  },

  // Calls changed(user, lost): 1 when the browser takes the canvas's
  // graphics context away, 0 when it gives it back. The loss is taken, so
  // that the browser may give it back.
  vurn_page_on_context__deps: ['$VurnControls', '$getWasmTableEntry'],
  vurn_page_on_context: function(changed, user) {
    var canvas = VurnControls.element('canvas');
    canvas.addEventListener('webglcontextlost', function(event) {
      event.preventDefault();
      {{{ makeDynCall('vii', 'changed') }}}(user, 1);
    });
    canvas.addEventListener('webglcontextrestored', function() {
      {{{ makeDynCall('vii', 'changed') }}}(user, 0);
    });
  },
});
