// The page's controls, on a keyboard and on a touch screen: the port's keys
// (F9 mutes, Tab reaches the buttons), the picture kept at 4:3 in any
// window, the controls beside the picture on a phone held sideways and still
// there in fullscreen, swipes and taps anywhere outside the buttons, held
// arrows that repeat and a help that pages, one line of touch advice the
// first time, the title's letters only where the title shows, and buttons a
// finger can hit, each with a name.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {desktop, forTheTests, headless, keys, open, phone, phoneSideways, rest, showsPicture,
        solution} from './driver.mjs';

let server, browser;
forTheTests((s, b) => { server = s; browser = b; });

// Where the picture and the visible buttons are, in CSS pixels.
const boxes = (page) => page.evaluate(() => {
  const box = (e) => { const r = e.getBoundingClientRect(); return {x: r.x, y: r.y, w: r.width, h: r.height}; };
  const visible = (e) => e.offsetParent !== null && getComputedStyle(e).visibility !== 'hidden';
  return {
    screen: box(document.getElementById('screen')),
    buttons: [...document.querySelectorAll('#bar button')].filter(visible).map((b) =>
      ({...box(b), name: b.getAttribute('aria-label') || b.textContent.trim(), key: b.dataset.key || b.id})),
    window: {w: innerWidth, h: innerHeight},
  };
});
const inside = (b, w) => b.x >= 0 && b.y >= 0 && b.x + b.w <= w.w + 0.5 && b.y + b.h <= w.h + 0.5;
// The game's keys on the screen: the page's own options (mute, fullscreen,
// practice) are not among them.
const padKeys = async (page) => (await boxes(page)).buttons.filter((b) => !['mute', 'full', 'practice', 'contrast', 'keys'].includes(b.key)).map((b) => b.key);

test('F9 mutes and unmutes; Tab moves to the page\'s buttons, not into the game', async () => {
  const page = await open(browser, server.url);
  await page.keyboard.press('F9');
  assert.equal(await page.evaluate(() => vt3.muted), true, 'muted');
  assert.equal(await page.$eval('#mute', (b) => b.getAttribute('aria-pressed')), 'true');
  await page.keyboard.press('F9');
  assert.equal(await page.evaluate(() => vt3.muted), false, 'sound again');
  const reached = [];
  for (let i = 0; i < 3; ++i) {
    await page.keyboard.press('Tab');
    reached.push(await page.evaluate(() => document.activeElement.id));
  }
  assert.deepEqual(reached, ['screen', 'mute', 'full']);
  await page.close();
});

test('the picture keeps 4:3 and the buttons stay in the window at every size', async () => {
  const page = await open(browser, server.url);
  for (const size of [{width: 1280, height: 800}, {width: 400, height: 180}, {width: 300, height: 120},
                      {width: 240, height: 400}, {width: 844, height: 390}]) {
    await page.setViewport(size);
    await page.waitForFunction(({width, height}) => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return r.right <= width + 0.5 && r.bottom <= height + 0.5 && r.width > 0;
    }, {timeout: 5000}, size).catch(() => {});
    const b = await boxes(page);
    const message = JSON.stringify({size, screen: b.screen});
    assert.ok(Math.abs(b.screen.w * 3 - b.screen.h * 4) <= 4, '4:3 at ' + message);
    assert.ok(inside(b.screen, b.window), 'the picture in the window at ' + message);
    for (const button of b.buttons) assert.ok(inside(button, b.window), `${button.name} in the window at ${message}`);
  }
  await page.close();
});

test('a phone held sideways: the controls beside the picture, which has the whole height', async () => {
  const page = await open(browser, server.url, phoneSideways);
  const b = await boxes(page);
  assert.ok(b.screen.h >= b.window.h - 2, `the picture ${b.screen.h} px high of ${b.window.h}`);
  for (const button of b.buttons) {
    assert.ok(button.x >= b.screen.x + b.screen.w - 0.5, `${button.name} beside the picture`);
    assert.ok(inside(button, b.window), `${button.name} in the window`);
  }
  await page.close();
});

test('fullscreen on a touch screen keeps the controls: start, mute and leave', async () => {
  const page = await open(browser, server.url, phone);
  await page.tap('#full');
  await page.waitForFunction(() => document.fullscreenElement !== null, {timeout: 5000});
  const b = await boxes(page);
  const names = b.buttons.map((x) => x.key);
  for (const key of ['s', 'esc', 'mute', 'full']) assert.ok(names.includes(key), `${key} in ${names}`);
  await page.tap('#pad [data-key="s"]');
  await rest(page);
  assert.equal(await page.$eval('#caption', (c) => c.textContent), 'level 1', 'the game started');
  await page.tap('#full');
  await page.waitForFunction(() => document.fullscreenElement === null, {timeout: 5000});
  await page.close();
});

