// The level editor: a board drawn with the game's own pictures, painted by
// mouse, touch or keys, checked after every edit by the level tool itself
// (compiled to its own module, vt3-editor.js and .wasm), played in the
// page's own game, and shared as a link whose '#' holds the level's code.
'use strict';
(function () {
  const $ = (id) => document.getElementById(id);
  const board = $('board');
  const context = board.getContext('2d', {alpha: false});
  const columns = 30, rows = 19, cellCount = columns * rows;
  // The 13 cell kinds by their codes in a level file.
  const kinds = [
    ['0', 'empty'], ['1', 'wall'], ['2', 'ball start'], ['3', 'goal open at the top'],
    ['4', 'hidden trap'], ['5', 'goal open at the bottom'], ['6', 'goal open at the left'],
    ['7', 'goal open at the right'], ['8', 'portal'], ['9', 'funnel up'], ['a', 'funnel down'],
    ['b', 'funnel left'], ['c', 'funnel right'],
  ];
  const short = {'0': 'empty', '1': 'wall', '2': 'ball', '3': 'goal ↑', '4': 'trap',
    '5': 'goal ↓', '6': 'goal ←', '7': 'goal →', '8': 'portal', '9': 'funnel ↑',
    'a': 'funnel ↓', 'b': 'funnel ←', 'c': 'funnel →'};
  // The frame every shipped level is drawn in: a new level starts from it.
  const frame = () => {
    const c = [];
    for (let r = 0; r < rows; ++r) {
      for (let x = 0; x < columns; ++x) {
        let wall = r === rows - 1 || x === 0 || x === columns - 1;
        if (r === 0) wall = x < 15;
        if (r === 1) wall = x === 0 || x >= 14;
        c.push(wall ? '1' : '0');
      }
    }
    return c;
  };

  let cells = frame();
  let theme = 1;
  let kind = '1';
  let cursor = {x: 2, y: 2};
  let undoStack = [], redoStack = [];
  let check = null;       // the level tool's last verdict
  let picture = null;     // the game's drawing of the board
  let tool = null;        // the compiled level tool
  const note = (text) => { $('note').textContent = text; };

  // --- the level tool ---------------------------------------------------------
  const fetched = (name, kind) => fetch(name).then((r) => {
    if (!r.ok) throw new Error(name + ': ' + r.status);
    return r[kind]();
  });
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
  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = src;
      s.onload = resolve;
      s.onerror = () => reject(new Error('cannot load ' + src));
      document.head.appendChild(s);
    });
  }
  const api = {
    check: (c) => JSON.parse(tool.UTF8ToString(tool.ccall('vt3e_check', 'number', ['string'], [c]))),
    render(c, t) {
      const at = tool.ccall('vt3e_render', 'number', ['string', 'number'], [c, t]);
      return at ? new ImageData(new Uint8ClampedArray(tool.HEAPU8.slice(at, at + 320 * 200 * 4)),
        320, 200) : null;
    },
    encode: (c, t, title) => tool.ccall('vt3e_encode', 'string', ['string', 'number', 'string'],
      [c, t, title]),
    encodePack: (c, titles, title) => tool.ccall('vt3e_encode_pack', 'string',
      ['string', 'string', 'string'], [c, titles, title]),
    decode: (code) => JSON.parse(tool.ccall('vt3e_decode', 'string', ['string'], [code])),
    fileText: (c) => tool.ccall('vt3e_file_text', 'string', ['string'], [c]),
    readFile(bytes) {
      tool.FS.writeFile('/tmp/opened.lev', bytes);
      return JSON.parse(tool.ccall('vt3e_read_file', 'string', ['string'], ['/tmp/opened.lev']));
    },
  };
  window.vt3Editor = {api: () => api, get check() { return check; }, get cells() { return cells.join(''); },
    get ready() { return tool !== null; }, setCells, paint, get undoDepth() { return undoStack.length; }};

  // --- drawing ----------------------------------------------------------------
  let scale = 1;  // the board's pixels for one of the game's, in the canvas
  function fit() {
    // The board as large as the window lets it be, beside the tools where
    // the window is wider than tall and there is room (a phone held
    // sideways too), above them otherwise. The canvas has one pixel for
    // each of the screen's, and the game's pixels are a whole number of
    // them: crisp on a phone too, where a CSS pixel is several.
    const ratio = window.devicePixelRatio || 1;
    const side = Math.min(360, Math.max(260, window.innerWidth * 0.4));
    const top = document.querySelector('header').offsetHeight + 24;
    const beside = window.innerWidth > window.innerHeight && window.innerWidth - side - 28 >= 240;
    const across = beside ? window.innerWidth - side - 28 : window.innerWidth - 16;
    const down = beside ? window.innerHeight - top : Infinity;
    const whole = Math.floor(Math.min(across / 320, down / 240) * ratio);
    scale = Math.max(1, Math.min(4 * Math.ceil(ratio), whole));
    document.body.classList.toggle('beside', beside);
    board.width = 320 * scale;
    board.height = 200 * scale;
    // The game's picture is shown at 4:3, as the monitor showed it.
    board.style.width = 320 * scale / ratio + 'px';
    board.style.height = 240 * scale / ratio + 'px';
    draw();
  }
  const shown = document.createElement('canvas');
  shown.width = 320;
  shown.height = 200;
  function draw() {
    context.imageSmoothingEnabled = false;
    context.fillStyle = '#000';
    context.fillRect(0, 0, board.width, board.height);
    if (picture) {
      shown.getContext('2d').putImageData(picture, 0, 0);
      context.drawImage(shown, 0, 0, board.width, board.height);
    }
    const s = 10 * scale;
    // The hidden trap, drawn as empty by the game, gets a mark of its own
    // here, for the author only.
    context.lineWidth = Math.max(1, scale);
    context.strokeStyle = '#f0f';
    for (let i = 0; i < cellCount; ++i) {
      if (cells[i] !== '4') continue;
      const x = (i % columns) * s, y = Math.floor(i / columns) * s;
      context.setLineDash([scale * 2, scale * 2]);
      context.strokeRect(x + scale, y + scale, s - 2 * scale, s - 2 * scale);
      context.setLineDash([]);
      context.beginPath();
      context.moveTo(x + 3 * scale, y + 3 * scale);
      context.lineTo(x + s - 3 * scale, y + s - 3 * scale);
      context.moveTo(x + s - 3 * scale, y + 3 * scale);
      context.lineTo(x + 3 * scale, y + s - 3 * scale);
      context.stroke();
    }
    if (check && $('show-dead').checked && check.deadEnds) {
      context.fillStyle = 'rgba(255, 60, 60, .45)';
      for (const [x, y] of check.deadEnds) context.fillRect(x * s, y * s, s, s);
    }
    if (check && $('show-path').checked && check.path) {
      const colours = ['#ff0', '#0ff', '#f80', '#8f8'];
      check.path.forEach((pieces, move) => {
        context.strokeStyle = colours[move % colours.length];
        context.lineWidth = Math.max(2, scale);
        for (const piece of pieces) {
          context.beginPath();
          piece.forEach(([x, y], i) => {
            const px = x * s + s / 2, py = y * s + s / 2;
            if (i === 0) context.moveTo(px, py); else context.lineTo(px, py);
          });
          context.stroke();
        }
        const last = pieces[pieces.length - 1], [ex, ey] = last[last.length - 1];
        context.fillStyle = colours[move % colours.length];
        context.font = `bold ${Math.max(8, 4 * scale)}px sans-serif`;
        context.fillText(String(move + 1), ex * s + 1, ey * s + s - 1);
      });
    }
    if (document.activeElement === board) {
      context.strokeStyle = '#ff0';
      context.lineWidth = Math.max(1, scale);
      context.strokeRect(cursor.x * s + .5, cursor.y * s + .5, s - 1, s - 1);
    }
  }

  // --- the verdict --------------------------------------------------------------
  function levelCode() {
    return api.encode(cells.join(''), theme, $('title').value);
  }
  function linkOf(code) {
    return new URL('index.html', location.href).href + '#' + code;
  }
  function update() {
    if (!tool) return;
    const text = cells.join('');
    check = api.check(text);
    picture = api.render(text, theme);
    const head = $('verdict-head');
    head.textContent = check.ok ? 'OK: solvable' : (check.problems.length === 1 ? 'One problem' :
      check.problems.length + ' problems');
    head.className = check.ok ? 'ok' : 'bad';
    const figures = [];
    if (check.moves) {
      const n = check.moves.length;
      figures.push('shortest solution ' + n + (n === 1 ? ' move' : ' moves'));
    }
    if (check.dead !== undefined) {
      figures.push('dead ' + check.dead, 'losing ' + check.losing, 'presses ' + check.presses);
    }
    $('figures').textContent = figures.join(' · ');
    const list = $('problems');
    list.textContent = '';
    for (const p of check.problems) {
      const li = document.createElement('li');
      li.textContent = p;
      list.appendChild(li);
    }
    // A link only for a level the tool proves solvable.
    const code = levelCode();
    const linkable = check.ok && !code.startsWith('!');
    $('link').value = linkable ? linkOf(code) : '';
    $('copy').disabled = !linkable;
    $('share').disabled = !linkable;
    $('undo').disabled = undoStack.length === 0;
    $('redo').disabled = redoStack.length === 0;
    draw();
    keep();
    showPack();
  }

  // --- edits and their history -----------------------------------------------------
  const state = () => ({cells: cells.join(''), theme});
  function remember() {
    undoStack.push(state());
    if (undoStack.length > 1000) undoStack.shift();
    redoStack = [];
  }
  function restore(s) {
    cells = s.cells.split('');
    theme = s.theme;
    $('theme').value = String(theme);
  }
  function undo() {
    if (!undoStack.length) return;
    redoStack.push(state());
    restore(undoStack.pop());
    update();
  }
  function redo() {
    if (!redoStack.length) return;
    undoStack.push(state());
    restore(redoStack.pop());
    update();
  }
  function setCells(text, newTheme) {
    remember();
    cells = text.split('');
    if (newTheme) { theme = newTheme; $('theme').value = String(theme); }
    update();
  }
  // One stroke of painting is one step of the history.
  let stroke = null;
  function paint(x, y, k, startStroke) {
    if (x < 0 || y < 0 || x >= columns || y >= rows) return;
    if (startStroke || !stroke) { remember(); stroke = true; }
    const i = y * columns + x;
    if (cells[i] === k) return;
    cells[i] = k;
    update();
  }

  // --- pointer: mouse, pen and touch -----------------------------------------------
  function cellAt(e) {
    const r = board.getBoundingClientRect();
    return {x: Math.floor((e.clientX - r.left) / r.width * 32),
      y: Math.floor((e.clientY - r.top) / r.height * 20)};
  }
  let painting = null;
  let lastCell = null;  // a fast stroke paints every cell between its events
  board.addEventListener('contextmenu', (e) => e.preventDefault());
  board.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    board.focus();
    board.setPointerCapture(e.pointerId);
    painting = e.button === 2 ? '0' : kind;
    stroke = null;
    const c = cellAt(e);
    cursor = {x: Math.min(c.x, columns - 1), y: Math.min(c.y, rows - 1)};
    paint(c.x, c.y, painting, true);
    lastCell = c;
    draw();
  });
  board.addEventListener('pointermove', (e) => {
    if (painting === null) return;
    const c = cellAt(e);
    const steps = Math.max(Math.abs(c.x - lastCell.x), Math.abs(c.y - lastCell.y));
    for (let i = 1; i <= steps; ++i) {
      paint(Math.round(lastCell.x + (c.x - lastCell.x) * i / steps),
            Math.round(lastCell.y + (c.y - lastCell.y) * i / steps), painting, false);
    }
    lastCell = c;
  });
  const endStroke = () => { painting = null; stroke = null; lastCell = null; };
  board.addEventListener('pointerup', endStroke);
  board.addEventListener('pointercancel', endStroke);
  board.addEventListener('focus', draw);
  board.addEventListener('blur', draw);

  // --- keys ------------------------------------------------------------------------
  window.addEventListener('keydown', (e) => {
    if ($('try').classList.contains('shown')) {
      if (e.key === 'Escape' && document.activeElement !== $('try-frame')) closeTry();
      return;
    }
    if ((e.ctrlKey || e.metaKey) && !e.altKey) {
      const k = e.key.toLowerCase();
      if (k === 'z' && !e.shiftKey) { e.preventDefault(); undo(); return; }
      if (k === 'y' || (k === 'z' && e.shiftKey)) { e.preventDefault(); redo(); return; }
      return;
    }
    if (document.activeElement !== board) return;
    const moves = {ArrowUp: [0, -1], ArrowDown: [0, 1], ArrowLeft: [-1, 0], ArrowRight: [1, 0]};
    if (moves[e.key]) {
      e.preventDefault();
      cursor.x = Math.max(0, Math.min(columns - 1, cursor.x + moves[e.key][0]));
      cursor.y = Math.max(0, Math.min(rows - 1, cursor.y + moves[e.key][1]));
      if (e.shiftKey) { stroke = null; paint(cursor.x, cursor.y, kind, true); }
      draw();
      return;
    }
    const key = e.key.toLowerCase();
    if (key.length === 1 && short[key] !== undefined) {
      e.preventDefault();
      select(key);
      paint(cursor.x, cursor.y, key, true);
    } else if (e.key === ' ' || e.key === 'Enter') {
      e.preventDefault();
      paint(cursor.x, cursor.y, kind, true);
    } else if (e.key === 'Delete' || e.key === 'Backspace') {
      e.preventDefault();
      paint(cursor.x, cursor.y, '0', true);
    }
  });

  // --- the palette, drawn with the game's pictures -------------------------------------
  function select(k) {
    kind = k;
    for (const b of $('kinds').children) b.setAttribute('aria-pressed', String(b.dataset.kind === k));
  }
  function buildPalette() {
    // One board with every kind once, drawn by the game, then cut up.
    const sample = Array(cellCount).fill('0');
    kinds.forEach(([k], i) => { sample[columns * 2 + 2 + 2 * i] = k; });
    const drawn = api.render(sample.join(''), theme);
    const whole = document.createElement('canvas');
    whole.width = 320;
    whole.height = 200;
    if (drawn) whole.getContext('2d').putImageData(drawn, 0, 0);
    const box = $('kinds');
    box.textContent = '';
    kinds.forEach(([k, name], i) => {
      const b = document.createElement('button');
      b.dataset.kind = k;
      b.title = name + ' (key ' + k + ')';
      b.setAttribute('aria-label', name + ', key ' + k);
      const icon = document.createElement('canvas');
      icon.width = 10;
      icon.height = 10;
      const g = icon.getContext('2d');
      g.drawImage(whole, (2 + 2 * i) * 10, 20, 10, 10, 0, 0, 10, 10);
      if (k === '4') {
        g.strokeStyle = '#f0f';
        g.beginPath();
        g.moveTo(2, 2); g.lineTo(8, 8); g.moveTo(8, 2); g.lineTo(2, 8);
        g.stroke();
      }
      const label = document.createElement('small');
      label.textContent = short[k];
      b.append(icon, label);
      b.addEventListener('click', () => { select(k); board.focus(); });
      box.appendChild(b);
    });
    select(kind);
  }

  // --- files -----------------------------------------------------------------------
  function openBytes(bytes, name) {
    const read = api.readFile(bytes);
    if (read.error) { note(name + ': ' + read.error); return; }
    const m = /^(\d+)\.lev$/i.exec(name || '');
    const n = m ? Number(m[1]) : 0;
    setCells(read.cells, n >= 1 && n <= 22 ? Math.floor((n + 1) / 2) : null);
    note(read.problems.length ? name + ': the game reads this file differently from its text ' +
      '(saved again, it reads as shown): ' + read.problems.join('; ') : 'Opened ' + name + '.');
  }
  $('open').addEventListener('click', () => $('file').click());
  $('file').addEventListener('change', async () => {
    const f = $('file').files[0];
    if (f) openBytes(new Uint8Array(await f.arrayBuffer()), f.name);
    $('file').value = '';
  });
  document.addEventListener('dragover', (e) => e.preventDefault());
  document.addEventListener('drop', async (e) => {
    e.preventDefault();
    const f = e.dataTransfer.files[0];
    if (f) openBytes(new Uint8Array(await f.arrayBuffer()), f.name);
  });
  function download(name, text) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([text], {type: 'text/plain'}));
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }
  $('save').addEventListener('click', () => {
    const name = ($('title').value.trim().replace(/[^A-Za-z0-9_-]+/g, '-') || 'level') + '.lev';
    download(name, api.fileText(cells.join('')));
    note('Saved ' + name + ': play it with vt3 --levels, check it with vt3-levels check.');
  });
  $('new').addEventListener('click', () => { setCells(frame().join('')); note('A new level.'); });
  $('undo').addEventListener('click', undo);
  $('redo').addEventListener('click', redo);
  $('theme').addEventListener('change', () => {
    remember();
    theme = Number($('theme').value);
    buildPalette();
    update();
  });
  $('title').addEventListener('input', update);
  $('show-path').addEventListener('change', draw);
  $('show-dead').addEventListener('change', draw);

  // --- the link ----------------------------------------------------------------------
  $('copy').addEventListener('click', async () => {
    const link = $('link').value;
    try {
      await navigator.clipboard.writeText(link);
      note('The link is copied (' + link.length + ' characters).');
    } catch (e) {
      $('link').select();
      note('Copy the selected link with Ctrl+C.');
    }
  });
  if (navigator.share) {
    $('share').hidden = false;
    $('share').addEventListener('click', () => {
      navigator.share({title: $('title').value || 'A Vask Trolmy 3 level', url: $('link').value})
        .catch(() => {});
    });
  }

  // --- play-testing in the page's own game -------------------------------------------
  function closeTry() {
    $('try').classList.remove('shown');
    $('try-frame').src = 'about:blank';
    board.focus();
  }
  $('play').addEventListener('click', () => {
    const code = levelCode();
    if (code.startsWith('!')) { note(code.slice(1)); return; }
    const frameEl = $('try-frame');
    frameEl.src = 'index.html?try#' + code;
    $('try').classList.add('shown');
    frameEl.addEventListener('load', () => frameEl.focus(), {once: true});
    note('');
  });
  $('try-close').addEventListener('click', closeTry);
  const said = {solved: 'You solved it.', lost: 'All lives lost.', 'given up': 'Given up.',
    skipped: 'Skipped with the game\'s M key.'};
  window.addEventListener('message', (e) => {
    if (e.source !== $('try-frame').contentWindow || !e.data || e.data.vt3 !== 'level-ended') return;
    if (e.data.outcome === 'refused') {
      note('It cannot be played yet: ' + (e.data.why || 'see the problems above'));
    } else {
      note('Play-test: ' + (said[e.data.outcome] || e.data.outcome));
    }
    closeTry();
  });

  // --- keeping the work between visits, where the browser lets us ----------------------
  function keep() {
    try { localStorage.setItem('vt3-editor', JSON.stringify({cells: cells.join(''), theme, title: $('title').value})); } catch (e) { /* no storage: nothing kept */ }
  }
  function kept() {
    try { return JSON.parse(localStorage.getItem('vt3-editor') || 'null'); } catch (e) { return null; }
  }

  // --- a pack: up to 22 proven levels, one link, a folder of level files ---------------
  // A pack's level n takes the game's theme of its number, as --levels plays it.
  const themeOfLevel = (n) => Math.floor((n + 1) / 2);
  const packMost = 22;
  let pack = [];        // {cells, title, ok}: ok when the tool proves it solvable
  let packEditing = -1; // the pack's level opened on the board, -1 for none
  let packCoded = {key: null, code: '!'};
  function packCode() {
    const key = JSON.stringify([pack, $('pack-title').value]);
    if (packCoded.key === key) return packCoded.code;
    packCoded = {key, code: api.encodePack(pack.map((l) => l.cells).join(''), pack.map((l) => l.title).join('\n'),
      $('pack-title').value)};
    return packCoded.code;
  }
  function showPack() {
    const list = $('pack-list');
    list.textContent = '';
    pack.forEach((level, i) => {
      const li = document.createElement('li');
      const name = 'Level ' + (i + 1) + (level.title ? ': ' + level.title : '');
      const open = document.createElement('button');
      open.className = 'pack-open';
      open.textContent = name + (level.ok ? '' : ' (not solvable)');
      open.title = 'Open it on the board (theme ' + themeOfLevel(i + 1) + ' in the pack)';
      open.setAttribute('aria-current', String(i === packEditing));
      open.addEventListener('click', () => {
        setCells(level.cells, themeOfLevel(i + 1));
        $('title').value = level.title;
        packEditing = i;
        update();
      });
      const small = (text, label, enabled, act) => {
        const b = document.createElement('button');
        b.textContent = text;
        b.setAttribute('aria-label', label + ' ' + name);
        b.disabled = !enabled;
        b.addEventListener('click', () => { act(); showPack(); });
        return b;
      };
      const swap = (j) => {
        [pack[i], pack[j]] = [pack[j], pack[i]];
        if (packEditing === i) packEditing = j; else if (packEditing === j) packEditing = i;
      };
      li.append(open,
        small('↑', 'Move up', i > 0, () => swap(i - 1)),
        small('↓', 'Move down', i < pack.length - 1, () => swap(i + 1)),
        small('✕', 'Remove', true, () => {
          pack.splice(i, 1);
          packEditing = packEditing === i ? -1 : packEditing - (packEditing > i ? 1 : 0);
        }));
      list.appendChild(li);
    });
    const proven = pack.length > 0 && pack.every((l) => l.ok);
    $('pack-count').textContent = pack.length + ' of ' + packMost + ' levels';
    const solvable = check !== null && check.ok;
    $('pack-add').disabled = !solvable || pack.length >= packMost;
    $('pack-put').hidden = packEditing < 0;
    $('pack-put').disabled = !solvable;
    if (packEditing >= 0) $('pack-put').textContent = 'Put back as level ' + (packEditing + 1);
    const code = proven ? packCode() : '!';
    $('pack-link').value = code.startsWith('!') ? '' : linkOf(code);
    $('pack-copy').disabled = code.startsWith('!');
    $('pack-zip').disabled = !proven;
    window.vt3Editor.pack = pack;
  }
  const boardLevel = () => ({cells: cells.join(''), title: $('title').value, ok: check.ok});
  $('pack-add').addEventListener('click', () => {
    if (!check || !check.ok || pack.length >= packMost) return;
    pack.push(boardLevel());
    packEditing = pack.length - 1;
    showPack();
    note('Added as level ' + pack.length + ' of the pack (theme ' + themeOfLevel(pack.length) +
      ' there, as the game plays a pack).');
  });
  $('pack-put').addEventListener('click', () => {
    if (!check || !check.ok || packEditing < 0) return;
    pack[packEditing] = boardLevel();
    showPack();
    note('Level ' + (packEditing + 1) + ' of the pack is the board\'s now.');
  });
  $('pack-title').addEventListener('input', showPack);
  $('pack-copy').addEventListener('click', async () => {
    const link = $('pack-link').value;
    try {
      await navigator.clipboard.writeText(link);
      note('The pack\'s link is copied (' + link.length + ' characters).');
    } catch (e) {
      $('pack-link').select();
      note('Copy the selected link with Ctrl+C (' + link.length + ' characters).');
    }
  });
  $('pack-zip').addEventListener('click', () => {
    const folder = $('pack-title').value.trim().replace(/[^A-Za-z0-9_-]+/g, '-') || 'pack';
    const files = pack.map((l, i) => [folder + '/' + (i + 1) + '.lev',
      new TextEncoder().encode(api.fileText(l.cells))]);
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([zip(files)], {type: 'application/zip'}));
    a.download = folder + '.zip';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    note('Saved ' + folder + '.zip: unpacked, the folder ' + folder + ' holds 1.lev to ' +
      pack.length + '.lev; play it with vt3 --levels ' + folder + (pack.length < packMost ?
      ' (the game stops at the first level the folder lacks)' : '') + '.');
  });
  function openPack(read) {
    pack = read.levels.map((l) => ({cells: l.cells, title: l.title, ok: api.check(l.cells).ok}));
    $('pack-title').value = read.title;
    packEditing = 0;
    theme = themeOfLevel(1);
    showPack();
  }

  // A zip archive of files stored as they are, the folder a pack downloads as.
  const crcTable = Array.from({length: 256}, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  function crc32(bytes) {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  }
  function zip(files) {
    const now = new Date();
    const time = (now.getHours() << 11) | (now.getMinutes() << 5) | (now.getSeconds() >> 1);
    const date = ((now.getFullYear() - 1980) << 9) | ((now.getMonth() + 1) << 5) | now.getDate();
    const parts = [], central = [];
    let at = 0;
    const header = (size, fill) => {
      const bytes = new Uint8Array(size);
      fill(new DataView(bytes.buffer));
      return bytes;
    };
    for (const [name, data] of files) {
      const nameBytes = new TextEncoder().encode(name), crc = crc32(data);
      // Version 1.0, no flags, stored, the time, the checksum, the sizes.
      const common = (v, o) => {
        v.setUint16(o, 10, true); v.setUint16(o + 2, 0, true); v.setUint16(o + 4, 0, true);
        v.setUint16(o + 6, time, true); v.setUint16(o + 8, date, true);
        v.setUint32(o + 10, crc, true); v.setUint32(o + 14, data.length, true);
        v.setUint32(o + 18, data.length, true); v.setUint16(o + 22, nameBytes.length, true);
      };
      parts.push(header(30, (v) => { v.setUint32(0, 0x04034b50, true); common(v, 4); }), nameBytes, data);
      central.push(header(46, (v) => {
        v.setUint32(0, 0x02014b50, true);
        v.setUint16(4, 20, true);
        common(v, 6);
        v.setUint32(42, at, true);
      }), nameBytes);
      at += 30 + nameBytes.length + data.length;
    }
    const size = central.reduce((n, b) => n + b.length, 0);
    const end = header(22, (v) => {
      v.setUint32(0, 0x06054b50, true);
      v.setUint16(8, files.length, true);
      v.setUint16(10, files.length, true);
      v.setUint32(12, size, true);
      v.setUint32(16, at, true);
    });
    return new Blob([...parts, ...central, end]);
  }

  // --- start -------------------------------------------------------------------------
  for (let t = 1; t <= 11; ++t) {
    const o = document.createElement('option');
    o.value = String(t);
    o.textContent = String(t);
    $('theme').appendChild(o);
  }
  window.addEventListener('resize', fit);
  fit();
  $('verdict-head').textContent = 'Loading the level tool…';
  Promise.all([fetched('data.pak', 'arrayBuffer'), loadScript('vt3-editor.js')])
    .then(([pak]) => window.Vt3LevelTool().then((m) => {
      m.FS.mkdir('/data');
      for (const [name, bytes] of unpack(pak)) m.FS.writeFile('/data/' + name, bytes);
      tool = m;
    }))
    .then(() => {
      const hash = decodeURIComponent(location.hash.slice(1));
      const saved = kept();
      if (hash) {
        const read = api.decode(hash);
        if (read.error) {
          note('The link cannot be opened: ' + read.error);
        } else {
          const level = read.levels[0];
          cells = level.cells.split('');
          theme = read.pack ? 1 : level.theme;
          $('title').value = level.title;
          if (read.pack) openPack(read);
        }
      } else if (saved && typeof saved.cells === 'string' && saved.cells.length === cellCount &&
                 /^[0-9a-c]+$/.test(saved.cells)) {
        cells = saved.cells.split('');
        theme = Math.min(11, Math.max(1, Number(saved.theme) || 1));
        $('title').value = String(saved.title || '').slice(0, 40);
      }
      $('theme').value = String(theme);
      buildPalette();
      update();
    })
    .catch((e) => {
      $('verdict-head').textContent = 'The level tool could not be loaded: ' + e.message;
    });
})();
