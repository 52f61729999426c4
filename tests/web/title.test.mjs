// The title screen in the browser shows exactly the headless runner's picture,
// fitted into the window as the desktop fits it.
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
    // In the largest 4:3 box of the window, from a whole-pixel upscale at
    // least as large; again after the window changes its shape.
    for (const viewport of [null, {width: 700, height: 900}]) {
      if (viewport) await page.setViewport(viewport);
      const fit = () => page.evaluate(() => {
        const c = document.getElementById('screen'), r = c.getBoundingClientRect();
        return {w: r.width, h: r.height, cw: c.width, ch: c.height, vw: innerWidth,
                vh: innerHeight - document.getElementById('bar').offsetHeight};
      });
      await page.waitForFunction((w) => document.getElementById('screen').getBoundingClientRect().width <= w,
                                 {}, viewport ? viewport.width : 1e9);
      const f = await fit();
      const message = JSON.stringify(f);
      assert.ok(Math.abs(f.w * 3 - f.h * 4) <= 4 && (f.vw - f.w < 2 || f.vh - f.h < 2), message);
      assert.ok(f.cw % 320 === 0 && f.ch % 200 === 0 && f.cw >= f.w && f.ch >= f.h, message);
      assert.equal(await showsPicture(page, shots.title), 0, 'pixels that differ at ' + message);
    }
    // Nothing was loaded from anywhere but the page's own folder: the
    // game's files, the favicon and the service worker, which keeps the
    // same files and nothing more; the browser may ask for the manifest.
    // The speaker comes with the first key (tones.test.mjs).
    await page.evaluate(() => navigator.serviceWorker.ready);
    const game = ['/', '/data.pak', '/icon.svg', '/page.js', '/sw.js', '/vt3.js', '/vt3.wasm'];
    assert.deepEqual([...new Set(server.requests)].filter((path) => path !== '/manifest.webmanifest').sort(), game);
  } finally {
    await browser.close();
    await server.close();
  }
});
