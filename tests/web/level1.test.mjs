// Level 1 played to its password screen in the browser, once with the
// keyboard at a desktop size and once with touch alone on a phone-sized
// screen; the password screen is pixel for pixel the headless runner's. Then
// its password typed on the phone's own keyboard starts level 2.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {headless, keys, launch, level1Password, open, pastPasswordScreen, phone, rest, serve, showsPicture, swipe} from './driver.mjs';

let server, browser, expected;
before(async () => {
  expected = level1Password();
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser.close();
  await server.close();
});

test('level 1 with the keyboard', async () => {
  const page = await open(browser, server.url);
  await keys(page, 's', ...expected.moves.slice(0, -1));
  await page.keyboard.press(keyName(expected.moves.at(-1)));
  assert.equal(await showsPicture(page, expected.password), 0, 'pixels that differ');
});

test('level 1 with touch alone on a phone', async () => {
  const page = await open(browser, server.url, phone);
  assert.ok(await page.$eval('#pad', (p) => p.offsetParent !== null), 'the on-screen keys show');
  await page.tap('#pad [data-key="s"]');
  await rest(page);
  for (const move of expected.moves.slice(0, -1)) {
    await swipe(page, move);
    await rest(page);
  }
  await swipe(page, expected.moves.at(-1));
  assert.equal(await showsPicture(page, expected.password), 0, 'pixels that differ');
});

// The player's own keys change what a key does, never what a swipe does.
test('level 1 with touch alone, the arrows bound to letters', async () => {
  const page = await open(browser, server.url, phone);
  await page.evaluate(() => localStorage.setItem('vt3-keys',
    'up = w\ndown = x\nleft = a\nright = d\n'));
  await page.reload();
  await rest(page);
  await page.tap('#pad [data-key="s"]');
  await rest(page);
  for (const move of expected.moves.slice(0, -1)) {
    await swipe(page, move);
    await rest(page);
  }
  await swipe(page, expected.moves.at(-1));
  assert.equal(await showsPicture(page, expected.password), 0, 'pixels that differ');
});

test('a password typed on the phone\'s keyboard', async () => {
  const {shots} = headless(`idle\nkey p\nidle\ntype ${expected.word}\nkey enter\nidle\nshot level2\n`);
  const page = await open(browser, server.url, phone);
  await page.tap('#pad [data-key="p"]');
  // The game waits for a line: the text field that brings up the keyboard has the focus.
  await page.waitForFunction(() => document.activeElement.id === 'typing');
  await page.keyboard.type(expected.word, {delay: 20});
  await page.tap('#screen');  // a tap is Enter
  await rest(page, {quiet: pastPasswordScreen});
  assert.equal(await showsPicture(page, shots.level2), 0, 'pixels that differ from level 2');
});

function keyName(move) {
  return {up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight'}[move];
}
