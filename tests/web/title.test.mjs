// The title screen in the browser shows exactly the headless runner's picture.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {headless, launch, open, serve, showsPicture} from './driver.mjs';

test('the title screen is pixel for pixel the headless shot', async () => {
  const {shots} = headless('idle\nshot title\n');
  const server = await serve();
  const browser = await launch();
  try {
    const page = await open(browser, server.url);
    assert.equal(await showsPicture(page, shots.title), 0, 'pixels that differ');
    // Nothing was loaded from anywhere but the page's own folder.
    assert.deepEqual([...new Set(server.requests)].sort(),
                     ['/', '/data.pak', '/page.js', '/speaker.js', '/vt3.js', '/vt3.wasm', '/wave.wasm']);
  } finally {
    await browser.close();
    await server.close();
  }
});
