// A broken file in the page's data: the run-time error shows on the screen
// as on the PC, and after a key the page offers to start again.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {dataFiles, pack} from '../../web/pack.mjs';
import {dataDir, launch, open, serve, showsPicture, textScreen} from './driver.mjs';

test('a broken data file gives the run-time error, then the offer to start again', async () => {
  // An empty speed.dat: reading the speed runs past the end of the file.
  const files = dataFiles(dataDir).map(([name, bytes]) => [name, name === 'speed.dat' ? Buffer.alloc(0) : bytes]);
  const server = await serve(undefined, {'/data.pak': pack(files)});
  const browser = await launch();
  try {
    const page = await open(browser, server.url);
    const screen = textScreen(['Loading files...', 'Input past end of file', 'Hit any key to return to system']);
    assert.equal(await showsPicture(page, screen), 0, 'pixels that differ');
    assert.ok(await page.evaluate(() => vt3.running), 'waits for a key first');
    assert.match((await page.evaluate(() => vt3.errors)).join('\n'), /^vt3: Input past end of file$/m);

    await page.keyboard.press('x');
    await page.waitForFunction(() => !vt3.running);
    assert.match(await page.$eval('#ended', (e) => e.classList.contains('shown') && e.textContent), /Start again/);
    await page.click('#again');
    await page.waitForFunction(() => vt3.running);
    assert.equal(await showsPicture(page, screen), 0, 'started again, with the same error');
  } finally {
    await browser.close();
    await server.close();
  }
});
