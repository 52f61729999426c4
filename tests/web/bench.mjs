// Measures the page in headless Chromium and prints a small table; it only
// reports, it never fails on a figure. scripts/bench-web builds what it needs
// and runs it.
//   download  every file the page loads, gzip-compressed (level 9), together
//   load      from navigation to the first picture of the title screen, and
//             to the title screen at rest (median of RUNS fresh loads)
//   waiting   CPU of all of Chromium's processes while the title screen waits
//             for a key for IDLE_SECONDS, against a blank page the same way;
//             and how often the game woke up meanwhile
//   game      the whole game at speed 0 with the level tool's solutions: the
//             browser's wall time against the headless runner's
//   editor    what opening the editor adds to the download, and the time of
//             one edit (the level tool's check and the game's drawing of the
//             board, the verdict shown) on every shipped level: the median
//             and the longest of EDITS edits on the level where it is longest
import {execFileSync} from 'node:child_process';
import {readFileSync, readdirSync} from 'node:fs';
import {gzipSync} from 'node:zlib';
import {join} from 'node:path';
import {binaries, dataDir, headless, keys, launch, open, pastPasswordScreen, rest, serve, site, solution} from './driver.mjs';

const runs = Number(process.env.RUNS || 5);
const idleSeconds = Number(process.env.IDLE_SECONDS || 10);
const only = (process.env.MEASUREMENTS || 'download load waiting game editor').split(/\s+/);
const edits = Number(process.env.EDITS || 40);

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const row = (name, value, unit, note = '') =>
  console.log(`${name.padEnd(44)} ${String(value).padStart(10)} ${unit.padEnd(4)} ${note}`);

