// The level editor in the browser: a level drawn by mouse, by touch and by
// keys, its verdict from the level tool going from a problem to OK with the
// right number of moves, played in the page's own game and back with the
// history kept, its link opened in a fresh profile and solved there with
// the tool's moves; a damaged link says what is wrong and offers the game.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {existsSync, readdirSync, readFileSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {join} from 'node:path';
import {test} from 'node:test';
import {binaries, dataDir, forTheTests, headless, keys, phone, phoneSideways, removeDir, rest, showsPicture,
        tempDir} from './driver.mjs';

let server, browser;
forTheTests((s, b) => { server = s; browser = b; });

const wide = {width: 1280, height: 800};
const arrowKey = {up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight'};

async function openEditor(viewport = wide, context = browser) {
  const page = await context.newPage();
  await page.setViewport(viewport);
  page.on('pageerror', (e) => console.error('page error:', e.message));
  await page.goto(server.url + 'edit.html');
  await page.waitForFunction(() => window.vt3Editor && window.vt3Editor.ready, {timeout: 20000});
  // A fresh board, whatever an earlier test left in the page's storage.
  await page.click('#new');
  return page;
}

// The middle of a cell of the board, in page pixels.
async function cellPoint(page, x, y) {
  const r = await page.$eval('#board', (b) => {
    const box = b.getBoundingClientRect();
    return {left: box.left, top: box.top, width: box.width, height: box.height};
  });
  return {x: r.left + (x + 0.5) / 32 * r.width, y: r.top + (y + 0.5) / 20 * r.height};
}

const verdict = (page) => page.$eval('#verdict-head', (e) => e.textContent);
const figures = (page) => page.$eval('#figures', (e) => e.textContent);
const cellOf = (page, x, y) => page.evaluate((i) => window.vt3Editor.cells[i], y * 30 + x);

test('a level drawn by mouse becomes solvable, is play-tested and comes back', async () => {
  const page = await openEditor();
  assert.match(await verdict(page), /problem/);
  assert.match(await page.$eval('#problems', (e) => e.textContent), /no BallStart/);
  assert.equal(await page.$eval('#copy', (b) => b.disabled), true, 'no link for a broken level');
  // A level without a ball cannot be played, and the game's page says why.
  await page.click('#play');
  await page.waitForFunction(() => /cannot be played yet/.test(document.getElementById('note').textContent),
                             {timeout: 20000});
  assert.match(await page.$eval('#note', (e) => e.textContent), /no BallStart/);

  // A wall dragged across row 9, columns 3 to 8, then erased again with
  // the right button: two steps of the history.
  await page.click('#kinds [data-kind="1"]');
  const from = await cellPoint(page, 3, 9), to = await cellPoint(page, 8, 9);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, {steps: 12});
  await page.mouse.up();
  for (let x = 3; x <= 8; ++x) assert.equal(await cellOf(page, x, 9), '1', `wall at ${x}`);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down({button: 'right'});
  await page.mouse.move(to.x, to.y, {steps: 12});
  await page.mouse.up({button: 'right'});
  for (let x = 3; x <= 8; ++x) assert.equal(await cellOf(page, x, 9), '0', `erased at ${x}`);

  // The ball at (4,4) and a goal open at the left at (20,4): one move right.
  await page.click('#kinds [data-kind="2"]');
  let p = await cellPoint(page, 4, 4);
  await page.mouse.click(p.x, p.y);
  assert.match(await page.$eval('#problems', (e) => e.textContent), /unsolvable/);
  await page.click('#kinds [data-kind="6"]');
  p = await cellPoint(page, 20, 4);
  await page.mouse.click(p.x, p.y);
  assert.equal(await verdict(page), 'OK: solvable');
  assert.match(await figures(page), /shortest solution 1 move( ·|$)/);
  assert.equal(await page.$eval('#copy', (b) => b.disabled), false);

  // Undo takes the goal away, redo puts it back.
  await page.keyboard.down('Control');
  await page.keyboard.press('z');
  await page.keyboard.up('Control');
  assert.equal(await cellOf(page, 20, 4), '0');
  await page.keyboard.down('Control');
  await page.keyboard.press('y');
  await page.keyboard.up('Control');
  assert.equal(await cellOf(page, 20, 4), '6');
  const depth = await page.evaluate(() => window.vt3Editor.undoDepth);
  const cells = await page.evaluate(() => window.vt3Editor.cells);

  // Played in the game's page, to its end, then back in the editor.
  await page.click('#play');
  const frame = await (await page.$('#try-frame')).contentFrame();
  await frame.waitForFunction(() => window.vt3 && window.vt3.frames > 0 &&
                              window.vt3.restingFor() > 200, {timeout: 20000});
  await page.keyboard.press('ArrowRight');
  await page.waitForFunction(() => !document.getElementById('try').classList.contains('shown'),
                             {timeout: 20000});
  assert.equal(await page.$eval('#note', (e) => e.textContent), 'Play-test: You solved it.');
  assert.equal(await page.evaluate(() => window.vt3Editor.undoDepth), depth, 'history kept');
  assert.equal(await page.evaluate(() => window.vt3Editor.cells), cells);
  await page.keyboard.down('Control');
  await page.keyboard.press('z');
  await page.keyboard.up('Control');
  assert.equal(await cellOf(page, 20, 4), '0', 'undo still works after the play-test');
  await page.close();
});

