// The speed changed on the title screen is saved when the game quits, kept
// by the browser, and shown by the title screen after a reload.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {headless, keys, launch, open, removeDir, rest, serve, showsPicture, tempDir} from './driver.mjs';

test('the speed survives a reload', async () => {
  const home = tempDir();
  const server = await serve();
  const browser = await launch();
  try {
    headless('idle\nkey right\nidle\nkey q\n', {home});
    const {shots} = headless('idle\nshot title\n', {home});
    const page = await open(browser, server.url);
    await keys(page, 'right');
    await page.keyboard.press('q');
    await page.waitForFunction(() => !vt3.running);
    assert.ok(await page.$eval('#ended', (e) => e.classList.contains('shown')), 'offers to start again');
    await page.reload();
    await rest(page);
    assert.equal(await showsPicture(page, shots.title), 0, 'pixels that differ from the saved speed');
  } finally {
    await browser.close();
    await server.close();
    removeDir(home);
  }
});
