// What the page says when the game cannot start: in words a player
// understands, with what can be done about it (try again, or the normal game
// when a replay cannot be played), and nothing left uncaught in the console.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {consoleErrors, desktop, forTheTests, rest} from './driver.mjs';

let server, browser;
forTheTests((s, b) => { server = s; browser = b; });

const cases = [
  {what: 'the game\'s data answered 503', broken: {'/data.pak': {status: 503}},
   says: /^The game could not be downloaded \(data\.pak: the server answered 503\)\.\nCheck the connection, then try again\.$/,
   button: '#again', then: 'the game, once the file is there'},
  {what: 'the game\'s code answered 503', broken: {'/vt3.wasm': {status: 503}},
   says: /^The game could not be downloaded \(vt3\.wasm: the server answered 503\)\./,
   button: '#again', then: 'the game, once the file is there'},
  {what: 'a replay that is not there', query: '?replay=replays/none.vt3replay',
   says: /^The replay none\.vt3replay was not found on this site\.$/,
   button: '#normal', then: 'the normal game'},
  {what: 'a browser without WebAssembly', noWebAssembly: true,
   says: /^This browser cannot run the game: it has no WebAssembly/},
];

for (const c of cases) {
  test(`${c.what}: the page says so`, async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(desktop);
    const errors = consoleErrors(page);
    if (c.noWebAssembly) await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
    Object.assign(server.overrides, c.broken);
    try {
      await page.goto(server.url + (c.query || ''));
      await page.waitForSelector('#ended.shown', {timeout: 20000});
      assert.match(await page.$eval('#ended-text', (e) => e.textContent), c.says);
      assert.equal(await page.$eval('#replay-line', (e) => e.textContent), '', 'no replay said to play');
      const shown = await page.$$eval('#ended button', (bs) => bs.filter((b) => !b.hidden).map((b) => '#' + b.id));
      assert.deepEqual(shown, c.button ? [c.button] : [], 'what the player can do');
      if (c.button) {
        // The network is back: the button brings the game.
        for (const path of Object.keys(c.broken || {})) delete server.overrides[path];
        await page.click(c.button);
        await rest(page);
        assert.equal(await page.evaluate(() => vt3.failed), null, c.then);
        assert.ok(!page.url().includes('replay='), 'the normal game, not the replay');
      }
      assert.deepEqual(errors, [], 'errors in the console');
    } finally {
      for (const path of Object.keys(c.broken || {})) delete server.overrides[path];
      await context.close();
    }
  });
}

test('a broken page after the start: Start again starts afresh', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = consoleErrors(page);
  try {
    await page.goto(server.url);
    await rest(page);
    // The game's runtime gives up (as a failed allocation makes it).
    await page.evaluate(() => { try { Module.onAbort('out of memory'); } catch (e) { /* */ } });
    assert.match(await page.$eval('#ended-text', (e) => e.textContent), /^The game stopped unexpectedly \(out of memory\)\.$/);
    await page.click('#again');
    await rest(page);
    assert.equal(await page.evaluate(() => vt3.failed), null, 'a game that plays');
    assert.deepEqual(errors, [], 'errors in the console');
  } finally {
    await context.close();
  }
});

test('without JavaScript the page says what it needs', async () => {
  const page = await browser.newPage();
  try {
    await page.setJavaScriptEnabled(false);
    await page.goto(server.url);
    const said = await page.$eval('noscript p', (p) => p.getBoundingClientRect().height > 0 && p.textContent);
    assert.match(said, /JavaScript, which is turned off in this browser/);
  } finally {
    await page.close();
  }
});