test('a swipe or a tap anywhere outside the buttons is the game\'s', async () => {
  const first = solution(1)[0];
  const {shots} = headless(`idle\nkey s\nidle\nkey ${first}\nidle\nshot moved\n`);
  const page = await open(browser, server.url, phone);
  const b = await boxes(page);
  // Above the picture and every button: the page's empty part.
  const x = b.window.w / 2, y = Math.min(b.screen.y, ...b.buttons.map((button) => button.y)) / 2;
  assert.ok(y > 40, 'room above the picture');
  await page.touchscreen.tap(x, y);  // Enter: the title waits for its letters, and ignores it
  await rest(page);
  await page.tap('#pad [data-key="s"]');
  await rest(page);
  const d = 80;
  const [dx, dy] = {up: [0, -d], down: [0, d], left: [-d, 0], right: [d, 0]}[first];
  await page.touchscreen.touchStart(x, y);
  await page.touchscreen.touchMove(x + dx / 2, y + dy / 2);
  await page.touchscreen.touchMove(x + dx, y + dy);
  await page.touchscreen.touchEnd();
  await rest(page);
  assert.equal(await showsPicture(page, shots.moved), 0, 'pixels that differ from the ball rolled');
  assert.equal(await page.evaluate(() => scrollY), 0, 'the page did not scroll');
  await page.close();
});

test('the help: a held arrow repeats, and a page is one press', async () => {
  const {shots} = headless('idle\nkey i\nidle\nshot top\nkey down\nidle\nshot one\n' +
                           'key down\nidle\n'.repeat(20) + 'shot page\n');
  const page = await open(browser, server.url, phone);
  await page.tap('#pad [data-key="i"]');
  await rest(page);
  assert.equal(await showsPicture(page, shots.top), 0, 'the help at its top');
  await page.tap('#pad [aria-label="Page down"]');
  await rest(page);
  assert.equal(await showsPicture(page, shots.page), 0, 'one page down: 21 lines');
  await page.tap('#pad [aria-label="Page up"]');
  await rest(page);
  assert.equal(await showsPicture(page, shots.top), 0, 'back at the top');
  const down = await (await page.$('#pad [aria-label="Down"]')).boundingBox();
  await page.touchscreen.touchStart(down.x + down.width / 2, down.y + down.height / 2);
  await new Promise((ok) => setTimeout(ok, 1200));
  await page.touchscreen.touchEnd();
  await rest(page);
  assert.notEqual(await showsPicture(page, shots.one, 500), 0, 'further than one line');
  assert.notEqual(await showsPicture(page, shots.top, 500), 0, 'moved at all');
  await page.close();
});

test('touch: one line of advice the first time, the title\'s letters only on the title, buttons a finger hits', async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await open(context, server.url, phone);
    assert.match(await page.$eval('#notice', (n) => n.textContent), /^Swipe to roll the ball, tap to go on/);
    assert.deepEqual(await padKeys(page), ['s', 'p', 'i', 'q', 'esc'], 'the title\'s keys');
    for (const button of (await boxes(page)).buttons) {
      assert.ok(button.w >= 48 && button.h >= 48, `${button.name}: ${button.w} x ${button.h}`);
      assert.ok(button.name.length > 1, `a name for ${button.key}: "${button.name}"`);
    }
    await page.tap('#pad [data-key="s"]');
    await rest(page);
    assert.deepEqual(await padKeys(page), ['esc'], 'in play: only Esc, the rest is swipes');
    await page.tap('#pad [data-key="esc"]');  // giving up: the game-over screen, with no menu
    await page.waitForFunction(() => document.getElementById('caption').textContent === '');
    assert.deepEqual(await padKeys(page), ['esc'], 'the game-over screen offers no letters');
    await page.reload();
    await rest(page);
    assert.equal(await page.$eval('#notice', (n) => n.textContent), '', 'said once');
  } finally {
    await context.close();
  }
});

test('desktop: the keyboard\'s keys below the picture, no on-screen keys', async () => {
  const page = await open(browser, server.url, desktop);
  assert.deepEqual(await padKeys(page), []);
  await keys(page, 's');
  assert.equal(await page.$eval('#caption', (c) => c.textContent), 'level 1');
  await page.close();
});
