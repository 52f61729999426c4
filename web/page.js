// The page around the game: the canvas and its scaling, keys, touches and the
// phone's keyboard, the speaker's audio thread, the game's files and the
// player's own, what the page says when something fails, and the offer to
// start again. The compiled game calls in through Module.vt3
// (src/host/web/web_host.js); nothing here calls into compiled code.
//
// Sections, top to bottom: settings (what the page keeps between visits),
// lines the page says, failures, the downloads, the player's files, keys,
// touch and the on-screen keys, the picture, fullscreen, the speaker,
// replays, the end and starting again, what the compiled host calls, and the
// start. A page option is one entry of `settings` and one button made with
// addControl().
'use strict';
(function () {
  const $ = (id) => document.getElementById(id);
  const root = document.documentElement;
  const canvas = $('screen');
  const stage = $('stage');
  const typing = $('typing');
  const context = canvas.getContext('2d', {alpha: false});

  // --- settings: small values kept for the page's address -----------------------
  // A browser that blocks site data throws at the first touch of
  // localStorage; the game plays on, and the page says once that nothing is
  // kept but in the page's address, for this visit. settings.get(name,
  // fallback) and settings.set(name, value) never throw.
  const settings = (() => {
    let store = null;
    try {
      store = window.localStorage;
      store.setItem('vt3-probe', '1');
      store.removeItem('vt3-probe');
    } catch (e) {
      store = null;
    }
    return {
      kept: store !== null,
      get(name, fallback = null) {
        try {
          const value = store ? store.getItem('vt3-' + name) : new URL(location).searchParams.get(name);
          return value === null || value === undefined ? fallback : value;
        } catch (e) {
          return fallback;
        }
      },
      set(name, value) {
        try {
          if (store) {
            store.setItem('vt3-' + name, String(value));
          } else {
            const url = new URL(location);
            url.searchParams.set(name, value);
            history.replaceState(history.state, '', url);
          }
        } catch (e) {
          // Full, or taken away meanwhile: the setting lasts this visit.
        }
      },
    };
  })();

  // --- lines the page says ---------------------------------------------------------
  // One short line under (or beside) the picture: things the player should
  // know once, each said at most once per visit.
  const noticeLine = $('notice');
  const said = new Set();
  function notice(text, {once = text, seconds = 0} = {}) {
    if (said.has(once)) return;
    said.add(once);
    noticeLine.textContent = text;
    layout();
    if (seconds) setTimeout(() => { if (noticeLine.textContent === text) clearNotice(); }, seconds * 1000);
  }
  function clearNotice() {
    if (!noticeLine.textContent) return;
    noticeLine.textContent = '';
    layout();
  }
  const notKept = 'This browser keeps nothing for this page: the game plays, but its speed and ' +
                  'settings will not be kept.';

  // --- failures ------------------------------------------------------------------
  // What failed, in the player's words, over the page, with what can be done:
  // try again (reload), or the normal game when a replay could not be played.
  const endedBox = $('ended');
  const againButton = $('again');
  const normalButton = $('normal');
  let failed = null;  // what the page said when the game cannot run (or go on)
  const errors = [];  // everything that went wrong, for tests and the curious
  function fail(text, {retry = true, normalGame = false, detail = ''} = {}) {
    if (failed) return;
    failed = text;
    if (detail) errors.push(detail);
    running = false;
    $('loading').classList.add('done');
    $('replay-line').textContent = '';
    showPad();
    $('ended-text').textContent = text;
    againButton.textContent = 'Try again';
    againButton.hidden = !retry;
    normalButton.hidden = !normalGame;
    endedBox.classList.add('shown');
    (retry ? againButton : normalButton).focus();
  }
  function playNormalGame() { location.href = location.pathname; }
  normalButton.addEventListener('click', playNormalGame);
  // A promise nobody waited on (the compiled runtime's, after it gave up):
  // said in the page, not left in the console.
  window.addEventListener('unhandledrejection', (e) => {
    e.preventDefault();
    const why = String(e.reason && e.reason.message || e.reason);
    console.warn('vt3: ' + why);
    if (e.reason instanceof DownloadError) fail(downloadFailed(e.reason), {detail: why});
    else if (!started) fail('The game could not be started.\n' + why, {detail: why});
  });

  // --- the downloads -----------------------------------------------------------
  // Everything the page needs at the start, fetched at once; a feature that
  // needs more fetches it when it is opened.
  class DownloadError extends Error {}
  class ReplayError extends Error {}
  const lost = (name) => (e) => {
    throw new DownloadError(name + ': ' + (navigator.onLine === false ? 'the browser is offline' : e.message));
  };
  function download(name) {
    return fetch(name).then((r) => {
      if (!r.ok) throw new DownloadError(name + ': the server answered ' + r.status);
      return r;
    }, lost(name));
  }
  const dataPack = download('data.pak').then((r) => r.arrayBuffer().catch(lost('data.pak')));
  // The game's program: the game alone, the smaller download most visits
  // make, or for a replay or with practice on the game with its practice
  // aids and the replays.
  const program = new URLSearchParams(location.search).has('replay') ||
    settings.get('practice') === '1' ? 'vt3-full' : 'vt3';
  // The game's code, counted as it comes for the loading bar (and compiled
  // as it comes, see instantiateWasm).
  const gameCode = download(program + '.wasm').then((r) => {
    const bar = $('loading-bar');
    const total = r.headers.get('Content-Encoding') ? 0 : Number(r.headers.get('Content-Length')) || 0;
    if (!r.body || !total || !window.TransformStream) return r;
    bar.max = total;
    let got = 0;
    const counted = r.body.pipeThrough(new TransformStream({transform(chunk, into) {
      got += chunk.length;
      bar.value = Math.min(got, total);
      into.enqueue(chunk);
    }}));
    return new Response(counted, {headers: {'Content-Type': 'application/wasm'}});
  });
  // Failures are said where the files are used, below.
  dataPack.catch(() => {});
  gameCode.catch(() => {});
  // index.html?replay=FILE plays the replay FILE of this site (and with
  // &verify checks it: played in no time, then compared with its recording).
  const params = new URLSearchParams(location.search);
  // index.html#CODE plays the shared level of a level code first, or the
  // game on a pack's levels: link.js, fetched only then, reads it
  // (window.vt3Link).
  window.addEventListener('hashchange', () => location.reload());
  const sharedLevel = params.has('replay') || location.hash.length < 2 ? null : new Promise((ok, no) => {
    const s = document.createElement('script');
    s.src = 'link.js';
    s.onload = ok;
    s.onerror = () => no(new DownloadError('link.js'));
    document.head.append(s);
  }).then(() => window.vt3Link.read());
  const replay = params.has('replay') ? (() => {
    const url = new URL(params.get('replay'), location.href);
    const name = (url.pathname.split('/').pop() || 'replay').replace(/[^A-Za-z0-9._-]/g, '_');
    const bytes = url.origin !== location.origin
      ? Promise.reject(new ReplayError('The replay ' + url.href + ' is on another site; the page ' +
                                       'plays only replays of its own site.'))
      : fetch(url.href).then((r) => {
        if (r.status === 404) throw new ReplayError('The replay ' + name + ' was not found on this site.');
        if (!r.ok) throw new ReplayError('The replay ' + name + ' could not be downloaded: the server answered ' + r.status + '.');
        return r.arrayBuffer();
      }, () => { throw new ReplayError('The replay ' + name + ' could not be downloaded.'); });
    bytes.catch(() => {});  // said when the files are put in place
    return {name, verify: params.has('verify'), bytes};
  })() : null;
  let replayWatched = !!(replay && !replay.verify);  // until it ends
  const practice = !replay && settings.get('practice') === '1';
  // The speaker's files (its audio thread's script and the square wave),
  // fetched only when sound can first start: the first key, tap or click.
  const speakerFiles = ['speaker.js', 'wave.wasm'];
  let speakerFetch = null;
  function fetchSpeaker() {
    if (!speakerFetch) {
      speakerFetch = Promise.all(speakerFiles.map((name) => fetch(name).then((r) => r.ok ? r
        : Promise.reject(new Error(name + ': ' + r.status))))).then(([source, wave]) =>
        Promise.all([source.text(), wave.arrayBuffer()]));
    }
    return speakerFetch;
  }

  // --- the player's files ---------------------------------------------------------
  // The game's own writes (speed.dat) go to /user, which the browser keeps in
  // IndexedDB (in the layout earlier versions of the page used, so nothing is
  // lost). A tab writes only the files it changed since it last read or wrote
  // them, so two tabs do not undo each other; a database closed under the
  // page (site data cleared) is opened again.
  const userFiles = (() => {
    const dbName = '/user', storeName = 'FILE_DATA', folder = '/user/';
    let db = null;
    let usable = true;
    const known = new Map();  // name -> the bytes this tab last read or wrote
    function open() {
      if (db) return Promise.resolve(db);
      return new Promise((ok, no) => {
        const request = indexedDB.open(dbName, 21);
        request.onupgradeneeded = () => {
          const d = request.result;
          if (!d.objectStoreNames.contains(storeName)) {
            d.createObjectStore(storeName).createIndex('timestamp', 'timestamp', {unique: false});
          }
        };
        request.onsuccess = () => {
          const d = request.result;
          const forget = () => { if (db === d) db = null; };
          d.onclose = forget;
          d.onversionchange = () => { d.close(); forget(); };
          db = d;
          ok(d);
        };
        request.onerror = () => no(request.error);
        request.onblocked = () => no(new Error('the database is held by another tab'));
      });
    }
    const sameBytes = (a, b) => a && b && a.length === b.length && a.every((x, i) => x === b[i]);
    function writeAll(changed) {
      return open().then((d) => new Promise((ok, no) => {
        const t = d.transaction(storeName, 'readwrite');
        const store = t.objectStore(storeName);
        const now = new Date();
        store.put({timestamp: now, mode: 0o40777}, folder.slice(0, -1));
        for (const [name, bytes] of changed) store.put({timestamp: now, mode: 0o100666, contents: bytes}, folder + name);
        t.oncomplete = ok;
        t.onerror = t.onabort = () => no(t.error || new Error('the write was given up'));
      }));
    }
    return {
      get usable() { return usable; },
      // The kept files as [name, bytes]; `shipped` are the game's own files,
      // which a kept file of the same name hides.
      load(shipped) {
        for (const [name, bytes] of shipped) known.set(name, bytes);
        let opening;
        try {
          opening = open();
        } catch (e) {
          opening = Promise.reject(e);
        }
        return opening.then((d) => new Promise((ok, no) => {
          const files = [];
          const request = d.transaction(storeName).objectStore(storeName).openCursor();
          request.onsuccess = () => {
            const cursor = request.result;
            if (!cursor) { ok(files); return; }
            const key = String(cursor.key), value = cursor.value;
            if (key.startsWith(folder) && value && value.contents && !key.slice(folder.length).includes('/')) {
              const name = key.slice(folder.length), bytes = new Uint8Array(value.contents);
              known.set(name, bytes);
              files.push([name, bytes]);
            }
            cursor.continue();
          };
          request.onerror = () => no(request.error);
        })).catch((e) => {
          usable = false;
          console.warn('vt3: the browser keeps no files here: ' + e);
          notice(notKept, {once: 'kept'});
          return [];
        });
      },
      // Saves what changed in the FS folder; resolves when it is kept (or
      // cannot be).
      save(FS) {
        if (!usable) return Promise.resolve();
        const changed = [];
        for (const name of FS.readdir(folder)) {
          if (name === '.' || name === '..') continue;
          const path = folder + name;
          if (!FS.isFile(FS.stat(path).mode)) continue;
          const bytes = FS.readFile(path);
          if (!sameBytes(known.get(name), bytes)) changed.push([name, bytes]);
        }
        if (!changed.length) return Promise.resolve();
        // Once more on a new connection when the old one was closed under us.
        return writeAll(changed).catch(() => { db = null; return writeAll(changed); }).then(() => {
          for (const [name, bytes] of changed) known.set(name, bytes);
          ++saves;
        }, (e) => {
          console.warn('vt3: cannot save the files in the browser: ' + e);
          notice('This browser did not keep the game\'s files: the speed will not be kept.', {once: 'save'});
        });
      },
    };
  })();
  let saves = 0;  // how many saves wrote something

  // --- keys ---------------------------------------------------------------
  const keys = [];
  let wakeOnKey = null;  // wakes the game's wait for a key
  let restSince = null;  // the game has been polling for keys, drawing nothing, since
  let running = true;    // the program has not ended
  let started = false;   // the program has started

  function press(name) {
    if (!running) return;
    startAudio();
    keys.push(name);
    restSince = null;
    wakeForKey();
  }
  function wakeForKey() {
    if (!wakeOnKey) return;
    const wake = wakeOnKey;
    wakeOnKey = null;
    // Later, never inside this event: the game may run for a while.
    queueMicrotask(wake);
  }

  // A key that types no character, by the names the host knows. Tab is not
  // among them: it moves between the page's buttons.
  const named = {
    ArrowUp: 'up', ArrowDown: 'down', ArrowLeft: 'left', ArrowRight: 'right', Home: 'home',
    End: 'end', PageUp: 'pgup', PageDown: 'pgdn', Insert: 'ins', Delete: 'del', Escape: 'esc',
    Enter: 'enter', Backspace: 'backspace', F1: 'f1', F2: 'f2', F3: 'f3', F4: 'f4',
    F5: 'f5', F6: 'f6', F7: 'f7', F8: 'f8', F10: 'f10',
  };
  // The port's own keys, as on the desktop.
  const pageKeys = {F9: () => toggleMute(), AudioVolumeMute: () => toggleMute(),
                    F11: () => toggleFullscreen(), F12: () => screenshot()};

  window.addEventListener('keydown', (e) => {
    if (keysDialog.open || ask.open) return;  // a dialog takes the keys
    const own = pageKeys[e.key] || (e.key === 'Enter' && e.altKey ? pageKeys.F11 : null);
    if (own) {
      e.preventDefault();
      if (!e.repeat) own();
      return;
    }
    if (e.key === 'Tab') return;
    // A focused button takes Enter and Space itself.
    if (e.target instanceof HTMLButtonElement && (e.key === 'Enter' || e.key === ' ')) return;
    if (!running) {
      if ((e.key === 'Enter' || e.key === ' ') && !againButton.hidden) {
        e.preventDefault();
        restart();
      }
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

  // In play a touch acts as the action it stands for: a swipe up is the key
  // the player's key settings bind to "up" (the game takes an action's old
  // key for nothing once another key has it). Off the board keys are the
  // game's own.
  const touchActions = {up: 'up', down: 'down', left: 'left', right: 'right', esc: 'back',
                        r: 'restart', u: 'undo', h: 'hint'};
  function pressTouch(name) {
    const action = touchActions[name];
    const bound = action && captionLine.textContent && !replay &&
      new RegExp('^\\s*' + action + '\\s*=(.*)$', 'm').exec(keyText);
    const keysOf = bound ? bound[1].trim().split(/\s+/).filter(Boolean) : [];
    press(keysOf.length && !keysOf.includes(name) ? keysOf[0] : name);
  }

  // --- touch: a swipe anywhere but on a button is an arrow, a tap is Enter ------
  let touchStart = null;
  const touchTip = 'Swipe to roll the ball, tap to go on; the buttons are the game\'s keys.';
  function useTouch() {
    if (root.classList.contains('touch')) return;
    root.classList.add('touch');
    showPad();
    layout();
    if (!settings.get('touch-tip')) {
      settings.set('touch-tip', '1');
      notice(touchTip, {seconds: 12});
    }
  }
  const onControl = (e) => e.target instanceof Element && e.target.closest('button, #ended, input, dialog');
  document.addEventListener('touchstart', (e) => {
    useTouch();
    if (onControl(e)) return;
    e.preventDefault();
    const t = e.changedTouches[0];
    touchStart = {x: t.clientX, y: t.clientY};
  }, {passive: false});
  // No scrolling, no pull to refresh, no zoom from a swipe.
  document.addEventListener('touchmove', (e) => { if (!onControl(e)) e.preventDefault(); }, {passive: false});
  document.addEventListener('touchend', (e) => {
    if (!touchStart) return;
    e.preventDefault();
    const t = e.changedTouches[0];
    const dx = t.clientX - touchStart.x, dy = t.clientY - touchStart.y;
    touchStart = null;
    if (noticeLine.textContent === touchTip) clearNotice();
    const reach = Math.max(16, Math.min(innerWidth, innerHeight) / 20);
    if (Math.abs(dx) < reach && Math.abs(dy) < reach) {
      if (typingNow) showKeyboard();
      press('enter');
    } else if (Math.abs(dx) > Math.abs(dy)) {
      pressTouch(dx > 0 ? 'right' : 'left');
    } else {
      pressTouch(dy > 0 ? 'down' : 'up');
    }
  }, {passive: false});
  document.addEventListener('touchcancel', () => { touchStart = null; });

  // The on-screen keys: a menu's letters where the screen shows them (the
  // web host says which), the help viewer's arrows (held, they repeat) and
  // pages on the text screen, Esc everywhere. The title's L is the game's
  // secret and has no button.
  const pad = $('pad');
  const padKeys = {
    menu: [['S', 's', 'Start the game'], ['P', 'p', 'Password'], ['I', 'i', 'Instructions'],
           ['Q', 'q', 'Quit'], ['Esc', 'esc', 'Esc']],
    text: [['↑', 'up', 'Up', 'repeat'], ['↓', 'down', 'Down', 'repeat'],
           ['⇞', 'up', 'Page up', 'page'], ['⇟', 'down', 'Page down', 'page'], ['Esc', 'esc', 'Esc']],
    play: [['Esc', 'esc', 'Esc']],
    none: [],
    replay: [['⏯', ' ', 'Pause or go on'], ['−', '-', 'Slower'], ['+', '+', 'Faster'],
             ['Esc', 'esc', 'Esc: stop the replay']],
  };
  // With practice on: the aids in play, the level select on the title.
  const practiceKeys = {
    menu: [['G', 'g', 'Go to a level']],
    play: [['↺', 'r', 'Restart the level'], ['↶', 'u', 'Undo the last roll'], ['?', 'h', 'Hint']],
  };
  const helpPage = 21;  // lines: the help viewer shows 22 at a time
  let padShown = null;
  let offered = '';     // the letters the screen offers as a menu's keys
  let burst = null;     // a page of one key, handed over one at a time
  function showPad() {
    // No keys act before the game shows, after it ended, or in a verify.
    const which = !frames || failed || !running || (replay && replay.verify) ? 'none'
      : replayWatched ? 'replay' : textMode ? 'text'
      : !typingNow && offered ? 'menu' : 'play';
    pad.classList.toggle('shown', root.classList.contains('touch'));
    // The aids act in play only: while a level is on screen (its caption).
    const aids = (practice && (which !== 'play' || captionLine.textContent) && practiceKeys[which]) || [];
    if (padShown === which + offered + aids.length) return;
    padShown = which + offered + aids.length;
    // A menu's letters where the screen shows them ("[S]tart"), Esc always.
    const shown = padKeys[which].filter(([label]) => which !== 'menu' || label.length > 1 ||
                                                     offered.includes(label)).concat(aids);
    pad.replaceChildren(...shown.map(([label, name, spoken, how]) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = label;
      b.dataset.key = name;
      b.setAttribute('aria-label', spoken);
      b.tabIndex = -1;  // the keyboard has these keys itself
      b.addEventListener('pointerdown', (e) => {
        e.preventDefault();
        if (how === 'page') {
          burst = {name, left: helpPage};
          feedBurst();
        } else {
          burst = null;
          pressTouch(name);
          if (how === 'repeat') hold(b, name);
        }
      });
      return b;
    }));
    layout();
  }
  // A held button repeats as a held key does: after a while, steadily, never
  // faster than the game takes them.
  function hold(button, name) {
    button.classList.add('held');
    let timer = setTimeout(function again() {
      if (!keys.length) press(name);
      timer = setTimeout(again, 60);
    }, 400);
    const release = () => {
      clearTimeout(timer);
      button.classList.remove('held');
      for (const t of ['pointerup', 'pointercancel', 'pointerleave']) button.removeEventListener(t, release);
    };
    for (const t of ['pointerup', 'pointercancel', 'pointerleave']) button.addEventListener(t, release);
  }
  function feedBurst() {
    if (!burst || keys.length) return;
    press(burst.name);
    if (--burst.left <= 0) burst = null;
  }

  // A button of the page's own beside mute and fullscreen (an option of the
  // page turned on and off): {id, label, title, pressed, onClick}.
  function addControl({id, label, title, pressed, onClick}) {
    const b = document.createElement('button');
    b.type = 'button';
    b.id = id;
    b.textContent = label;
    b.title = title;
    b.setAttribute('aria-label', title);
    if (pressed !== undefined) b.setAttribute('aria-pressed', String(!!pressed));
    b.addEventListener('click', (e) => {
      onClick(e);
      canvas.focus({preventScroll: true});  // Enter and Space are the game's again
    });
    $('controls').append(b);
    layout();
    return b;
  }

  // --- the picture ----------------------------------------------------------
  // The PC's picture at its own size; the canvas shows it scaled by whole
  // pixels, and CSS stretches that smoothly to 4:3 in the largest box that
  // fits the stage. The host works both sizes out from the stage's room (fit).
  const picture = document.createElement('canvas');
  const pictureContext = picture.getContext('2d', {alpha: false});
  const firstFrameAt = {};  // page time of the first frame of each screen width
  let image = null, frames = 0, framePending = false, typingNow = false, textMode = true;

  // The controls go beside the picture when the window is wide and low (a
  // phone held sideways), below it otherwise.
  const sideBar = 120;  // CSS px the controls need beside the picture at least
  function arrange() {
    const wide = innerWidth > innerHeight * 4 / 3 + sideBar;
    const side = wide && (root.classList.contains('touch') || innerHeight < 360);
    root.classList.toggle('side', side);
    if (!side) {
      stage.style.width = '';
      return;
    }
    // The picture takes the whole height, the controls what is left.
    const body = document.body, style = getComputedStyle(body);
    const width = body.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const height = body.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    stage.style.width = Math.floor(Math.min(width - sideBar, height * 4 / 3)) + 'px';
  }
  // The room for the picture in device pixels: the stage's.
  function room() {
    const ratio = window.devicePixelRatio || 1;
    return [Math.max(4, Math.floor(stage.clientWidth * ratio)), Math.max(3, Math.floor(stage.clientHeight * ratio))];
  }
  let roomChanged = true;
  // The room changed: the host fits the picture again when it next runs,
  // which is at once if it sleeps.
  function layout() {
    arrange();
    roomChanged = true;
    if (wakeSleep) queueMicrotask(wakeSleep);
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
    if (!frames) {
      $('loading').classList.add('done');
      showReplay();
      keepForOffline();
    }
    ++frames;
    if (!(width in firstFrameAt)) firstFrameAt[width] = performance.now();
    restSince = null;
    textMode = text;
    if (lineTyping !== typingNow) {
      typingNow = lineTyping;
      if (typingNow && root.classList.contains('touch')) showKeyboard();
      if (!typingNow && document.activeElement === typing) typing.blur();
    }
    showPad();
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
  document.addEventListener('fullscreenchange', () => {
    $('full').setAttribute('aria-pressed', String(!!document.fullscreenElement));
    layout();
  });

  // --- fullscreen and the picture as a file --------------------------------------
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (root.requestFullscreen) root.requestFullscreen().catch(() => {});
  }
  $('full').addEventListener('click', () => {
    toggleFullscreen();
    canvas.focus({preventScroll: true});  // Enter and Space are the game's, not the button's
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
  let muted = settings.get('muted') === '1';
  const muteButton = $('mute');
  function showMute() { muteButton.setAttribute('aria-pressed', String(muted)); }
  showMute();
  function toggleMute() {
    muted = !muted;
    settings.set('muted', muted ? '1' : '0');
    showMute();
  }
  muteButton.addEventListener('click', () => {
    toggleMute();
    canvas.focus({preventScroll: true});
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
    const invite = replayLine.querySelector('button');
    if (invite) invite.remove();
    fetchSpeaker().then(([source, wave]) => {
      const url = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
      return ctx.audioWorklet.addModule(url).then(() => {
        const node = new AudioWorkletNode(ctx, 'vt3-speaker', {
          numberOfInputs: 0, outputChannelCount: [1],
          processorOptions: {wave, amplitude: volume * 32767},
        });
        node.connect(ctx.destination);
        audio.node = node;
      });
    }).catch((e) => {
      console.warn('vt3: no sound: ' + e);
      notice('The game\'s sound could not be loaded: it plays without sound.', {once: 'sound'});
    });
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

  // --- replays: which one is watched, and how it goes ------------------------------
  // The replay's host tells the page ("paused", "at 2x", "ended", "parted
  // from its recording: ..."); the line beside the picture says it, and
  // invites the click that lets the browser sound.
  const replayLine = $('replay-line');
  let replayHow = 'playing';
  function replayTold(how) {
    replayHow = how;
    showReplay();
  }
  function showReplay() {
    if (!replay || replay.verify || failed) return;
    const name = 'Replay ' + replay.name;
    let text;
    if (replayHow.startsWith('paused')) text = name + ': ' + replayHow + '. Space goes on, Esc stops.';
    else if (replayHow === 'ended') text = name + ': played to its end, as recorded. A key goes on.';
    else if (replayHow.startsWith('parted')) text = name + ' ' + replayHow + '.';
    else if (replayHow.startsWith('at ')) text = name + ': playing ' + replayHow + '. Space pauses, Esc stops.';
    else text = name + ': playing. Space pauses, + and − change the pace, Esc stops.';
    replayLine.textContent = text;
    if (!audio && replayWatched) {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = '♪ Sound';
      b.setAttribute('aria-label', 'Play the replay with sound');
      b.addEventListener('click', () => { startAudio(); canvas.focus({preventScroll: true}); });
      replayLine.append(b);
    }
    layout();
  }

  // --- the end, and starting again ----------------------------------------
  let restartWake = null;
  let inGame = false;  // a level was reached since the title
  let lastEnd = null;
  function ended(status, message) {
    running = inGame = false;
    keys.length = 0;
    burst = null;
    replayWatched = false;
    lastEnd = {status, message: message || ''};
    showPad();
    $('ended-text').textContent = message ||
      (status === 0 ? 'The game has ended.' : 'The game stopped with an error.');
    againButton.textContent = 'Start again';
    againButton.hidden = false;
    $('edit-level').hidden = true;
    if (window.vt3Link) window.vt3Link.ended(againButton);
    endedBox.classList.add('shown');
    againButton.focus();
  }
  function restart() {
    // The game cannot go on (it never started, or its runtime gave up): the
    // page starts afresh.
    if (failed) { location.reload(); return; }
    if (running) return;
    running = true;
    endedBox.classList.remove('shown');
    replayLine.textContent = '';
    caption('');
    canvas.focus();
    if (restartWake) {
      const wake = restartWake;
      restartWake = null;
      queueMicrotask(wake);
    }
  }
  againButton.addEventListener('click', restart);

  // --- the caption under the screen: the level being played and its password
  const captionLine = $('caption');
  function caption(text) {
    if (captionLine.textContent === text) return;
    captionLine.textContent = text;
    if (text) inGame = true;  // a level reached: a game to lose
    document.title = text ? 'Vask Trolmy 3 - ' + text : 'Vask Trolmy 3';
    showPad();
  }

  // --- the page hidden: what a closed window saves -----------------------------------
  // A hidden page may be closed or thrown away without another word; the
  // game saves then what the desktop saves when its window closes.
  let hidden = false;  // the page was hidden since the game last asked
  function pageHidden() {
    if (document.visibilityState !== 'hidden' && !hiddenByTest) return;
    hidden = true;
    if (wakeSleep) queueMicrotask(wakeSleep);
  }
  let hiddenByTest = false;
  document.addEventListener('visibilitychange', pageHidden);
  window.addEventListener('pagehide', () => { hidden = true; if (wakeSleep) queueMicrotask(wakeSleep); });

  // --- what the compiled host calls ---------------------------------------
  let sleeps = 0;  // how often the game went to sleep: each ends in a wake-up
  let wakeSleep = null;  // ends the game's sleep early, whatever it waits for
  const host = {
    sleep(ms, onKey, wakeUp) {
      ++sleeps;
      if (onKey) feedBurst();
      if ((onKey && keys.length) || hidden) { wakeUp(); return; }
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
    takeHidden() {
      const was = hidden;
      hidden = false;
      return was;
    },
    room,
    roomChanged: () => roomChanged,
    fit,
    frame,
    audioFrame,
    audioRate() { return audio ? audio.ctx.sampleRate : 48000; },
    sound,
    saveFiles(done) { userFiles.save(window.Module.FS).then(done, done); },
    ended,
    caption,
    replay: replayTold,
    offers(letters) {
      offered = letters.toUpperCase();
      if (offered.includes('S')) inGame = false;  // the title: no game to lose
      showPad();
    },
    onRestart(wakeUp) { restartWake = wakeUp; },
    say: (line) => say(line),
    contrast: () => highContrast,
    takeKeySettings: () => takeKeySettings(),
  };

  // For tests and the curious: what the page knows of the game.
  window.vt3 = {
    get frames() { return frames; },
    get sleeps() { return sleeps; },
    get saves() { return saves; },
    // When the first picture of the graphics screen (320) or the text screen (640) came.
    firstFrameAt: (width) => firstFrameAt[width],
    get running() { return running; },
    get started() { return started; },
    // How the program last ended: its exit status and what the page said.
    get lastEnd() { return lastEnd; },
    // What the page said when the game could not run, or null.
    get failed() { return failed; },
    get textMode() { return textMode; },
    get muted() { return muted; },
    get sound() { return !!audio; },
    get settingsKept() { return settings.kept && userFiles.usable; },
    tones,
    errors,
    audioRate: () => host.audioRate(),
    // How long the game has been waiting for a key, drawing and sounding nothing.
    restingFor() {
      const t = performance.now();
      return restSince === null || t < soundEnd ? 0 : t - Math.max(restSince, soundEnd);
    },
    press,
    restart,
    // As if the page were hidden (a headless browser is never hidden).
    hide() { hiddenByTest = true; pageHidden(); hiddenByTest = false; },
    picture: () => image && {width: image.width, height: image.height, data: Array.from(image.data)},
    scale: () => ({x: canvas.width / picture.width, y: canvas.height / picture.height}),
  };

  // --- the files, the module, and the start ---------------------------------------
  // C:\VT3 is the shipped data at /data, under the player's own files at
  // /user (userFiles above).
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
  const downloadFailed = (e) => 'The game could not be downloaded (' + e.message + ').\n' +
    'Check the connection, then try again.';

  if (!settings.kept) notice(notKept, {once: 'kept'});
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('This browser cannot run the game: it has no WebAssembly, or it is turned off.\n' +
         'A current Chromium, Firefox or Safari runs it.', {retry: false});
    return;
  }
  if (replay) caption((replay.verify ? 'checking the replay ' : 'the replay ') + replay.name);

  // --- practice: the game's aids (restart, undo, hint, level select), off
  // unless turned on; a change starts the game again, since the game reads
  // it at its start, after asking when a game is being played. A replay has
  // practice or not of its own.
  const ask = $('ask');
  if (replay) $('help').hidden = true;  // the game's keys do nothing in a replay
  // Practice plays on the game's full program: fetched before the page
  // starts again with it (and so kept for offline play), so that a browser
  // that cannot fetch it keeps the game it has and says why.
  function togglePractice() {
    const fetched = practice ? Promise.resolve() : Promise.all(['vt3-full.js', 'vt3-full.wasm'].map(
      (name) => download(name).then((r) => r.arrayBuffer().catch(lost(name)))));
    fetched.then(() => {
      settings.set('practice', practice ? '0' : '1');
      location.reload();
    }, (e) => {
      notice('Practice cannot be turned on now: the part of the game it needs did not download (' +
             e.message + ').', {once: 'practice ' + e.message, seconds: 10});
      canvas.focus({preventScroll: true});
    });
  }
  if (!replay) addControl({
    id: 'practice', label: '↶', pressed: practice,
    title: 'Practice: R restarts, U undoes, H hints, G on the title picks a level (starts again)',
    onClick() {
      if (!inGame) return togglePractice();
      ask.returnValue = '';
      ask.showModal();
    },
  });
  ask.addEventListener('close', () => {
    if (ask.returnValue === 'yes') togglePractice();
    else canvas.focus({preventScroll: true});
  });
  if (practice) {
    $('help').insertAdjacentHTML('beforeend',
      ' · <kbd>R</kbd> restart · <kbd>U</kbd> undo · <kbd>H</kbd> hint · <kbd>G</kbd> go to a level');
  }

  // --- for every player: the game in words, high contrast, keys of one's own ----
  // The game tells itself in words (every screen, and in play where the ball
  // rests and what is next to it) into a live region that screen readers
  // read out; the inspector's keys ask about the board.
  const words = $('said');
  function say(line) {
    const p = document.createElement('p');
    p.textContent = line;
    words.append(p);
    while (words.childElementCount > 40) words.firstElementChild.remove();
  }
  // High contrast changes only what the page shows, never the game.
  let highContrast = settings.get('contrast') === 'high';
  const contrastButton = addControl({
    id: 'contrast', label: '◐', pressed: highContrast,
    title: 'High contrast: black floor, plain walls, the ball, goals, portals and funnels in strong colours',
    onClick() {
      highContrast = !highContrast;
      settings.set('contrast', highContrast ? 'high' : 'normal');
      contrastButton.setAttribute('aria-pressed', String(highContrast));
      layout();  // shown again at once
    },
  });
  // The keys: the text of a settings file, kept in the page's storage; the
  // game takes it when it next takes keys.
  const keyActions = [
    ['up', 'Roll up', 'up'], ['down', 'Roll down', 'down'], ['left', 'Roll left', 'left'],
    ['right', 'Roll right', 'right'], ['back', 'Back: give up a level, leave a screen', 'esc'],
    ['cursor-up', 'Inspector: cursor up', 'i'], ['cursor-down', 'Inspector: cursor down', 'k'],
    ['cursor-left', 'Inspector: cursor left', 'j'], ['cursor-right', 'Inspector: cursor right', 'l'],
    ['read-row', 'Inspector: read the row', 'o'], ['read-column', 'Inspector: read the column', 'c'],
    ['ball', 'Inspector: the ball', 'b'], ['status', 'Inspector: level and lives', 's'],
    ['inspector-help', 'Inspector: name these keys', '?'],
    ['restart', 'Practice: restart the level', 'r'], ['undo', 'Practice: undo a roll', 'u backspace'],
    ['hint', 'Practice: a hint', 'h'],
  ];
  const keyNamesKnown = new Set(['up', 'down', 'left', 'right', 'home', 'end', 'pgup', 'pgdn', 'ins',
    'del', 'f1', 'f2', 'f3', 'f4', 'f5', 'f6', 'f7', 'f8', 'f9', 'f10', 'esc', 'enter', 'backspace',
    'tab', 'space']);
  let keyText = settings.get('keys', '');
  let keysPending = keyText !== '';
  function takeKeySettings() {
    if (!keysPending) return null;
    keysPending = false;
    return keyText;
  }
  const keysDialog = $('keys-dialog');
  const keysForm = $('keys-form');
  const keysProblem = $('keys-problem');
  for (const [action, label] of keyActions) {
    const row = document.createElement('p');
    row.innerHTML = '<label></label><input type="text" autocomplete="off" autocapitalize="off" spellcheck="false">';
    row.firstChild.textContent = label;
    row.firstChild.htmlFor = 'key-' + action;
    row.lastChild.id = 'key-' + action;
    keysForm.insertBefore(row, $('keys-buttons'));
  }
  // The keys of each action in the fields, from a settings text.
  function showKeys(text) {
    const bound = {};
    for (const [action, , key] of keyActions) bound[action] = key;
    for (const line of text.split('\n')) {
      const m = /^\s*([a-z-]+)\s*=(.*)$/.exec(line);
      if (m && m[1] in bound) bound[m[1]] = m[2].trim();
    }
    for (const [action] of keyActions) $('key-' + action).value = bound[action];
  }
  function saveKeys(text) {
    keyText = text;
    keysPending = true;
    settings.set('keys', text);
  }
  $('keys-save').addEventListener('click', (e) => {
    e.preventDefault();
    const seen = new Map();
    let text = '';
    for (const [action, label] of keyActions) {
      const names = $('key-' + action).value.trim().split(/\s+/).filter(Boolean);
      for (const name of names) {
        const problem = !(keyNamesKnown.has(name) || (name.length === 1 && name > ' ' && name <= '~'))
          ? `“${name}” is no key: one character, or up, down, left, right, home, end, pgup, pgdn, ` +
            'ins, del, f1 to f10, esc, enter, backspace, tab, space'
          : seen.has(name) ? `“${name}” is bound to “${seen.get(name)}” already` : '';
        if (problem) {
          keysProblem.textContent = label + ': ' + problem + '.';
          $('key-' + action).focus();
          return;
        }
        seen.set(name, label);
      }
      text += action + ' = ' + names.join(' ') + '\n';
    }
    keysProblem.textContent = '';
    saveKeys(text);
    keysDialog.close();
  });
  $('keys-original').addEventListener('click', (e) => {
    e.preventDefault();
    keysProblem.textContent = '';
    saveKeys('');
    showKeys('');
    keysDialog.close();
  });
  $('keys-cancel').addEventListener('click', (e) => {
    e.preventDefault();
    keysDialog.close();
  });
  keysDialog.addEventListener('close', () => canvas.focus({preventScroll: true}));
  addControl({
    id: 'keys', label: '⌨',
    title: 'Keys: choose the keys of the game and of the inspector',
    onClick() {
      showKeys(keyText);
      keysProblem.textContent = '';
      keysDialog.showModal();
      $('key-up').focus();
    },
  });

  window.Module = {
    canvas,
    vt3: host,
    print: (text) => {
      if (window.vt3Link) window.vt3Link.said(text);
      console.log(text);
    },
    printErr: (text) => { errors.push(text); console.warn(text); },
    onAbort: (what) => {
      errors.push(String(what));
      if (failed) return;
      if (!started) fail('The game could not be started.\n' + what);
      else fail('The game stopped unexpectedly (' + what + ').');
    },
    arguments: replay ? ['--replay', '/replays/' + replay.name].concat(replay.verify ? ['--verify'] : [])
      : practice ? ['--practice'] : [],
    // The game's code, compiled as it downloads.
    instantiateWasm(imports, ready) {
      gameCode.then((r) => (WebAssembly.instantiateStreaming
        ? WebAssembly.instantiateStreaming(r, imports)
        : r.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports)))).then(({instance}) => {
        started = true;
        ready(instance);
      }, (e) => {
        if (e instanceof WebAssembly.CompileError || e instanceof WebAssembly.LinkError) {
          fail('The game could not be started in this browser.\n' + e, {detail: String(e)});
        } else {
          fail(downloadFailed(e instanceof DownloadError ? e : new Error(program + '.wasm: the download broke off')),
               {detail: String(e)});
        }
      });
      return {};
    },
    preRun: [() => {
      const M = window.Module;
      M.addRunDependency('vt3-files');
      Promise.all([dataPack, replay && replay.bytes, sharedLevel]).then(([buffer, replayBytes, level]) => {
        const shipped = unpack(buffer);
        M.FS.mkdir('/data');
        for (const [name, bytes] of shipped) M.FS.writeFile('/data/' + name, bytes);
        if (level && level.why) {
          fail('This level link cannot be played: ' + level.why, {retry: false, normalGame: true});
          return;
        }
        if (level && level.pack) {
          M.FS.mkdir('/pack');
          level.pack.forEach((file, i) => M.FS.writeFile('/pack/' + (i + 1) + '.lev', file));
          M.arguments.push('--level-pack', '/pack', level.title);
        } else if (level) {
          M.FS.mkdir('/level');
          M.FS.writeFile('/level/1.lev', level.file);
          M.arguments.push('--level-file', '/level/1.lev', String(level.theme), level.title);
        }
        if (replay) {
          M.FS.mkdir('/replays');
          M.FS.writeFile('/replays/' + replay.name, new Uint8Array(replayBytes));
        }
        M.FS.mkdir('/user');
        return userFiles.load(shipped).then((kept) => {
          for (const [name, bytes] of kept) M.FS.writeFile('/user/' + name, bytes);
          M.removeRunDependency('vt3-files');
        });
      }).catch((e) => {
        if (e instanceof ReplayError) fail(e.message, {retry: false, normalGame: true, detail: e.message});
        else if (e instanceof DownloadError) fail(downloadFailed(e), {detail: e.message});
        else fail('The game could not be started.\n' + e, {detail: String(e)});
      });
    }],
  };

  const code = document.createElement('script');
  code.src = program + '.js';
  code.async = true;
  code.onerror = () => fail(downloadFailed(new Error(program + '.js')));
  document.body.append(code);

  if (window.matchMedia('(pointer: coarse)').matches) useTouch();  // a phone or a tablet
  arrange();
  showPad();

  // Offline after one visit: the service worker keeps the page's files. It
  // is registered once the game runs, so that it never slows the start.
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('vt3: not kept for offline play: ' + e));
    // The worker takes over this first visit once it runs, and keeps the
    // speaker's files as they are fetched; files fetched before it took
    // over are asked for again, so that it has them (from the browser's
    // cache, most often).
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (speakerFetch) for (const name of speakerFiles) fetch(name).catch(() => {});
    }, {once: true});
  }
})();
