// What a player downloads before the title screen is up: every file the
// page asks for until the game rests on the title, each compressed with gzip
// -9, stays within the page's budget. The page's build writes each file's
// .gz beside it; a server that sends those sends exactly that file.
import assert from 'node:assert/strict';
import {existsSync, readFileSync} from 'node:fs';
import {join} from 'node:path';
import {test} from 'node:test';
import {gunzipSync, gzipSync} from 'node:zlib';
import {launch, open, serve, site} from './driver.mjs';

// In KB of 1024 bytes. Lower it as the page shrinks; raising it is a choice
// to be made in the open, with the sizes below in its commit.
const budgetKB = 108;

test(`the page's start download, gzip -9, is at most ${budgetKB} KB`, async () => {
  const server = await serve();
  const browser = await launch();
  let files;
  try {
    const page = await open(browser, server.url);
    // Until the service worker is active: it has kept every file it keeps at
    // the start.
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    // The service worker's fetches count: they are downloaded at the start too.
    files = [...new Set(server.requests)].sort();
  } finally {
    await browser.close();
    await server.close();
  }
  let total = 0;
  const sizes = [];
  for (const request of files) {
    const path = request === '/' ? '/index.html' : request;
    const bytes = readFileSync(join(site, path));
    const gz = gzipSync(bytes, {level: 9}).length;
    total += gz;
    sizes.push(`${request.slice(1) || '(the page)'} ${(gz / 1024).toFixed(1)}`);
    const beside = join(site, path + '.gz');
    assert.ok(existsSync(beside), `${path}.gz is missing`);
    assert.ok(gunzipSync(readFileSync(beside)).equals(bytes), `${path}.gz is not ${path}`);
  }
  const message = `${(total / 1024).toFixed(1)} KB: ${sizes.join(', ')}`;
  console.log(`start download, gzip -9: ${message}`);
  assert.ok(total <= budgetKB * 1024, `over the budget of ${budgetKB} KB: ${message}`);
});