test('a level drawn by touch on a phone, then played from its link in a fresh profile', async () => {
  const page = await openEditor(phone);
  const tap = async (x, y) => {
    const p = await cellPoint(page, x, y);
    await page.touchscreen.tap(p.x, p.y);
  };
  await page.tap('#kinds [data-kind="2"]');
  await tap(3, 15);
  await page.tap('#kinds [data-kind="1"]');
  await tap(3, 5);  // a wall above the ball: up stops it at (3,6)
  await page.tap('#kinds [data-kind="6"]');
  await tap(12, 6);  // a goal open at the left: right from (3,6) drops in
  // A hidden trap dragged along row 15 to the right of the ball: rolling
  // right from the start springs it.
  await page.tap('#kinds [data-kind="4"]');
  const from = await cellPoint(page, 18, 15), to = await cellPoint(page, 21, 15);
  await page.touchscreen.touchStart(from.x, from.y);
  await page.touchscreen.touchMove((from.x + to.x) / 2, from.y);
  await page.touchscreen.touchMove(to.x, to.y);
  await page.touchscreen.touchEnd();
  for (let x = 18; x <= 21; ++x) assert.equal(await cellOf(page, x, 15), '4', `trap at ${x}`);
  const check = await page.evaluate(() => window.vt3Editor.check);
  assert.equal(check.ok, true, check.problems.join('; '));
  const moves = check.moves;
  assert.deepEqual(moves, ['up', 'right']);
  assert.deepEqual(check.traps.length, 1, 'the first trap the ball meets');
  assert.match(await figures(page), /shortest solution 2 moves/);
  const link = await page.$eval('#link', (e) => e.value);
  assert.match(link, /\/index\.html#C[A-Za-z0-9_-]+$/);
  assert.ok(link.split('#')[1].length < 100, link);

  // Another profile: nothing of this one's storage.
  const other = await browser.createBrowserContext();
  const game = await other.newPage();
  await game.setViewport(wide);
  await game.goto(link);
  await game.waitForFunction(() => window.vt3 && window.vt3.frames > 0 &&
                             window.vt3.restingFor() > 200, {timeout: 20000});
  for (const move of moves.slice(0, -1)) {
    await game.keyboard.press(arrowKey[move]);
    await rest(game);
  }
  await game.keyboard.press(arrowKey[moves.at(-1)]);
  await game.waitForFunction(() => window.vt3.lastEnd, {timeout: 20000});
  assert.equal(await game.$eval('#ended-text', (e) => e.textContent), 'Solved: a shared level.');
  assert.equal(await game.$eval('#again', (b) => b.textContent), 'Play the game');
  const edit = await game.$eval('#edit-level', (a) => ({hidden: a.hidden, href: a.href}));
  assert.equal(edit.hidden, false);
  assert.equal(edit.href, link.replace('index.html#', 'edit.html#'));
  // The normal game goes on from there.
  await game.click('#again');
  await game.waitForFunction(() => window.vt3.running && window.vt3.textMode === false &&
                             window.vt3.restingFor() > 200, {timeout: 20000});
  await other.close();
  await page.close();
});

test('keys alone draw a level; a shipped level opens and saves unchanged', async () => {
  const page = await openEditor();
  await page.focus('#board');
  // The cursor starts at (2,2): the ball there, a goal open at the left
  // five cells to its right.
  await page.keyboard.press('2');
  for (let i = 0; i < 5; ++i) await page.keyboard.press('ArrowRight');
  await page.keyboard.press('6');
  assert.equal(await cellOf(page, 2, 2), '2');
  assert.equal(await cellOf(page, 7, 2), '6');
  assert.equal(await verdict(page), 'OK: solvable');
  await page.keyboard.press('Delete');
  assert.equal(await cellOf(page, 7, 2), '0');

  const input = await page.$('#file');
  await input.uploadFile(join(dataDir, '16.lev'));
  await page.waitForFunction(() => document.getElementById('note').textContent.startsWith('Opened'));
  assert.equal(await page.$eval('#theme', (s) => s.value), '8');
  const saved = await page.evaluate(() => window.vt3Editor.api().fileText(window.vt3Editor.cells));
  assert.equal(saved, readFileSync(join(dataDir, '16.lev'), 'latin1'));
  assert.equal(await verdict(page), 'OK: solvable');
  await page.close();
});

test('a damaged link says what is wrong and offers the game', async () => {
  const page = await openEditor();
  const link = await page.evaluate(() => {
    const api = window.vt3Editor.api();
    const c = window.vt3Editor.cells.split('');
    c[30 * 3 + 3] = '2';
    c[30 * 3 + 9] = '6';
    return new URL('index.html', location.href).href + '#' + api.encode(c.join(''), 3, 'Short');
  });
  await page.close();
  const cases = [
    [link.slice(0, -3), /damaged/],
    [link.replace('#C', '#G'), /newer version/],
  ];
  for (const [damaged, says] of cases) {
    const game = await browser.newPage();
    await game.goto(damaged);
    await game.waitForFunction(() => document.getElementById('ended').classList.contains('shown'),
                               {timeout: 20000});
    const text = await game.$eval('#ended-text', (e) => e.textContent);
    assert.match(text, /This level link cannot be played/);
    assert.match(text, says);
    assert.equal(await game.$eval('#edit-level', (a) => a.hidden), true);
    // The normal game, from the page without the link.
    await Promise.all([game.waitForNavigation(), game.click('#normal')]);
    assert.equal(new URL(game.url()).hash, '');
    await game.waitForFunction(() => window.vt3 && window.vt3.running && window.vt3.restingFor() > 200,
                               {timeout: 20000});
    await game.close();
  }
});

test('axe-core finds no violation in the editor, with a verdict and a link up', async () => {
  const axe = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
  const page = await openEditor();
  await page.evaluate(() => {
    const c = window.vt3Editor.cells.split('');
    c[30 * 4 + 4] = '2';
    c[30 * 4 + 20] = '6';
    window.vt3Editor.setCells(c.join(''));
  });
  await page.addScriptTag({path: axe});
  const found = await page.evaluate(async () => (await window.axe.run(document, {resultTypes: ['violations']}))
    .violations.map((v) => v.id + ': ' + v.help + ' (' + v.nodes.map((n) => n.target.join(' ')).join(', ') + ')'));
  assert.deepEqual(found, []);
  await page.close();
});

test('a pack: the game page plays its link and opens it in the editor, which builds, links and zips it', async () => {
  const shipped = Array.from({length: 22}, (_, i) => readFileSync(join(dataDir, `${i + 1}.lev`), 'latin1'));
  const cellsOf = (text) => text.split(/\r?\n/).slice(0, 19).join('');
  const page = await openEditor();
  const code = await page.evaluate((all) => window.vt3Editor.api().encodePack(all, '', ''),
                                   shipped.map(cellsOf).join(''));
  assert.match(code, /^D/);
  // A pack with a level the tool cannot solve: no link, no files, until
  // it is taken out.
  const broken = await page.evaluate((first) => window.vt3Editor.api().encodePack(
    first + window.vt3Editor.cells, 'One\nNo ball', ''), cellsOf(shipped[0]));
  // The shipped levels the other way round, to be told from the game's own.
  const reversed = [...shipped].reverse();
  const backwards = await page.evaluate((all) => window.vt3Editor.api().encodePack(all, '', 'Backwards'),
                                        reversed.map(cellsOf).join(''));
  await page.close();

  // The game page plays a pack's link as the game on its levels, as the
  // runner plays their folder; the editor is offered for it.
  const backwardsFolder = tempDir('vt3-backwards-');
  let first;
  try {
    reversed.forEach((text, i) => writeFileSync(join(backwardsFolder, `${i + 1}.lev`), text, 'latin1'));
    first = headless('idle\nkey s\nidle\nshot first\n', {options: ['--levels', backwardsFolder]}).shots.first;
  } finally {
    removeDir(backwardsFolder);
  }
  const game = await browser.newPage();
  await game.goto(server.url + 'index.html#' + backwards);
  await rest(game);
  await keys(game, 's');
  assert.equal(await showsPicture(game, first), 0, 'pixels that differ from the pack\'s first level');
  assert.match(await game.$eval('#caption', (e) => e.textContent), /^"Backwards": /);
  const edit = await game.$eval('#edit-level', (a) => ({hidden: a.hidden, href: a.href}));
  assert.equal(edit.hidden, false);
  assert.ok(edit.href.endsWith('edit.html#' + backwards), edit.href);
  // A pack with a level that cannot be played is refused with its number.
  await game.goto('about:blank');
  await game.goto(server.url + 'index.html#' + broken);
  await game.waitForFunction(() => document.getElementById('ended').classList.contains('shown'),
                             {timeout: 20000});
  assert.match(await game.$eval('#ended-text', (e) => e.textContent), /level 2 of the pack cannot be played/);
  await game.close();

  const editor = await browser.newPage();
  await editor.setViewport(wide);
  const downloads = tempDir('vt3-pack-');
  const cdp = await editor.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
  await editor.goto(server.url + 'edit.html#' + encodeURIComponent(code));
  await editor.waitForFunction(() => window.vt3Editor && window.vt3Editor.ready &&
                               window.vt3Editor.pack.length === 22, {timeout: 20000});
  const packCells = () => editor.evaluate(() => window.vt3Editor.pack.map((l) => l.cells));
  const disabled = (id) => editor.$eval('#' + id, (b) => b.disabled);
  assert.equal(await editor.evaluate(() => window.vt3Editor.cells), cellsOf(shipped[0]));
  assert.deepEqual(await packCells(), shipped.map(cellsOf));
  assert.equal((await editor.$eval('#pack-link', (e) => e.value)).split('#')[1], code);
  // A level of the list opens on the board in the theme the pack gives it.
  const items = await editor.$$('#pack-list .pack-open');
  await items[3].click();
  assert.equal(await editor.evaluate(() => window.vt3Editor.cells), cellsOf(shipped[3]));
  assert.equal(await editor.$eval('#theme', (s) => s.value), '2');

  // Full: nothing more goes in. The last level out, a level drawn by keys
  // in its place, moved up one; an unsolvable board is not taken.
  assert.equal(await disabled('pack-add'), true, 'a pack holds 22 levels at most');
  await editor.click('#pack-list li:last-child button[aria-label^="Remove"]');
  await editor.click('#new');
  assert.equal(await disabled('pack-add'), true, 'no level without a ball');
  await editor.focus('#board');
  await editor.keyboard.press('2');
  for (let i = 0; i < 5; ++i) await editor.keyboard.press('ArrowRight');
  await editor.keyboard.press('6');
  const drawn = await editor.evaluate(() => window.vt3Editor.cells);
  await editor.click('#pack-add');
  assert.equal(await disabled('pack-add'), true);
  await editor.click('#pack-list li:last-child button[aria-label^="Move up"]');
  const expected = [...shipped.slice(0, 20).map(cellsOf), drawn, cellsOf(shipped[20])];
  assert.deepEqual(await packCells(), expected);
  // Open level 3, change it, put it back.
  await (await editor.$$('#pack-list .pack-open'))[2].click();
  const changed = drawn.slice(0, 30 * 3 + 3) + '7' + drawn.slice(30 * 3 + 4);
  await editor.evaluate((c) => {
    const cells = c.split('');
    cells[30 * 2 + 7] = '0';
    window.vt3Editor.setCells(cells.join(''));
  }, changed);
  assert.equal(await disabled('pack-put'), true, 'a board without a goal does not go back');
  await editor.evaluate((c) => window.vt3Editor.setCells(c), changed);
  await editor.click('#pack-put');
  expected[2] = changed;
  assert.deepEqual(await packCells(), expected);
  assert.equal(await disabled('pack-copy'), false);

  // The link holds the pack as it is now; the .zip holds its folder of
  // level files, which the level tool checks and codes to the same link.
  const link = await editor.$eval('#pack-link', (e) => e.value);
  const read = await editor.evaluate((c) => window.vt3Editor.api().decode(c), link.split('#')[1]);
  assert.deepEqual(read.levels.map((l) => l.cells), expected);
  await editor.type('#pack-title', 'My pack');
  await editor.click('#pack-zip');
  const zipped = join(downloads, 'My-pack.zip');
  for (let t = 0; t < 100 && !existsSync(zipped); ++t) await new Promise((ok) => setTimeout(ok, 50));
  execFileSync('unzip', ['-q', zipped, '-d', downloads]);
  const folder = join(downloads, 'My-pack');
  assert.deepEqual(readdirSync(folder).sort(), expected.map((_, i) => `${i + 1}.lev`).sort());
  for (const [i, cells] of expected.entries()) {
    const want = await editor.evaluate((c) => window.vt3Editor.api().fileText(c), cells);
    assert.equal(readFileSync(join(folder, `${i + 1}.lev`), 'latin1'), want, `${i + 1}.lev`);
  }
  assert.equal(readFileSync(join(folder, '1.lev'), 'latin1'), shipped[0]);
  execFileSync(join(binaries, 'vt3-levels'), ['check', folder]);  // throws unless all 22 pass
  const titled = await editor.$eval('#pack-link', (e) => e.value.split('#')[1]);
  assert.equal(execFileSync(join(binaries, 'vt3-levels'), ['encode', '--title', 'My pack', folder],
                            {encoding: 'utf8'}).trim(), titled);
  removeDir(downloads);
  await editor.close();

  const second = await browser.newPage();
  await second.setViewport(wide);
  await second.goto(server.url + 'edit.html#' + broken);
  await second.waitForFunction(() => window.vt3Editor && window.vt3Editor.ready &&
                               window.vt3Editor.pack.length === 2, {timeout: 20000});
  assert.match(await second.$eval('#pack-list', (e) => e.textContent), /No ball \(not solvable\)/);
  assert.equal(await second.$eval('#pack-copy', (b) => b.disabled), true);
  assert.equal(await second.$eval('#pack-zip', (b) => b.disabled), true);
  await second.click('#pack-list li:last-child button[aria-label^="Remove"]');
  assert.equal(await second.$eval('#pack-copy', (b) => b.disabled), false);
  assert.equal(await second.$eval('#pack-zip', (b) => b.disabled), false);
  await second.close();
});

test('on a phone the board fits beside the palette held sideways, and a drag paints without scrolling', async () => {
  for (const viewport of [phone, phoneSideways]) {
    const page = await openEditor(viewport);
    const box = (selector) => page.$eval(selector, (e) => {
      const r = e.getBoundingClientRect();
      return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width};
    });
    const board = await box('#board'), kinds = await box('#kinds');
    const size = await page.evaluate(() => [window.innerWidth, window.innerHeight]);
    assert.ok(board.right <= size[0] && board.bottom <= size[1], `board ${JSON.stringify(board)} in ${size}`);
    // Whole screen pixels for each of the game's.
    assert.equal(Math.round(board.width * viewport.deviceScaleFactor) % 320, 0, `board width ${board.width}`);
    assert.ok(kinds.bottom <= size[1], `palette in sight: ${JSON.stringify(kinds)}`);
    if (viewport.isLandscape) assert.ok(kinds.left >= board.right, 'palette beside the board');
    await page.tap('#kinds [data-kind="1"]');
    const from = await cellPoint(page, 5, 3), to = await cellPoint(page, 5, 17);
    await page.touchscreen.touchStart(from.x, from.y);
    for (let i = 1; i <= 6; ++i) await page.touchscreen.touchMove(from.x, from.y + (to.y - from.y) * i / 6);
    await page.touchscreen.touchEnd();
    for (let y = 3; y <= 17; ++y) assert.equal(await cellOf(page, 5, y), '1', `wall at 5,${y}`);
    assert.deepEqual(await page.evaluate(() => [window.scrollX, window.scrollY]), [0, 0]);
    await page.close();
  }
});
