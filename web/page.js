// The page around the game: the canvas and its scaling, keys, touches and the
// phone's keyboard, the speaker's audio thread, the game's files, and the
// offer to start again. The compiled game calls in through Module.vt3
// (src/host/web/web_host.js); nothing here calls into compiled code.
'use strict';
(function () {
  const canvas = document.getElementById('screen');
  const pad = document.getElementById('pad');
  const typing = document.getElementById('typing');
  const endedBox = document.getElementById('ended');
  const context = canvas.getContext('2d', {alpha: false});

  // Everything the page loads, fetched at once; nothing is fetched later.
  const fetched = (name, kind) => fetch(name).then((r) => {
    if (!r.ok) throw new Error(name + ': ' + r.status);
    return r[kind]();
  });
  const dataPack = fetched('data.pak', 'arrayBuffer');
  // index.html?replay=FILE plays the replay FILE of this site (and with
  // &verify checks it: played in no time, then compared with its recording).
  const params = new URLSearchParams(location.search);
  const replay = params.has('replay') ? (() => {
    const url = new URL(params.get('replay'), location.href);
    const name = (url.pathname.split('/').pop() || 'replay').replace(/[^A-Za-z0-9._-]/g, '_');
    return {
      name,
      verify: params.has('verify'),
      bytes: url.origin === location.origin ? fetched(url.href, 'arrayBuffer')
        : Promise.reject(new Error('a replay from another site: ' + url.origin)),
    };
  })() : null;
  const speakerSource = fetched('speaker.js', 'text');
  const waveModule = fetched('wave.wasm', 'arrayBuffer');

  // --- keys ---------------------------------------------------------------
  const keys = [];
  let wakeOnKey = null;  // wakes the game's wait for a key
  let restSince = null;  // the game has been polling for keys, drawing nothing, since
  let running = true;    // the program has not ended

  function press(name) {
    if (!running) return;
    startAudio();
    keys.push(name);
    restSince = null;
    if (wakeOnKey) {
      const wake = wakeOnKey;
      wakeOnKey = null;
      // Later, never inside this event: the game may run for a while.
      queueMicrotask(wake);
    }
  }

  const named = {
    ArrowUp: 'up', ArrowDown: 'down', ArrowLeft: 'left', ArrowRight: 'right', Home: 'home',
    End: 'end', PageUp: 'pgup', PageDown: 'pgdn', Insert: 'ins', Delete: 'del', Escape: 'esc',
    Enter: 'enter', Backspace: 'backspace', Tab: 'tab', F1: 'f1', F2: 'f2', F3: 'f3', F4: 'f4',
    F5: 'f5', F6: 'f6', F7: 'f7', F8: 'f8', F9: 'f9', F10: 'f10',
  };

  window.addEventListener('keydown', (e) => {
    if (e.key === 'F11' || (e.key === 'Enter' && e.altKey)) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    if (e.key === 'F12') {
      e.preventDefault();
      if (!e.repeat) screenshot();
      return;
    }
    if (!running) {
      if (e.key === 'Enter' || e.key === ' ') { e.preventDefault(); restart(); }
      return;
    }
    if (e.ctrlKey || e.metaKey || e.altKey) return;  // the browser's own shortcuts
    const text = [...e.key].length === 1;
    const name = named[e.key] || (text ? e.key : null);
    if (!name) return;
    // The phone's keyboard types through the text field's input events,
    // which a cancelled key would never bring.
    if (e.target === typing && (text || name === 'backspace')) return;
    e.preventDefault();
    press(name);
  });

  // The phone's keyboard, for the password: a hidden text field that always
  // holds one blank, so that the keyboard's backspace has something to take.
  function resetTyping() { typing.value = ' '; typing.setSelectionRange(1, 1); }
  typing.addEventListener('input', (e) => {
    if (e.inputType === 'deleteContentBackward') press('backspace');
    else if (e.data) for (const c of e.data) press(c);
    else if (e.inputType === 'insertLineBreak') press('enter');
    resetTyping();
  });

  // --- touch: a swipe on the screen is an arrow, a tap is Enter ------------
  let touchStart = null;
  function useTouch() {
    if (document.body.classList.contains('touch')) return;
    document.body.classList.add('touch');
    layout();
  }
  canvas.addEventListener('touchstart', (e) => {
    useTouch();
    e.preventDefault();
    const t = e.changedTouches[0];
    touchStart = {x: t.clientX, y: t.clientY};
  }, {passive: false});
  canvas.addEventListener('touchmove', (e) => e.preventDefault(), {passive: false});
  canvas.addEventListener('touchend', (e) => {
    e.preventDefault();
    if (!touchStart) return;
    const t = e.changedTouches[0];
    const dx = t.clientX - touchStart.x, dy = t.clientY - touchStart.y;
    touchStart = null;
    const reach = Math.max(16, canvas.clientWidth / 20);
    if (Math.abs(dx) < reach && Math.abs(dy) < reach) {
      if (typingNow) showKeyboard();
      press('enter');
    } else if (Math.abs(dx) > Math.abs(dy)) {
      press(dx > 0 ? 'right' : 'left');
    } else {
      press(dy > 0 ? 'down' : 'up');
    }
  }, {passive: false});
  window.addEventListener('touchstart', useTouch, {passive: true});

  // The on-screen keys: the title menu's letters on the graphics screen, the
  // help viewer's arrows on the text screen; Esc on both.
  const padKeys = {
    graphics: [['S', 's'], ['P', 'p'], ['I', 'i'], ['L', 'l'], ['Q', 'q'], ['Esc', 'esc']],
    text: [['↑', 'up'], ['↓', 'down'], ['Esc', 'esc']],
  };
  let padShown = null;
  function showPad(which) {
    if (padShown === which) return;
    padShown = which;
    pad.replaceChildren(...padKeys[which].map(([label, name]) => {
      const b = document.createElement('button');
      b.textContent = label;
      b.dataset.key = name;
      b.addEventListener('pointerdown', (e) => { e.preventDefault(); press(name); });
      return b;
    }));
  }
  showPad('graphics');

  // --- the picture ----------------------------------------------------------
  // The PC's picture at its own size; the canvas shows it scaled by whole
  // pixels, and CSS stretches that smoothly to 4:3 in the largest box that
  // fits. The host works both sizes out from the room the page has (fit).
  const picture = document.createElement('canvas');
  const pictureContext = picture.getContext('2d', {alpha: false});
  const firstFrameAt = {};  // page time of the first frame of each screen width
  let image = null, frames = 0, framePending = false, typingNow = false, textMode = true;

  // The room for the picture in device pixels: the window less the bar below it.
  function room() {
    const bar = document.fullscreenElement ? 0 : document.getElementById('bar').offsetHeight;
    const ratio = window.devicePixelRatio || 1;
    return [Math.floor(window.innerWidth * ratio),
            Math.floor(Math.max(120, window.innerHeight - bar) * ratio)];
  }
  let roomChanged = true;
  // The room changed: the host fits the picture again when it next runs,
  // which is at once if it sleeps.
  function layout() {
    roomChanged = true;
    if (wakeSleep) {
      const wake = wakeSleep;
      queueMicrotask(wake);
    }
  }

  // The box the picture fills and the canvas's own size (the picture scaled
  // by whole pixels), both in device pixels.
  function fit(boxWidth, boxHeight, canvasWidth, canvasHeight) {
    roomChanged = false;
    const ratio = window.devicePixelRatio || 1;
    canvas.style.width = boxWidth / ratio + 'px';
    canvas.style.height = boxHeight / ratio + 'px';
    if (canvas.width !== canvasWidth || canvas.height !== canvasHeight) {
      canvas.width = canvasWidth;
      canvas.height = canvasHeight;
    }
    draw();
  }

  function draw() {
    framePending = false;
    if (!image) return;
    context.imageSmoothingEnabled = false;
    context.drawImage(picture, 0, 0, canvas.width, canvas.height);
  }

  // The text screen is 640 x 400, the graphics screen 320 x 200.
  function frame(rgba, width, height, lineTyping) {
    const text = width > 320;
    if (!image || image.width !== width || image.height !== height) {
      image = new ImageData(width, height);
      picture.width = width;
      picture.height = height;
    }
    image.data.set(rgba);
    pictureContext.putImageData(image, 0, 0);
    ++frames;
    if (!(width in firstFrameAt)) firstFrameAt[width] = performance.now();
    restSince = null;
    textMode = text;
    showPad(text ? 'text' : 'graphics');
    if (lineTyping !== typingNow) {
      typingNow = lineTyping;
      if (typingNow && document.body.classList.contains('touch')) showKeyboard();
      if (!typingNow && document.activeElement === typing) typing.blur();
    }
    // At most once per display refresh.
    if (!framePending) {
      framePending = true;
      requestAnimationFrame(draw);
    }
  }

  function showKeyboard() {
    resetTyping();
    typing.focus({preventScroll: true});
  }

  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }
  document.getElementById('full').addEventListener('click', (e) => {
    e.currentTarget.blur();  // Enter and space are the game's, not the button's
    toggleFullscreen();
  });

  // F12: the picture as the PC shows it (320 x 200, or 640 x 400 for text).
  function screenshot() {
    if (!image) return;
    const d = new Date(), two = (n) => String(n).padStart(2, '0');
    const name = 'vt3-' + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' +
                 two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds()) + '.png';
    picture.toBlob((blob) => {
      const a = document.createElement('a');
      a.href = URL.createObjectURL(blob);
      a.download = name;
      a.click();
      setTimeout(() => URL.revokeObjectURL(a.href), 1000);
    }, 'image/png');
  }

  // --- the speaker ----------------------------------------------------------
  // No sound before the first key, click or touch (the browser's rule); tones
  // before then are skipped, not kept. The audio thread stops after a quiet
  // while and starts again with the next tone.
  const volume = 0.2;
  const quietSeconds = 3;
  let audio = null;
  let muted = localStorage.getItem('vt3-muted') === '1';
  const muteButton = document.getElementById('mute');
  function showMute() { muteButton.classList.toggle('off', muted); }
  showMute();
  muteButton.addEventListener('click', () => {
    muteButton.blur();
    muted = !muted;
    localStorage.setItem('vt3-muted', muted ? '1' : '0');
    showMute();
  });

  function startAudio() {
    if (audio || !window.AudioContext) return;
    let ctx;
    try {
      ctx = new AudioContext({latencyHint: 'interactive'});
    } catch (e) {
      return;
    }
    audio = {ctx, node: null, quietTimer: null};
    Promise.all([speakerSource, waveModule]).then(([source, wave]) => {
      const url = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
      return ctx.audioWorklet.addModule(url).then(() => {
        const node = new AudioWorkletNode(ctx, 'vt3-speaker', {
          numberOfInputs: 0, outputChannelCount: [1],
          processorOptions: {wave, amplitude: volume * 32767},
        });
        node.connect(ctx.destination);
        audio.node = node;
      });
    }).catch((e) => console.warn('vt3: no sound: ' + e));
  }
  ['pointerdown', 'touchstart'].forEach((t) => window.addEventListener(t, startAudio, {passive: true}));

  function audioFrame() {
    if (!audio || !audio.node || muted || audio.ctx.state === 'closed') return -1;
    if (audio.ctx.state === 'suspended') audio.ctx.resume();
    return Math.round(audio.ctx.currentTime * audio.ctx.sampleRate);
  }

  const tones = [];  // every sound the game started, for anyone who asks
  let soundEnd = 0;  // page time when the last one ends
  function sound(s) {
    tones.push(s);
    if (tones.length > 1000) tones.shift();
    soundEnd = Math.max(soundEnd, performance.now() + (s.seconds * 1000));
    restSince = null;
    if (s.begin < 0 || !audio || !audio.node) return;
    audio.node.port.postMessage([s.begin, s.end, s.hz]);
    clearTimeout(audio.quietTimer);
    const ahead = (s.end / audio.ctx.sampleRate - audio.ctx.currentTime) + quietSeconds;
    audio.quietTimer = setTimeout(() => { if (audio.ctx.state === 'running') audio.ctx.suspend(); },
                                  Math.max(0, ahead) * 1000);
  }

  // --- the end, and starting again ----------------------------------------
  let restartWake = null;
  let lastEnd = null;
  function ended(status, message) {
    running = false;
    keys.length = 0;
    lastEnd = {status, message: message || ''};
    document.getElementById('ended-text').textContent = message ||
      (status === 0 ? 'The game has ended.' : 'The game stopped with an error.');
    endedBox.classList.add('shown');
    document.getElementById('again').focus();
  }
  function restart() {
    if (running) return;
    running = true;
    endedBox.classList.remove('shown');
    caption('');
    canvas.focus();
    if (restartWake) {
      const wake = restartWake;
      restartWake = null;
      queueMicrotask(wake);
    }
  }
  document.getElementById('again').addEventListener('click', restart);

  // --- the caption under the screen: the level being played and its password
  const captionLine = document.getElementById('caption');
  function caption(text) {
    captionLine.textContent = text;
    document.title = text ? 'Vask Trolmy 3 - ' + text : 'Vask Trolmy 3';
  }

  // --- what the compiled host calls ---------------------------------------
  let sleeps = 0;  // how often the game went to sleep: each ends in a wake-up
  let wakeSleep = null;  // ends the game's sleep early, whatever it waits for
  const host = {
    sleep(ms, onKey, wakeUp) {
      ++sleeps;
      if (onKey && keys.length) { wakeUp(); return; }
      // A poll for keys that draws nothing (a clock tick's wait, or none).
      if (onKey && (ms < 0 || ms <= 60)) { if (restSince === null) restSince = performance.now(); }
      else restSince = null;
      let timer = null;
      let woken = false;  // a key, the timer and a new room may all come: wake once
      const wake = () => {
        if (woken) return;
        woken = true;
        if (timer !== null) clearTimeout(timer);
        if (wakeOnKey === wake) wakeOnKey = null;
        if (wakeSleep === wake) wakeSleep = null;
        wakeUp();
      };
      if (ms >= 0) timer = setTimeout(wake, ms);  // none at all for a wait without end
      if (onKey) wakeOnKey = wake;
      wakeSleep = wake;
    },
    nextKey() { return keys.length ? keys.shift() : ''; },
    room,
    roomChanged: () => roomChanged,
    fit,
    frame,
    audioFrame,
    audioRate() { return audio ? audio.ctx.sampleRate : 48000; },
    sound,
    ended,
    caption,
    onRestart(wakeUp) { restartWake = wakeUp; },
  };

  // For tests and the curious: what the page knows of the game.
  window.vt3 = {
    get frames() { return frames; },
    get sleeps() { return sleeps; },
    // When the first picture of the graphics screen (320) or the text screen (640) came.
    firstFrameAt: (width) => firstFrameAt[width],
    get running() { return running; },
    // How the program last ended: its exit status and what the page said.
    get lastEnd() { return lastEnd; },
    get textMode() { return textMode; },
    tones,
    audioRate: () => host.audioRate(),
    // How long the game has been waiting for a key, drawing and sounding nothing.
    restingFor() {
      const t = performance.now();
      return restSince === null || t < soundEnd ? 0 : t - Math.max(restSince, soundEnd);
    },
    press,
    restart,
    picture: () => image && {width: image.width, height: image.height, data: Array.from(image.data)},
    scale: () => ({x: canvas.width / picture.width, y: canvas.height / picture.height}),
  };

  // --- the files, and the module -----------------------------------------------
  // C:\VT3 is the shipped data at /data, under the player's own files at
  // /user, which the browser keeps (IndexedDB) between visits.
  function unpack(buffer) {
    const bytes = new Uint8Array(buffer), view = new DataView(buffer), files = [];
    for (let at = 0; at < bytes.length;) {
      const nameLength = view.getUint16(at, true);
      const name = new TextDecoder().decode(bytes.subarray(at + 2, at + 2 + nameLength));
      at += 2 + nameLength;
      const size = view.getUint32(at, true);
      files.push([name, bytes.subarray(at + 4, at + 4 + size)]);
      at += 4 + size;
    }
    return files;
  }

  const errors = [];
  window.Module = {
    canvas,
    vt3: host,
    print: (text) => console.log(text),
    printErr: (text) => { errors.push(text); console.warn(text); },
    onAbort: (what) => { errors.push(String(what)); ended(1); },
    arguments: replay ? ['--replay', '/replays/' + replay.name].concat(replay.verify ? ['--verify'] : []) : [],
    preRun: [() => {
      const M = window.Module;
      M.addRunDependency('vt3-files');
      if (replay) caption((replay.verify ? 'checking the replay ' : 'the replay ') + replay.name);
      Promise.all([dataPack, replay && replay.bytes]).then(([buffer, replayBytes]) => {
        M.FS.mkdir('/data');
        for (const [name, bytes] of unpack(buffer)) M.FS.writeFile('/data/' + name, bytes);
        if (replay) {
          M.FS.mkdir('/replays');
          M.FS.writeFile('/replays/' + replay.name, new Uint8Array(replayBytes));
        }
        M.FS.mkdir('/user');
        M.FS.mount(M.IDBFS, {}, '/user');
        M.FS.syncfs(true, (error) => {
          if (error) console.warn('vt3: the browser keeps no files here: ' + error);
          M.removeRunDependency('vt3-files');
        });
      }).catch((e) => {
        errors.push(String(e));
        document.getElementById('ended-text').textContent =
          replay ? 'The game or the replay could not be loaded.' : 'The game could not be loaded.';
        endedBox.classList.add('shown');
      });
    }],
  };
  window.vt3.errors = errors;
  if (window.matchMedia('(pointer: coarse)').matches) useTouch();  // a phone or a tablet
})();
