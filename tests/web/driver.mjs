// The browser tests' small driver: the page served from 127.0.0.1, Debian's
// Chromium through puppeteer-core, the headless runner for what the page
// must show, and a picture comparison of the canvas with the runner's shots.
import {execFileSync} from 'node:child_process';
import {existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {extname, join, normalize, resolve} from 'node:path';
import {after, before} from 'node:test';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

const here = fileURLToPath(new URL('.', import.meta.url));
export const top = resolve(here, '../..');
export const site = process.env.VT3_SITE || join(top, 'build-web/site');
export const binaries = process.env.VT3_BINARY_DIR || join(top, 'build-test');
export const dataDir = join(top, 'data');

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.pak': 'application/octet-stream', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// Serves `root`; `overrides` maps a path ("/data.pak") to the bytes to send,
// or to {status} for an error answer (the test may change them while it
// runs). Every request is counted by path.
export async function serve(root = site, overrides = {}) {
  const requests = [];
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    requests.push(path);
    const name = path === '/' ? '/index.html' : path;
    let body = overrides[name];
    if (body && body.status) {
      res.writeHead(body.status, {'Cache-Control': 'no-store'}).end();
      return;
    }
    if (!body) {
      const file = normalize(join(root, name));
      if (!file.startsWith(root) || !existsSync(file)) {
        res.writeHead(404).end();
        return;
      }
      body = readFileSync(file);
    }
    res.writeHead(200, {'Content-Type': types[extname(name)] || 'application/octet-stream',
                        'Content-Length': body.length, 'Cache-Control': 'no-store'});
    res.end(body);
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    requests,
    overrides,
    // Ends every connection too: the site is gone, as for a browser offline.
    close: () => new Promise((ok) => { server.close(ok); server.closeAllConnections(); }),
  };
}

// One server of the site and one browser for all the tests of a file:
// started before them (the server with `overrides()`, as serve() takes
// them) and given to `opened(server, browser)`, closed after them.
export function forTheTests(opened, overrides = () => ({})) {
  let server, browser;
  before(async () => {
    server = await serve(site, overrides());
    browser = await launch();
    opened(server, browser);
  });
  after(async () => {
    await browser.close();
    await server.close();
  });
}

// `userDataDir`: a browser profile of the test's own (blockedSiteData()).
export async function launch({userDataDir} = {}) {
  const args = ['--disable-gpu', '--mute-audio', '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                           headless: true, args, userDataDir});
}

// A browser profile that blocks every site's data (cookies, storage,
// IndexedDB), as a player's privacy setting does; remove it with removeDir.
export function blockedSiteData() {
  const dir = tempDir('vt3-profile-');
  mkdirSync(join(dir, 'Default'));
  writeFileSync(join(dir, 'Default/Preferences'),
                JSON.stringify({profile: {default_content_setting_values: {cookies: 2}}}));
  return dir;
}

export const desktop = {width: 1024, height: 800};
export const phone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
export const phoneSideways = {...phone, width: 844, height: 390, isLandscape: true};

// Errors the page left in the console for the player's browser to show:
// uncaught exceptions and promises nobody waited on. Collect before goto.
export function consoleErrors(page) {
  const seen = [];
  page.on('pageerror', (e) => seen.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error' && !/^Failed to load resource/.test(m.text())) seen.push(m.text());
  });
  return seen;
}

// A page of the game, with the first frame of the title screen up and at rest.
// Its time of day stands still at noon (UTC), the headless runner's default
// clock, from which the game seeds its random numbers (the title's tiles).
export async function open(browser, url, viewport = desktop) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.emulateTimezone('UTC');
  await page.evaluateOnNewDocument((noon) => {
    const RealDate = Date;
    window.Date = class extends RealDate {
      constructor(...args) { if (args.length) super(...args); else super(noon); }
      static now() { return noon; }
    };
  }, Date.UTC(2024, 0, 15, 12, 0, 0));
  page.on('pageerror', (e) => console.error('page error:', e.message));
  await page.goto(url);
  await rest(page);
  return page;
}

// Until the game has waited for a key, drawing and sounding nothing, for
// `quiet` ms. A screen that waits for a key or its time (the password after a
// level: 1.5 s) looks the same to the page; wait longer than it to pass it.
export const pastPasswordScreen = 1700;
export async function rest(page, {timeout = 20000, quiet = 100} = {}) {
  await page.waitForFunction((quiet) => window.vt3 && vt3.frames > 0 && vt3.restingFor() > quiet,
                             {timeout, polling: 50}, quiet);
}

// Presses keys by their names ("left", "s", "enter") on the keyboard, waiting
// for rest after each.
const keyNames = {up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight',
                  enter: 'Enter', esc: 'Escape', backspace: 'Backspace'};
export async function keys(page, ...names) {
  for (const name of names) {
    await page.keyboard.press(keyNames[name] || name);
    await rest(page);
  }
}

// --- the headless runner ------------------------------------------------------
export function tempDir(prefix = 'vt3-web-') { return mkdtempSync(join(tmpdir(), prefix)); }
export function removeDir(dir) { rmSync(dir, {recursive: true, force: true}); }

// Runs a headless script; `shots` names PNG files written by `shot NAME`
// lines, returned as Buffers by name along with the runner's output.
export function headless(script, {home, data = dataDir, clock = '12:00:00', options = []} = {}) {
  const dir = tempDir('vt3-shots-');
  try {
    const text = script.replace(/^shot (\S+)$/gm, (_, name) => `shot ${join(dir, name + '.png')}`);
    writeFileSync(join(dir, 'script'), text);
    const args = ['--headless', '--script', join(dir, 'script'), '--data', data, '--clock', clock];
    if (home) args.push('--home', home);
    args.push(...options);
    let out = '';
    try {
      out = execFileSync(join(binaries, 'vt3'), args, {encoding: 'utf8'});
    } catch (e) {
      out = e.stdout;
    }
    const shots = {};
    for (const [, name] of text.matchAll(/^shot .*\/([^/]+)\.png$/gm)) {
      shots[name] = readFileSync(join(dir, name + '.png'));
    }
    return {out, shots};
  } finally {
    removeDir(dir);
  }
}

