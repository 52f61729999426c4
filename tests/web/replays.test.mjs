// The replays recorded in the window (tests/replays), verified in the page:
// each is played there in no time and must end where it was recorded. A
// replay with one key changed is found to differ, a damaged one is refused
// with its line, and a watched replay is stopped with Esc; a replay shows
// none of the controls that do nothing there. While a level is
// played, the caption under the screen names it and its password.
import assert from 'node:assert/strict';
import {readdirSync, readFileSync} from 'node:fs';
import {execFileSync} from 'node:child_process';
import {join} from 'node:path';
import {test} from 'node:test';
import {binaries, desktop, forTheTests, keys, level1Password, open, phone, rest, top} from './driver.mjs';

const folder = join(top, 'tests/replays');
const recorded = readdirSync(folder).filter((name) => name.endsWith('.vt3replay')).sort();
const trap = readFileSync(join(folder, 'trap-password-game-over.vt3replay'), 'latin1');

// The trap replay with its first key line changed, or cut short in it.
const firstKey = trap.indexOf('\nkey ') + 1;
const keyLine = trap.slice(firstKey, trap.indexOf('\n', firstKey)).split(' ');
const changed = trap.slice(0, firstKey) +
  [...keyLine.slice(0, 4), keyLine[4] === 'right' ? 'left' : 'right', ...keyLine.slice(5)].join(' ') +
  trap.slice(trap.indexOf('\n', firstKey));
const cutShort = trap.slice(0, trap.indexOf(' ', firstKey + 4));
// The trap replay without its last key (the one that quits): the game then
// waits for a key the recording does not have.
const lastKey = trap.lastIndexOf('\nkey ') + 1;
const withoutLastKey = trap.slice(0, lastKey) + trap.slice(trap.indexOf('\n', lastKey) + 1);
const lineOfFirstKey = trap.slice(0, firstKey).split('\n').length;

let server, browser;
forTheTests((s, b) => { server = s; browser = b; }, () => {
  const overrides = {'/replays/changed.vt3replay': Buffer.from(changed, 'latin1'),
                     '/replays/cut.vt3replay': Buffer.from(cutShort, 'latin1'),
                     '/replays/short.vt3replay': Buffer.from(withoutLastKey, 'latin1')};
  for (const name of recorded) overrides['/replays/' + name] = readFileSync(join(folder, name));
  return overrides;
});

// Opens the page with a replay and waits for the program to end.
async function played(query, timeout = 120000) {
  const page = await browser.newPage();
  await page.setViewport(desktop);
  page.on('pageerror', (e) => console.error('page error:', e.message));
  await page.goto(server.url + '?' + query);
  await page.waitForFunction(() => window.vt3 && vt3.lastEnd, {timeout, polling: 100});
  const end = await page.evaluate(() => ({...vt3.lastEnd, shown: document.getElementById('ended-text').textContent}));
  await page.close();
  return end;
}

// The lines of a verify that say whether practice was on and time each level.
const splits = (text) => text.split('\n').filter((l) => /^(split |practice: |aids: )/.test(l));

for (const name of recorded) {
  test(`${name} verifies in the page`, {timeout: 180000}, async () => {
    const end = await played(`replay=replays/${name}&verify`);
    assert.equal(end.status, 0, end.message);
    assert.match(end.message, /\nreplay verified\n$/);
    assert.match(end.shown, /replay verified/);
    // The splits are the PC's own time: the page's are the headless runner's.
    const out = execFileSync(join(binaries, 'vt3'),
                             ['--headless', '--replay', join(folder, name), '--verify'], {encoding: 'utf8'});
    assert.ok(splits(out).some((l) => l.startsWith('split level ')), out);
    assert.deepEqual(splits(end.message), splits(out));
  });
}

test('a replay with a changed key differs, and says where', async () => {
  const end = await played('replay=replays/changed.vt3replay&verify');
  assert.equal(end.status, 1, end.message);
  assert.match(end.message, new RegExp(`replay differs: line ${lineOfFirstKey + 1}: `));
});

test('a damaged replay is refused with its line', async () => {
  const end = await played('replay=replays/cut.vt3replay&verify');
  assert.equal(end.status, 2, end.message);
  assert.match(end.message, new RegExp(`^The replay cannot be played: /replays/cut.vt3replay, line ${lineOfFirstKey}: .*cut short`));
});

test('a replay from another site is not fetched', async () => {
  const page = await browser.newPage();
  await page.goto(server.url + '?replay=' + encodeURIComponent('http://example.invalid/x.vt3replay'));
  await page.waitForSelector('#ended.shown', {timeout: 20000});
  assert.equal(await page.$eval('#ended-text', (e) => e.textContent),
               'The replay http://example.invalid/x.vt3replay is on another site; the page plays only replays of its own site.');
  assert.ok(await page.$eval('#normal', (b) => !b.hidden), 'offers the normal game');
  assert.equal(await page.evaluate(() => vt3.lastEnd), null, 'the program never started');
  await page.close();
});

