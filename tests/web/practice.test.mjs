// Practice in the page: off until its button turns it on (kept in the
// page's storage; in a game it asks first, since it starts the game again),
// then the caption shows the rolls against par and the hint, R, U and H work from the keyboard, the picture after an undo across
// level 8's trap is the headless runner's with --practice, and a touch
// screen's keys show restart, undo and hint in play only while practice is on.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {forTheTests, headless, keys, open, pastPasswordScreen, phone, rest, showsPicture,
        swipe} from './driver.mjs';

let server, browser;
forTheTests((s, b) => { server = s; browser = b; });

const caption = (page) => page.$eval('#caption', (c) => c.textContent);
const pressed = (page) => page.$eval('#practice', (b) => b.getAttribute('aria-pressed'));

async function levelEight(page) {
  // The password entry's cursor blinks: no rest until the line is typed.
  await page.keyboard.press('p');
  await page.keyboard.type('gronfalask', {delay: 20});
  await keys(page, 'enter', 'Space');
}

test('practice is off until its button turns it on, asking first in a game', {timeout: 120000}, async () => {
  const page = await open(browser, server.url);
  assert.equal(await pressed(page), 'false');
  await levelEight(page);
  assert.equal(await caption(page), 'level 8, password gronfalask');
  await keys(page, 'h');
  assert.equal(await caption(page), 'level 8, password gronfalask', 'H is no key of the game');
  // In a game the button asks first, its keys the dialog's: going on keeps the game.
  await page.click('#practice');
  await page.waitForSelector('#ask[open]');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Go on playing');
  await page.keyboard.press('Escape');
  await page.waitForSelector('#ask:not([open])');
  await rest(page);
  assert.equal(await caption(page), 'level 8, password gronfalask', 'the game goes on');
  assert.equal(await pressed(page), 'false');
  // Starting again: the game with practice.
  await page.click('#practice');
  await Promise.all([page.waitForNavigation(), page.click('#ask button[value="yes"]')]);
  await rest(page);
  assert.equal(await pressed(page), 'true');
  await levelEight(page);
  assert.equal(await caption(page), 'level 8, password gronfalask; rolls 0, par 8');
  await keys(page, 'h');
  assert.equal(await caption(page), 'level 8, password gronfalask; rolls 0, par 8; hint: ↓ down');
  await keys(page, 'up');
  assert.equal(await caption(page), 'level 8, password gronfalask; rolls 1, par 8');
  await keys(page, 'u');
  assert.equal(await caption(page), 'level 8, password gronfalask; rolls 0, par 8');
  const {shots} = headless(
    'idle\nkey p\nidle\ntype gronfalask\nkey enter\nidle\nkey space\nidle\nkey h\nidle\n' +
    'key up\nidle\nkey u\nidle\nshot undone\n', {options: ['--practice']});
  assert.equal(await showsPicture(page, shots.undone), 0, 'pixels that differ');
  // Off again for the tests that follow.
  await page.click('#practice');
  await Promise.all([page.waitForNavigation(), page.click('#ask button[value="yes"]')]);
  await rest(page);
  assert.equal(await pressed(page), 'false');
  await page.close();
});

test('the touch keys show the aids in play only with practice', {timeout: 120000}, async () => {
  const labels = (page) => page.$$eval('#pad button', (bs) => bs.map((b) => b.dataset.key));
  const page = await open(browser, server.url, phone);
  await page.tap('#pad [data-key="s"]');
  await rest(page);
  assert.deepEqual(await labels(page), ['esc']);
  await page.evaluate(() => localStorage.setItem('vt3-practice', '1'));
  await page.reload();
  await rest(page);
  assert.ok((await labels(page)).includes('g'), 'the level select on the title');
  // The password entry takes letters: the aids' buttons would type there.
  await page.tap('#pad [data-key="p"]');
  await page.waitForFunction(() => !document.querySelector('#pad [data-key="g"]'));
  assert.deepEqual(await labels(page), ['esc'], 'on the password entry');
  await page.reload();
  await rest(page);
  await page.tap('#pad [data-key="s"]');
  await rest(page);
  assert.deepEqual(await labels(page), ['esc', 'r', 'u', 'h']);
  await swipe(page, 'down');
  await rest(page);
  assert.match(await caption(page), /; rolls 1, par \d+$/);
  await page.tap('#pad [data-key="u"]');
  await rest(page);
  assert.match(await caption(page), /; rolls 0, par \d+$/);
  await page.tap('#pad [data-key="h"]');
  await rest(page);
  assert.match(await caption(page), /; hint: . (up|down|left|right)$/);
  await page.tap('#pad [data-key="r"]');
  await rest(page, {quiet: pastPasswordScreen});
  assert.match(await caption(page), /; rolls 0, par \d+$/);
  await page.evaluate(() => localStorage.removeItem('vt3-practice'));
  await page.close();
});