// The level tool's shortest solution of a shipped level, as key names.
export function solution(level) {
  const out = execFileSync(join(binaries, 'vt3-levels'),
                           ['solve', join(dataDir, `${level}.lev`)], {encoding: 'utf8'});
  return out.trim().split(/\s+/);
}

// --- pictures -------------------------------------------------------------------
// How many of the picture's pixels the canvas shows in another colour than
// the expected picture has (-1: another size). The canvas holds the picture
// scaled by whole pixels, so every block of it is one of the picture's
// pixels. `expected` is a PNG (Buffer) or {width, height, data: RGBA Buffer}.
export function mismatches(page, expected) {
  const png = Buffer.isBuffer(expected);
  const arg = png ? {png: expected.toString('base64')}
                  : {raw: expected.data.toString('base64'), w: expected.width, h: expected.height};
  return page.evaluate(async ({png, raw, w, h}) => {
    const bytes = (b64) => Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    let want;
    if (png) {
      const bitmap = await createImageBitmap(new Blob([bytes(png)], {type: 'image/png'}));
      w = bitmap.width;
      h = bitmap.height;
      const expected = new OffscreenCanvas(w, h).getContext('2d');
      expected.drawImage(bitmap, 0, 0);
      want = expected.getImageData(0, 0, w, h).data;
    } else {
      want = bytes(raw);
    }
    const canvas = document.getElementById('screen');
    const sx = canvas.width / w, sy = canvas.height / h;
    if (sx !== Math.floor(sx) || sy !== Math.floor(sy) || sx < 1 || sy < 1) return -1;
    const got = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let wrong = 0;
    for (let y = 0; y < h; ++y) {
      for (let x = 0; x < w; ++x) {
        const a = 4 * (y * w + x);
        const b = 4 * ((y * sy + (sy >> 1)) * canvas.width + x * sx + (sx >> 1));
        if (want[a] !== got[b] || want[a + 1] !== got[b + 1] || want[a + 2] !== got[b + 2]) ++wrong;
      }
    }
    return wrong;
  }, arg);
}

// The text screen (640 x 400, 8 x 16 cells) showing these lines in colour 7
// on black, drawn with the font the game was built with.
export function textScreen(lines) {
  const source = readFileSync(join(binaries, 'generated/fonts.cpp'), 'utf8');
  const table = source.slice(source.indexOf('font8x16['));
  const font = [...table.slice(table.indexOf('{'), table.indexOf('};')).replace(/\/\/.*$/gm, '')
    .matchAll(/0x([0-9a-f]{2})/g)].map((m) => parseInt(m[1], 16));
  const width = 640, height = 400, data = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) data[4 * i + 3] = 255;
  lines.forEach((line, row) => [...line].forEach((c, column) => {
    for (let y = 0; y < 16; ++y) {
      for (let x = 0; x < 8; ++x) {
        if (!(font[c.charCodeAt(0) * 16 + y] & (0x80 >> x))) continue;
        data.fill(170, 4 * ((row * 16 + y) * width + column * 8 + x), 4 * ((row * 16 + y) * width + column * 8 + x) + 3);
      }
    }
  }));
  return {width, height, data};
}

// Waits until the canvas shows the PNG's picture; the last count of wrong
// pixels when it never does.
export async function showsPicture(page, png, timeout = 5000) {
  const until = Date.now() + timeout;
  let wrong;
  do {
    wrong = await mismatches(page, png);
    if (wrong === 0) return 0;
    await new Promise((ok) => setTimeout(ok, 40));
  } while (Date.now() < until);
  return wrong;
}

// The headless runner's picture of level 1's password screen, after the
// level tool's solution of level 1 from the title screen: taken a little
// after the screen comes up (the ball's last roll takes its time); and the
// password it shows.
export function level1Password() {
  const moves = solution(1);
  let script = 'idle\nkey s\nidle\n';
  for (const move of moves.slice(0, -1)) script += `key ${move}\nidle\n`;
  script += `key ${moves.at(-1)}\n`;
  const step = 0.1;
  const {out} = headless(script + `run ${step}\nscreen\n`.repeat(40));
  const shown = out.split('\n').findIndex((line) => line.includes('Password for level 2'));
  if (shown < 0) throw new Error('no password screen after level 1:\n' + out);
  const when = (Math.floor(shown / 25) + 1) * step + 0.2;
  const word = out.split('\n')[shown].split(':').at(-1).trim();
  return {moves, word,
          password: headless(script + `run ${when.toFixed(1)}\nshot password\n`).shots.password};
}

// One swipe across the middle of the screen, as a finger makes it.
export async function swipe(page, direction) {
  const box = await (await page.$('#screen')).boundingBox();
  const x = box.x + box.width / 2, y = box.y + box.height / 2, d = box.width / 4;
  const [dx, dy] = {up: [0, -d], down: [0, d], left: [-d, 0], right: [d, 0]}[direction];
  await page.touchscreen.touchStart(x, y);
  await page.touchscreen.touchMove(x + dx / 2, y + dy / 2);
  await page.touchscreen.touchMove(x + dx, y + dy);
  await page.touchscreen.touchEnd();
}