test('a watched replay plays at its pace and Esc stops it', async () => {
  const page = await browser.newPage();
  await page.setViewport(desktop);
  await page.goto(server.url + '?replay=replays/trap-password-game-over.vt3replay');
  await page.waitForFunction(() => window.vt3 && vt3.frames > 0, {timeout: 20000});
  await new Promise((ok) => setTimeout(ok, 1000));
  assert.equal(await page.evaluate(() => vt3.lastEnd), null, 'the replay has not ended after a second');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => vt3.lastEnd, {timeout: 20000});
  assert.deepEqual(await page.evaluate(() => vt3.lastEnd), {status: 0, message: 'The replay has ended.'});
  await page.close();
});

test('a watched replay says it is one, paused, and how it ended; it invites the click for sound', async () => {
  const page = await browser.newPage();
  await page.setViewport(desktop);
  await page.goto(server.url + '?replay=replays/trap-password-game-over.vt3replay');
  await page.waitForFunction(() => window.vt3 && vt3.frames > 0, {timeout: 20000});
  const line = () => page.$eval('#replay-line', (l) => l.textContent);
  assert.match(await line(), /^Replay trap-password-game-over\.vt3replay: playing\. .*♪ Sound$/);
  await page.click('#replay-line button');
  assert.ok(await page.evaluate(() => vt3.sound), 'the sound started');
  assert.equal(await page.$('#replay-line button'), null, 'the invitation has gone');
  await page.keyboard.press('Space');
  await page.waitForFunction(() => /: paused\. Space goes on/.test(document.getElementById('replay-line').textContent));
  await page.keyboard.press('Space');
  for (let i = 0; i < 4; ++i) await page.keyboard.press('+');
  await page.waitForFunction(() => /playing at 16x/.test(document.getElementById('replay-line').textContent));
  await page.waitForFunction(() => /played to its end, as recorded/.test(document.getElementById('replay-line').textContent),
                             {timeout: 60000, polling: 100});
  assert.equal(await page.evaluate(() => vt3.lastEnd), null, 'the last screen stays until a key');
  await page.keyboard.press('x');
  await page.waitForFunction(() => vt3.lastEnd);
  assert.equal(await page.$eval('#ended-text', (e) => e.textContent), 'The replay has ended.');
  await page.close();
});

test('a replay shows only what acts there: no keyboard help or practice, and no keys once a verify ended', async () => {
  const visible = (page, selector) => page.$$eval(selector, (es) => es.filter((e) => e.checkVisibility()).map((e) => e.id));
  let page = await browser.newPage();
  await page.setViewport(desktop);
  await page.goto(server.url + '?replay=replays/trap-password-game-over.vt3replay');
  await page.waitForFunction(() => window.vt3 && vt3.frames > 0, {timeout: 20000});
  assert.deepEqual(await visible(page, '#help, #practice, #mute'), ['mute'], 'while watched');
  await page.close();
  // On a touch screen, where the game's keys are buttons.
  page = await browser.newPage();
  await page.setViewport(phone);
  await page.goto(server.url + '?replay=replays/trap-password-game-over.vt3replay&verify');
  await page.waitForFunction(() => window.vt3 && vt3.lastEnd, {timeout: 120000, polling: 100});
  assert.deepEqual(await page.$$eval('#pad button', (bs) => bs.map((b) => b.dataset.key)), [], 'after a verify');
  await page.close();
});

test('a watched replay that parts from its recording says so, and where', async () => {
  const page = await browser.newPage();
  await page.setViewport(desktop);
  await page.goto(server.url + '?replay=replays/short.vt3replay');
  await page.waitForFunction(() => window.vt3 && vt3.frames > 0, {timeout: 20000});
  for (let i = 0; i < 4; ++i) await page.keyboard.press('+');
  await page.waitForFunction(() => /parted/.test(document.getElementById('replay-line').textContent),
                             {timeout: 60000, polling: 100});
  assert.match(await page.$eval('#replay-line', (l) => l.textContent),
               /^Replay short\.vt3replay parted from its recording: the game went on past the end of the recording \(line \d+\)/);
  await page.keyboard.press('x');
  await page.waitForFunction(() => vt3.lastEnd);
  const {status, message} = await page.evaluate(() => vt3.lastEnd);
  assert.equal(status, 1);
  assert.match(message, /^The replay parted from its recording: the game went on past the end .+\.$/);
  await page.close();
});

test('the caption names the level being played and its password', async () => {
  const expected = level1Password();
  const page = await open(browser, server.url);
  const caption = () => page.$eval('#caption', (c) => c.textContent);
  assert.equal(await caption(), '');
  await keys(page, 's');
  assert.equal(await caption(), 'level 1');
  assert.equal(await page.title(), 'Vask Trolmy 3 - level 1');
  await keys(page, ...expected.moves);
  await rest(page, {timeout: 20000, quiet: 3000});
  assert.equal(await caption(), `level 2, password ${expected.word}`);
  await page.close();
});
