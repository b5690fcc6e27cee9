// The browser's side of the web audio layer (Audio.cpp), linked with
// --js-library: the music fetched and decoded, played through Web Audio,
// and where it is as heard (HeardTime.js reckons that from the context).
mergeInto(LibraryManager.library, {
  $VurnAudio__deps: ['$VurnHeard'],
  $VurnAudio: {
    context: null,
    // The fetched and decoded music: its address and its samples.
    music: null,
    // What plays it: the source node while it sounds, and where in the music
    // (offset, a whole frame) it was at the context time startedAt.
    channel: null,

    // A context made before a click or a key would not be let play, and the
    // browser warns of it: the page makes it in its first gesture, at the
    // rate the music was decoded at, so that the sources play it unconverted.
    makeContext: function() {
      var Context = window.AudioContext || window.webkitAudioContext;
      try {
        VurnAudio.context = new Context({sampleRate: VurnAudio.music.buffer.sampleRate});
      } catch (error) {
        VurnAudio.context = new Context();
      }
    },

    // The context time of the sound reaching the ear now.
    heardContextTime: function() {
      var context = VurnAudio.context;
      var stamp = context.getOutputTimestamp ? context.getOutputTimestamp() : null;
      return VurnHeard.contextTime({
        currentTime: context.currentTime, state: context.state, stamp: stamp,
        now: performance.now(), outputLatency: context.outputLatency,
        baseLatency: context.baseLatency,
      });
    },

    // Where the channel is in the music as heard, in whole frames: where it
    // started until its first sound is heard, and the music's length once all
    // of it is. The context runs at the music's rate, so its times are whole
    // frames of it, give or take the rounding of seconds.
    position: function() {
      var channel = VurnAudio.channel;
      if (!channel.node) {
        return channel.offset;
      }
      var buffer = VurnAudio.music.buffer;
      var played = Math.max(VurnAudio.heardContextTime() - channel.startedAt, 0);
      return Math.min(channel.offset + Math.round(played * buffer.sampleRate), buffer.length);
    },

    // Before the first gesture there is no context: the channel waits for it.
    startNode: function() {
      var channel = VurnAudio.channel;
      var context = VurnAudio.context;
      if (!context) {
        return;
      }
      var node = context.createBufferSource();
      node.buffer = VurnAudio.music.buffer;
      node.connect(context.destination);
      node.start(0, channel.offset / node.buffer.sampleRate);
      channel.node = node;
      channel.startedAt = context.currentTime;
    },

    stopNode: function() {
      var channel = VurnAudio.channel;
      if (channel.node) {
        channel.node.stop();
        channel.node.disconnect();
        channel.node = null;
      }
    },

    // How long MPEG audio (layer III) lasts, by its frames' headers, in
    // seconds of its first frame's rate; 0 when it holds no such frame.
    mp3Seconds: function(bytes) {
      var data = new Uint8Array(bytes);
      var at = 0;
      // An ID3v2 tag first: its size in four 7-bit bytes.
      if (data.length > 10 && data[0] === 0x49 && data[1] === 0x44 && data[2] === 0x33) {
        at = 10 + ((data[6] & 0x7f) << 21 | (data[7] & 0x7f) << 14 | (data[8] & 0x7f) << 7 |
                   (data[9] & 0x7f));
      }
      // By the version's bits: 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5.
      var rates = {3: [44100, 48000, 32000], 2: [22050, 24000, 16000], 0: [11025, 12000, 8000]};
      var kilobits = {
        3: [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320],
        2: [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160],
      };
      var samples = 0;
      var firstRate = 0;
      while (at + 4 <= data.length) {
        var version = (data[at + 1] >> 3) & 3;
        var layer = (data[at + 1] >> 1) & 3;
        var bitrate = data[at + 2] >> 4;
        var rateIndex = (data[at + 2] >> 2) & 3;
        if (data[at] !== 0xff || (data[at + 1] & 0xe0) !== 0xe0 || version === 1 || layer !== 1 ||
            bitrate === 0 || bitrate === 15 || rateIndex === 3) {
          at++;
          continue;
        }
        var rate = rates[version][rateIndex];
        var mpeg1 = version === 3;
        samples += mpeg1 ? 1152 : 576;
        firstRate = firstRate || rate;
        at += Math.floor((mpeg1 ? 144000 : 72000) * kilobits[mpeg1 ? 3 : 2][bitrate] / rate) +
            ((data[at + 2] >> 1) & 1);
      }
      return firstRate ? samples / firstRate : 0;
    },

    // Hours and minutes, or minutes alone.
    spokenLength: function(seconds) {
      var minutes = Math.round(seconds / 60);
      return minutes >= 60 ? Math.floor(minutes / 60) + ' h ' + minutes % 60 + ' min' :
          minutes + ' min';
    },

    // Why music the browser would not decode did not play: too long to hold
    // decoded (the browser here holds 2^28 frames a channel of the
    // decoder's 44.1 kHz, 1 GB of its 32-bit samples), or not music at all.
    undecodable: function(url, seconds, error) {
      var heldSeconds = Math.pow(2, 28) / 44100;
      if (seconds > heldSeconds) {
        return 'cannot hold "' + url + '" decoded: its ' + VurnAudio.spokenLength(seconds) +
            ' of music are more than this browser holds, about ' +
            VurnAudio.spokenLength(heldSeconds) + '; give music= a shorter piece';
      }
      return 'cannot decode "' + url + '": ' + (error && error.message || 'not music') +
          '; give music= the address of an MP3 file';
    },
  },

  // Fetches and decodes the music at url; then calls done(user, error), the
  // error a C string for the caller to free, or 0 when the music is ready.
  vurn_music_load__deps: ['$VurnAudio', '$stringToNewUTF8', '$getWasmTableEntry'],
  vurn_music_load: function(urlText, done, user) {
    var url = UTF8ToString(urlText);
    var finish = function(error) {
      var text = error ? stringToNewUTF8(error) : 0;
      {{{ makeDynCall('vii', 'done') }}}(user, text);
    };
    // Decoding makes no sound, so it may happen before any gesture; at CD
    // rate, the soundtrack's own.
    var Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
    if (!Offline || !(window.AudioContext || window.webkitAudioContext)) {
      finish('cannot play "' + url + '": this browser has no Web Audio');
      return;
    }
    var decoder = new Offline(2, 1, 44100);
    fetch(url).then(function(response) {
      if (!response.ok) {
        throw 'cannot fetch "' + url + '": HTTP ' + response.status +
            (response.statusText ? ' ' + response.statusText : '');
      }
      return response.arrayBuffer().catch(function(error) {
        throw 'cannot fetch "' + url + '": the download broke off (' + error.message +
            '); load the page again';
      });
    }, function(error) {
      throw 'cannot fetch "' + url + '": ' + error.message;
    }).then(function(bytes) {
      // Counted first: decoding takes the bytes.
      var seconds = VurnAudio.mp3Seconds(bytes);
      return decoder.decodeAudioData(bytes).then(function(buffer) {
        VurnAudio.music = {url: url, buffer: buffer};
        finish('');
      }, function(error) {
        throw VurnAudio.undecodable(url, seconds, error);
      });
    }).catch(function(error) {
      finish(String(error));
    });
  },

  // The loaded music's frames and their rate, when url is what was loaded.
  vurn_music_frames__deps: ['$VurnAudio'],
  vurn_music_frames: function(urlText) {
    var music = VurnAudio.music;
    return music && music.url === UTF8ToString(urlText) ? music.buffer.length : -1;
  },

  vurn_music_rate__deps: ['$VurnAudio'],
  vurn_music_rate: function() {
    return VurnAudio.music ? VurnAudio.music.buffer.sampleRate : 0;
  },

  // The one channel: plays the loaded music from its start.
  vurn_channel_play__deps: ['$VurnAudio'],
  vurn_channel_play: function() {
    if (VurnAudio.channel) {
      VurnAudio.stopNode();
    }
    VurnAudio.channel = {node: null, offset: 0, startedAt: 0, paused: false};
    VurnAudio.startNode();
  },

  vurn_channel_pause__deps: ['$VurnAudio'],
  vurn_channel_pause: function(paused) {
    var channel = VurnAudio.channel;
    if (!channel || channel.paused === !!paused) {
      return;
    }
    channel.paused = !!paused;
    if (paused) {
      // It resumes from what was heard last.
      channel.offset = VurnAudio.position();
      VurnAudio.stopNode();
    } else {
      VurnAudio.startNode();
    }
  },

  vurn_channel_seek__deps: ['$VurnAudio'],
  vurn_channel_seek: function(frame) {
    var channel = VurnAudio.channel;
    if (!channel) {
      return;
    }
    channel.offset = Math.min(frame, VurnAudio.music.buffer.length);
    if (channel.node) {
      VurnAudio.stopNode();
      VurnAudio.startNode();
    }
  },

  vurn_channel_stop__deps: ['$VurnAudio'],
  vurn_channel_stop: function() {
    if (VurnAudio.channel) {
      VurnAudio.stopNode();
      VurnAudio.channel.paused = true;
    }
  },

  // Where the music is as heard, in whole frames; -1 without a channel.
  vurn_channel_heard__deps: ['$VurnAudio'],
  vurn_channel_heard: function() {
    return VurnAudio.channel ? VurnAudio.position() : -1;
  },

  // In a click's or a key's own handler: the only place a page may let sound start.
  vurn_audio_wake__deps: ['$VurnAudio'],
  vurn_audio_wake: function() {
    if (!VurnAudio.context) {
      if (VurnAudio.music) {
        VurnAudio.makeContext();
      }
    } else if (VurnAudio.context.state !== 'running') {
      // Refused outside a gesture the browser counts: the next one tries again.
      VurnAudio.context.resume().catch(function() {});
    }
  },
});
