// Level 1 played to its password screen in the browser, once with the
// keyboard at a desktop size and once with touch alone on a phone-sized
// screen; the password screen is pixel for pixel the headless runner's.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {keys, launch, level1Password, open, phone, rest, serve, showsPicture, swipe} from './driver.mjs';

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

function keyName(move) {
  return {up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight'}[move];
}
