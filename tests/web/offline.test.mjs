// The page installed and played offline: after one visit the service worker
// has its files, and with the site gone the game starts and level 1 plays
// to its password; after a visit in which the sound started, it sounds
// offline too. A new version of the page is fetched in the background and
// shown on the next visit, never in the page already open.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {after, before, test} from 'node:test';
import {keys, launch, level1Password, open, rest, serve, showsPicture, site, solution} from './driver.mjs';

let browser, expected;
before(async () => {
  expected = level1Password();
  browser = await launch();
});
after(() => browser.close());

// The page open, its service worker running and its files kept.
async function installed(context, url) {
  const page = await open(context, url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  return page;
}

test('after one visit the game starts and plays with the site gone', async () => {
  const server = await serve();
  const context = await browser.createBrowserContext();
  try {
    const page = await installed(context, server.url);
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      return (await fetch(link.href)).json();
    });
    assert.deepEqual(manifest.icons.map((i) => i.sizes), ['192x192', '512x512', 'any'], 'the installed page\'s icons');
    await server.close();
    await page.reload();
    await rest(page);
    assert.equal(await page.evaluate(() => vt3.failed), null);
    await keys(page, 's', ...expected.moves.slice(0, -1));
    await page.keyboard.press({up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight'}[expected.moves.at(-1)]);
    assert.equal(await showsPicture(page, expected.password), 0, 'pixels that differ from level 1\'s password screen');
  } finally {
    await context.close();
    await server.close().catch(() => {});
  }
});

// Practice plays on the game's full program, which the first visit does
// not fetch: turned on when it cannot be fetched (the site answers with an
// error, as the service worker's fetch with the network gone fails), the
// page keeps the game it has and says why; fetched, the program is kept and
// practice plays offline.
test('practice is turned on only once its program is fetched, and then plays offline', async () => {
  const server = await serve();
  const context = await browser.createBrowserContext();
  try {
    const page = await installed(context, server.url);
    await page.waitForFunction(() => navigator.serviceWorker.controller);
    server.overrides['/vt3-full.wasm'] = {status: 503};
    await page.click('#practice');
    await page.waitForFunction(() => /^Practice cannot be turned on now/.test(
      document.getElementById('notice').textContent), {polling: 50, timeout: 10000});
    assert.equal(await page.$eval('#practice', (b) => b.getAttribute('aria-pressed')), 'false');
    assert.equal(await page.evaluate(() => vt3.failed), null, 'the game goes on');
    delete server.overrides['/vt3-full.wasm'];
    await Promise.all([page.waitForNavigation(), page.click('#practice')]);
    await rest(page);
    assert.ok(server.requests.includes('/vt3-full.wasm'));
    await server.close();
    await page.reload();
    await rest(page);
    assert.equal(await page.evaluate(() => vt3.failed), null);
    assert.equal(await page.$eval('#practice', (b) => b.getAttribute('aria-pressed')), 'true');
  } finally {
    await context.close();
    await server.close().catch(() => {});
  }
});

// The speaker's files come with the first key (tones.test.mjs): the worker
// keeps them whether that key came after it took over the page or before.
for (const keyFirst of [false, true]) {
  test(`after a visit with sound, it sounds with the site gone (the first key ${keyFirst ? 'before' : 'after'} the worker)`, async () => {
    const server = await serve();
    const context = await browser.createBrowserContext();
    try {
      // The worker comes late: only when the test registers it again.
      if (keyFirst) server.overrides['/sw.js'] = {status: 503};
      const page = await open(context, server.url);
      if (keyFirst) {
        await keys(page, 's');
        assert.equal(await page.evaluate(() => navigator.serviceWorker.controller), null);
        delete server.overrides['/sw.js'];
        await page.evaluate(() => navigator.serviceWorker.register('sw.js'));
      } else {
        await page.waitForFunction(() => navigator.serviceWorker.controller);
        await keys(page, 's');
      }
      await page.waitForFunction(async () => !!(await caches.match('speaker.js')) && !!(await caches.match('wave.wasm')),
                                 {polling: 50, timeout: 10000});
      await server.close();
      await page.reload();
      await rest(page);
      await keys(page, 's', solution(1)[0]);
      const {tones, failed, notice} = await page.evaluate(() => ({
        tones: vt3.tones, failed: vt3.failed, notice: document.getElementById('notice').textContent}));
      assert.equal(failed, null);
      assert.ok(tones.length > 0 && tones[0].begin >= 0, 'the first roll sounded on the speaker');
      assert.equal(notice, '');
    } finally {
      await context.close();
      await server.close().catch(() => {});
    }
  });
}

test('a new version is shown on the next visit, never in the open page', async () => {
  const index = readFileSync(join(site, 'index.html'), 'utf8');
  const sw = readFileSync(join(site, 'sw.js'), 'utf8');
  const server = await serve();
  const context = await browser.createBrowserContext();
  try {
    const first = await installed(context, server.url);
    // The site is updated: another page, and a service worker of another version.
    server.overrides['/index.html'] = Buffer.from(index.replace('<title>', '<meta name="version" content="2"><title>'));
    // (The site's sw.js is minified: its version is const version="...".)
    const nextSw = sw.replace(/(const version ?= ?)(['"])[^'"]*\2/, "$1'next'");
    assert.notEqual(nextSw, sw, "sw.js names its version");
    server.overrides['/sw.js'] = Buffer.from(nextSw);
    const version = (page) => page.$eval('head', (h) => h.querySelector('meta[name=version]')?.content || '1');
    // A reload in the open tab: the new version is fetched, but waits.
    await first.reload();
    await rest(first);
    assert.equal(await version(first), '1', 'the version the tab began with');
    await first.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      await r.update();
      while (!r.waiting) await new Promise((ok) => setTimeout(ok, 50));
    });
    assert.equal(await version(first), '1', 'nothing changed under the running game');
    await first.close();
    // Every tab of the old version is closed: the new worker takes over, and
    // drops the old version's files.
    const onlyNext = async () => {
      for (const target of context.targets().filter((t) => t.type() === 'service_worker')) {
        // A worker that has just ended may still be listed, and never answer.
        const kept = await Promise.race([
          target.worker().then((w) => w.evaluate(() => caches.keys())).catch(() => []),
          new Promise((ok) => setTimeout(() => ok([]), 500))]);
        if (kept.length === 1 && kept[0] === 'vt3-next') return true;
      }
      return false;
    };
    for (let tries = 0; !(await onlyNext()); ++tries) {
      assert.ok(tries < 100, 'the new version took over');
      await new Promise((ok) => setTimeout(ok, 100));
    }
    // The next visit.
    const next = await open(context, server.url);
    assert.equal(await version(next), '2');
  } finally {
    await context.close();
    await server.close();
  }
});
