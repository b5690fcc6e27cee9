// The page's player controls, linked with --js-library: the buttons and
// the time slider over the picture, taps on the picture, and the link's
// address shown to copy; the DOM alone. Where the slider goes is
// Slider.js's, the link's address Link.js's; the media session and the wake
// lock (MediaSession.js) hear what the controls show. What they ask for goes
// to the program through one callback, command(kind, value), run in the
// event that asked, the kinds numbered as the program names them.
mergeInto(LibraryManager.library, {
  $VurnControls__deps: ['$VurnSlider', '$VurnLink', '$VurnPage', '$VurnSession'],
  $VurnControls: {
    // The program's callback, the numbers of its commands by name, and
    // what the controls last showed: the state is one of the program's
    // (playing, paused, ended, stopped), null while they are not shown.
    command: null,
    kinds: {},
    shown: {now: -1, end: -1, state: null, text: ''},
    hideTimer: 0,
    dragging: false,
    listening: false,

    // What the play control shows in each state, and whether the controls
    // that move in time work then.
    looks: {
      playing: {label: 'Pause', icon: '<path d="M7 5h4v14H7zM13 5h4v14h-4z" fill="currentColor"/>',
                moves: true},
      paused: {label: 'Play', icon: '<path d="M8 5v14l11-7z" fill="currentColor"/>', moves: true},
      ended: {label: 'Play again', icon: '<path d="M5 12a7 7 0 1 0 2.05-4.95M5 4v5h5" ' +
              'fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" ' +
              'stroke-linejoin="round"/>', moves: false},
      stopped: {label: 'Play', icon: '<path d="M8 5v14l11-7z" fill="currentColor"/>',
                moves: false, stopped: true},
    },

    element: function(id) {
      return document.getElementById(id);
    },

    // The command of that name; what the program answers.
    send: function(name, value) {
      var kind = VurnControls.kinds[name];
      return VurnControls.command && kind !== undefined ? VurnControls.command(kind, value || 0) : 0;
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
          VurnControls.shown.state !== 'playing';
      if (held) {
        VurnControls.hideTimer = setTimeout(VurnControls.hideSoon, 3000);
      } else {
        controls.classList.add('gone');
      }
    },

    // Shares the address of this moment, or copies it; where the browser
    // lets do neither, or refuses, it is shown selected, to be copied.
    shareLink: function() {
      var shown = VurnControls.shown;
      var url = VurnLink.address(location.href, shown.now, shown.end);
      var offer = function() {
        VurnControls.showAddress(url, 'Copy this link:');
      };
      var copy = function() {
        if (!navigator.clipboard || !navigator.clipboard.writeText) {
          offer();
          return;
        }
        navigator.clipboard.writeText(url).then(function() {
          VurnControls.showAddress(url, 'Link copied:');
        }, offer);
      };
      if (navigator.share) {
        navigator.share({title: 'VurnTalvek', url: url}).catch(function(error) {
          // Cancelled by the person, who saw the share sheet.
          if (!error || error.name !== 'AbortError') {
            copy();
          }
        });
      } else {
        copy();
      }
    },

    showAddress: function(url, said) {
      var field = VurnControls.element('address-text');
      VurnControls.element('address-said').textContent = said;
      field.value = url;
      VurnControls.element('address').hidden = false;
      field.focus();
      field.select();
      VurnControls.show();
    },

    closeAddress: function() {
      VurnControls.element('address').hidden = true;
      VurnControls.element('link').focus();
    },

    linkLabel: function() {
      return navigator.share ? 'Share a link to this moment' : 'Copy a link to this moment';
    },

    showFullscreen: function() {
      var on = VurnPage.inFullscreen();
      VurnControls.element('fullscreen').setAttribute('aria-label',
          on ? 'Leave full screen' : 'Full screen');
    },

    // A touch on the picture is the page's: a tap starts, shows the
    // controls, or pauses and resumes once they show; it never jumps in
    // time as a click does. No mouse events follow it.
    listenToTouch: function() {
      var canvas = VurnControls.element('canvas');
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
        if (!tapped || VurnControls.send('tap')) {
          return;
        }
        var state = VurnControls.shown.state;
        var pausable = state === 'playing' || state === 'paused';
        if (pausable && !VurnControls.element('controls').classList.contains('gone')) {
          VurnControls.send('playPause');
        }
        VurnControls.show();
      }, {passive: false});
      // The address shown to copy keeps its menu, which copies it.
      document.addEventListener('contextmenu', function(event) {
        if (event.target !== VurnControls.element('address-text')) {
          event.preventDefault();
        }
      });
    },

    // Each button's press, and what shows the controls: a mouse's move, the focus.
    listenToButtons: function() {
      var controls = VurnControls.element('controls');
      document.addEventListener('pointermove', function(event) {
        if (event.pointerType === 'mouse') {
          VurnControls.show();
        }
      });
      controls.addEventListener('focusin', VurnControls.show);
      // A press on the controls is theirs: it does not scrub the picture.
      controls.addEventListener('mousedown', function(event) {
        event.stopPropagation();
      });
      var presses = {
        play: function() {
          VurnControls.send('playPause');
        },
        back: function() {
          VurnControls.send('back');
        },
        forward: function() {
          VurnControls.send('forward');
        },
        fullscreen: function() {
          var full = VurnPage.fullscreen();
          full.want(!full.wanted());
        },
        link: VurnControls.shareLink,
      };
      Object.keys(presses).forEach(function(id) {
        VurnControls.element(id).addEventListener('click', function() {
          presses[id]();
          VurnControls.show();
        });
      });
      VurnControls.element('link').setAttribute('aria-label', VurnControls.linkLabel());
      document.addEventListener('fullscreenchange', VurnControls.showFullscreen);
      document.addEventListener('webkitfullscreenchange', VurnControls.showFullscreen);
    },

    listenToAddress: function() {
      VurnControls.element('address-close').addEventListener('click', VurnControls.closeAddress);
      // Escape closes the address, and does not also end the show.
      VurnControls.element('address').addEventListener('keydown', function(event) {
        if (event.key === 'Escape') {
          event.stopPropagation();
          VurnControls.closeAddress();
        }
      });
    },

    // A drag goes where the slider's value says, a key where Slider.js steps.
    listenToSlider: function() {
      var time = VurnControls.element('time');
      time.addEventListener('pointerdown', function() {
        VurnControls.dragging = true;
      });
      time.addEventListener('input', function() {
        VurnControls.send('seek', VurnSlider.pointedTarget(time.value, VurnControls.shown.end));
        VurnControls.show();
      });
      time.addEventListener('keydown', function(event) {
        var shown = VurnControls.shown;
        var target = VurnSlider.keyTarget(event.key, shown.now, shown.end);
        if (target === null) {
          return;
        }
        event.preventDefault();
        VurnControls.send('seek', target);
        VurnControls.show();
      });
      time.addEventListener('change', function() {
        VurnControls.dragging = false;
      });
      document.addEventListener('pointerup', function() {
        VurnControls.dragging = false;
      });
    },

    listenOnce: function() {
      if (VurnControls.listening) {
        return;
      }
      VurnControls.listening = true;
      VurnControls.listenToTouch();
      VurnControls.listenToButtons();
      VurnControls.listenToAddress();
      VurnControls.listenToSlider();
      VurnSession.listen(VurnControls.send);
    },
  },

  // Takes the page's touches, its long presses and what the controls are
  // asked, from now on (before the show starts: the first tap starts it),
  // and calls command(kind, value) for each; a tap gives the program the
  // first say (it may start the show).
  // `kinds` names the commands, in the order of their numbers.
  vurn_controls_listen__deps: ['$VurnControls', '$getWasmTableEntry'],
  vurn_controls_listen: function(command, kinds) {
    VurnControls.kinds = {};
    UTF8ToString(kinds).split(' ').forEach(function(name, number) {
      VurnControls.kinds[name] = number;
    });
    VurnControls.command = function(kind, value) {
      return {{{ makeDynCall('iid', 'command') }}}(kind, value);
    };
    VurnControls.listenOnce();
  },

  // Shows the controls over the picture.
  vurn_controls_show__deps: ['$VurnControls'],
  vurn_controls_show: function() {
    // Shown already (paused as the context came back), they stay.
    var controls = VurnControls.element('controls');
    if (controls.hidden) {
      controls.hidden = false;
      controls.classList.add('gone');
    }
  },

  // What the controls show: `text` at nowMs of endMs, in `state`.
  vurn_controls_at__deps: ['$VurnControls'],
  vurn_controls_at: function(nowMs, endMs, state, text) {
    var shown = VurnControls.shown;
    var stateNow = UTF8ToString(state);
    if (shown.now === nowMs && shown.end === endMs && shown.state === stateNow) {
      return;
    }
    // Played on: a frame's step. Anything else moved the position.
    var jumped = shown.end !== endMs || shown.state !== stateNow ||
        nowMs < shown.now || nowMs > shown.now + 1000;
    var resumed = shown.state !== 'playing' && stateNow === 'playing';
    shown.now = nowMs;
    shown.end = endMs;
    shown.state = stateNow;
    shown.text = UTF8ToString(text);
    var time = VurnControls.element('time');
    time.max = String(endMs / 1000);
    if (!VurnControls.dragging) {
      time.value = String(nowMs / 1000);
    }
    time.setAttribute('aria-valuetext', shown.text);
    VurnControls.element('clock').textContent = shown.text;
    var look = VurnControls.looks[stateNow];
    var play = VurnControls.element('play');
    if (play.getAttribute('aria-label') !== look.label || play.disabled !== !!look.stopped) {
      play.setAttribute('aria-label', look.label);
      play.innerHTML = '<svg viewBox="0 0 24 24" width="20" height="20" aria-hidden="true">' +
          look.icon + '</svg>';
      play.disabled = !!look.stopped;
      ['back', 'forward', 'time'].forEach(function(id) {
        VurnControls.element(id).disabled = !look.moves;
      });
    }
    if (jumped) {
      VurnSession.tell(stateNow, nowMs, endMs, true);
    }
    // Shown while paused, they go about 3 s into the play that follows; the
    // end and a lost picture show them, and what a press does now.
    var gone = VurnControls.element('controls').classList.contains('gone');
    if ((resumed && !gone) || !look.moves) {
      VurnControls.show();
    }
  },

  // Gone with the presentation: nothing plays, and nothing keeps the screen on.
  vurn_controls_hide__deps: ['$VurnControls'],
  vurn_controls_hide: function() {
    var controls = VurnControls.element('controls');
    controls.hidden = true;
    VurnControls.element('address').hidden = true;
    VurnControls.shown.state = null;
    VurnControls.shown.now = -1;
    VurnSession.tell(null, 0, 0, false);
  },

  // Whether a key belongs to a control that has the focus (a button's
  // Space and Enter, the slider's arrows) rather than to the presentation.
  vurn_controls_focused__deps: ['$VurnControls'],
  vurn_controls_focused: function() {
    var active = document.activeElement;
    return active && active !== document.body &&
        VurnControls.element('controls').contains(active) ? 1 : 0;
  },

  // Whether the focus is in the link's address, which takes every key.
  vurn_controls_typing__deps: ['$VurnControls'],
  vurn_controls_typing: function() {
    return document.activeElement === VurnControls.element('address-text') ? 1 : 0;
  },
});