// utime + stime of a process and all its descendants, in clock ticks (1/100 s).
function cpuTicks(pid) {
  const children = {};
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      (children[fields[1]] ||= []).push([Number(entry), Number(fields[11]) + Number(fields[12])]);
    } catch {
      // gone meanwhile
    }
  }
  let total = 0;
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  const own = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  total += Number(own[11]) + Number(own[12]);
  const walk = (p) => {
    for (const [child, ticks] of children[p] || []) {
      total += ticks;
      walk(String(child));
    }
  };
  walk(String(pid));
  return total;
}

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
const server = await serve();
const browser = await launch();
const browserPid = browser.process().pid;
console.log(`page ${server.url} in ${(await browser.version())}; median of ${runs} where it says so`);
try {
  if (only.includes('download')) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const files = [];
    // A body the page compiled as it came (vt3.wasm) the browser may not
    // keep for the inspector: then the site's file, which is what was sent.
    page.on('response', (r) => {
      const path = new URL(r.url()).pathname;
      files.push(r.buffer().catch(() => readFileSync(join(site, path === '/' ? 'index.html' : path)))
        .then((b) => [path, b]));
    });
    await page.goto(server.url);
    await rest(page);
    let raw = 0, gz = 0;
    const parts = [];
    for (const [path, bytes] of await Promise.all(files)) {
      const z = gzipSync(bytes, {level: 9}).length;
      raw += bytes.length;
      gz += z;
      parts.push(`${path.slice(1) || 'index.html'} ${(z / 1024).toFixed(1)}`);
    }
    row('download, gzip -9 (budget: download.test.mjs)', (gz / 1024).toFixed(1), 'KB',
        `${files.length} files, ${(raw / 1024).toFixed(1)} KB uncompressed: ${parts.join(', ')}`);
    await context.close();
  }

  if (only.includes('load')) {
    const first = [], resting = [];
    for (let i = 0; i < runs; ++i) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.goto(server.url);
      await page.waitForFunction(() => window.vt3 && vt3.firstFrameAt(320) !== undefined,
                                 {polling: 'raf'});
      first.push(await page.evaluate(() => vt3.firstFrameAt(320)));
      await rest(page);
      // When the game began to wait for a key with the title up.
      resting.push(await page.evaluate(() => performance.now() - vt3.restingFor()));
      await context.close();
    }
    row('load: navigation to the title\'s first picture', median(first).toFixed(0), 'ms',
        `(${first.map((x) => x.toFixed(0)).join(' ')})`);
    row('load: navigation to the title waiting for a key', median(resting).toFixed(0), 'ms',
        `(${resting.map((x) => x.toFixed(0)).join(' ')})`);
  }

  if (only.includes('waiting')) {
    const measure = async (page) => {
      await sleep(2000);  // start-up done
      const sleeps = await page.evaluate(() => (window.vt3 ? vt3.sleeps : 0));
      const busy = async () => (await page.metrics()).TaskDuration;
      const busyBefore = await busy();
      const before = cpuTicks(browserPid);
      const start = Date.now();
      await sleep(idleSeconds * 1000);
      const ticks = cpuTicks(browserPid) - before;
      const seconds = (Date.now() - start) / 1000;
      const main = (await busy()) - busyBefore;
      const woken = (await page.evaluate(() => (window.vt3 ? vt3.sleeps : 0))) - sleeps;
      return {cpu: (ticks / 100 / seconds) * 100, main: (main / seconds) * 100, wakeups: woken / seconds};
    };
    const game = [], blank = [], wakeups = [], gameMain = [], blankMain = [];
    for (let i = 0; i < runs; ++i) {
      let context = await browser.createBrowserContext();
      let page = await context.newPage();
      await page.goto('about:blank');
      const b = await measure(page);
      blank.push(b.cpu);
      blankMain.push(b.main);
      await context.close();
      context = await browser.createBrowserContext();
      page = await context.newPage();
      await page.goto(server.url);
      await rest(page);
      const m = await measure(page);
      game.push(m.cpu);
      gameMain.push(m.main);
      wakeups.push(m.wakeups);
      await context.close();
    }
    row(`waiting: Chromium's CPU, title for ${idleSeconds} s`, median(game).toFixed(2), '%',
        `of a core (${game.map((x) => x.toFixed(2)).join(' ')})`);
    row(`waiting: Chromium's CPU, blank page`, median(blank).toFixed(2), '%',
        `of a core (${blank.map((x) => x.toFixed(2)).join(' ')})`);
    row(`waiting: the page's main thread busy, title`, median(gameMain).toFixed(3), '%',
        `(${gameMain.map((x) => x.toFixed(3)).join(' ')})`);
    row(`waiting: the page's main thread busy, blank`, median(blankMain).toFixed(3), '%',
        `(${blankMain.map((x) => x.toFixed(3)).join(' ')})`);
    row('waiting: the game\'s wake-ups', median(wakeups).toFixed(2), '/s');
  }

  if (only.includes('game')) {
    const speed = Number(readFileSync(join(dataDir, 'speed.dat'), 'latin1').trim());
    const lefts = Array(Math.round(speed / 100)).fill('left');
    const levels = Array.from({length: 22}, (_, i) => solution(i + 1));
    let script = `idle\nkey ${lefts.join(' ')}\nidle\nkey s\nidle\n`;
    for (const moves of levels) for (const move of moves) script += `key ${move}\nidle\n`;
    let start = Date.now();
    headless(script);
    const headlessMs = Date.now() - start;

    const page = await open(browser, server.url);
    start = Date.now();
    await keys(page, ...lefts, 's');
    for (const moves of levels) {
      await keys(page, ...moves.slice(0, -1));
      await page.keyboard.press(moves.at(-1).replace(/^./, (c) => 'Arrow' + c.toUpperCase()));
      await rest(page, {timeout: 60000, quiet: pastPasswordScreen});
    }
    const browserMs = Date.now() - start;
    const presses = levels.flat().length;
    // The driver waits for the game to rest after every key: 100 ms, and
    // longer than the password screen after a goal.
    const driverMs = (presses - levels.length + lefts.length + 1) * 100 + levels.length * pastPasswordScreen;
    row('game: the whole game in the browser', (browserMs / 1000).toFixed(1), 's',
        `${presses} moves, of which the driver's waits for rest: ${(driverMs / 1000).toFixed(1)} s`);
    row('game: the headless runner, same keys', (headlessMs / 1000).toFixed(2), 's',
        `(${execFileSync(join(binaries, 'vt3'), ['--version'], {encoding: 'utf8'}).trim()}, ${binaries})`);
    await page.close();
  }
  if (only.includes('editor')) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({width: 1280, height: 800});
    const files = [];
    // A body the page compiled as it came (vt3.wasm) the browser may not
    // keep for the inspector: then the site's file, which is what was sent.
    page.on('response', (r) => {
      const path = new URL(r.url()).pathname;
      files.push(r.buffer().catch(() => readFileSync(join(site, path === '/' ? 'index.html' : path)))
        .then((b) => [path, b]));
    });
    await page.goto(server.url + 'edit.html');
    await page.waitForFunction(() => window.vt3Editor && window.vt3Editor.ready, {timeout: 30000});
    let gz = 0;
    const parts = [];
    for (const [path, bytes] of await Promise.all(files)) {
      const z = gzipSync(bytes, {level: 9}).length;
      gz += z;
      parts.push(`${path.slice(1)} ${(z / 1024).toFixed(1)}`);
    }
    row('editor: its download when opened, gzip', (gz / 1024).toFixed(1), 'KB',
        `${files.length} files (none of them in the game page's): ${parts.join(', ')}`);
    let worst = null;
    for (let level = 1; level <= 22; ++level) {
      const text = readFileSync(join(dataDir, `${level}.lev`), 'latin1');
      const cells = text.split(/\r?\n/).slice(0, 19).join('');
      const times = await page.evaluate((cells, theme, edits) => {
        const editor = window.vt3Editor;
        editor.setCells(cells, theme);
        // An edit: a wall put on an empty cell inside the board, or taken away.
        const at = cells.indexOf('0', 30 * 9);
        const ms = [];
        for (let i = 0; i < edits; ++i) {
          const c = cells.split('');
          c[at] = i % 2 ? '0' : '1';
          const start = performance.now();
          editor.setCells(c.join(''));
          ms.push(performance.now() - start);
        }
        return ms;
      }, cells, Math.floor((level + 1) / 2), edits);
      const m = median(times), longest = Math.max(...times);
      if (!worst || m > worst.median) worst = {level, median: m, longest};
    }
    row(`editor: one edit, the slowest shipped level (${worst.level})`, worst.median.toFixed(1),
        'ms', `median of ${edits} edits, longest ${worst.longest.toFixed(1)} ms (limit 50)`);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
