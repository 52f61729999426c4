// What the browser keeps of the game: the speed changed on the title screen.
// It is kept when the page is hidden (the tab may never come back), a tab
// that did not change it leaves another tab's change alone, clearing the
// site's data under a running page does not lose the next save, and a
// browser that keeps nothing at all still plays, and says so once.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {blockedSiteData, headless, keys, launch, open, removeDir, rest, serve, showsPicture, tempDir} from './driver.mjs';

let server, browser, faster;
before(async () => {
  server = await serve();
  browser = await launch();
  // The title screen after the speed was raised once and kept.
  const home = tempDir();
  try {
    headless('idle\nkey right\nidle\nkey q\n', {home});
    faster = headless('idle\nshot title\n', {home}).shots.title;
  } finally {
    removeDir(home);
  }
});
after(async () => {
  await browser.close();
  await server.close();
});

// A browser context of its own: its own site data, as a fresh profile.
async function fresh() {
  const context = await browser.createBrowserContext();
  return {context, open: (url = server.url) => open(context, url)};
}

// The page told it is hidden, as when the player switches tabs or apps.
function hide(page) {
  return page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
    Object.defineProperty(document, 'hidden', {value: true, configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  });
}

// Whether a new tab's title screen shows the raised speed.
async function keptFaster(context) {
  const page = await open(context, server.url);
  const wrong = await showsPicture(page, faster, 2000);
  await page.close();
  return wrong === 0;
}

test('the speed is kept when the page is hidden, without quitting', async () => {
  const {context, open} = await fresh();
  try {
    const page = await open();
    await keys(page, 'right');
    await hide(page);
    // Saved in the background: the tab's count of saves says when.
    await page.waitForFunction(() => vt3.saves > 0, {timeout: 5000}).catch(() => {});
    assert.ok(await page.evaluate(() => vt3.running), 'the game goes on');
    await page.close();
    assert.ok(await keptFaster(context), 'the raised speed was kept');
  } finally {
    await context.close();
  }
});

test('hidden while the game has ended: started again, it has the speed it had', async () => {
  const {context, open} = await fresh();
  try {
    const page = await open();
    await keys(page, 'right');
    await page.keyboard.press('q');
    await page.waitForFunction(() => !vt3.running);
    await hide(page);
    await page.click('#again');
    await rest(page);
    assert.equal(await showsPicture(page, faster, 2000), 0, 'the raised speed, as quitting saved it');
    await page.close();
    assert.ok(await keptFaster(context), 'and it is kept');
  } finally {
    await context.close();
  }
});

test('a tab that did not change the speed leaves the other tab\'s alone', async () => {
  const {context, open} = await fresh();
  try {
    const [changer, bystander] = [await open(), await open()];
    await changer.bringToFront();
    await keys(changer, 'right');
    await changer.keyboard.press('q');
    await changer.waitForFunction(() => !vt3.running);
    // The bystander quits too: the game writes the speed it has, which is
    // what this tab read.
    await bystander.bringToFront();
    await bystander.keyboard.press('q');
    await bystander.waitForFunction(() => !vt3.running);
    await new Promise((ok) => setTimeout(ok, 300));  // a write would have been done by now
    assert.ok(await keptFaster(context), 'the changed speed was kept');
  } finally {
    await context.close();
  }
});

test('site data cleared under a running page: the next save still keeps the speed', async () => {
  const {context, open} = await fresh();
  try {
    const page = await open();
    const session = await page.createCDPSession();
    await session.send('Storage.clearDataForOrigin', {origin: server.url.slice(0, -1), storageTypes: 'all'});
    await keys(page, 'right');
    await page.keyboard.press('q');
    // The game quits once the speed is saved.
    await page.waitForFunction(() => !vt3.running);
    assert.ok(await keptFaster(context), 'the raised speed was kept');
  } finally {
    await context.close();
  }
});

test('a browser that keeps no site data plays, with practice if asked, and says once that nothing is kept', async () => {
  const profile = blockedSiteData();
  const blocked = await launch({userDataDir: profile});
  try {
    const page = await open(blocked, server.url);
    assert.match(await page.$eval('#notice', (n) => n.textContent), /keeps nothing.*will not be kept/);
    assert.equal(await page.evaluate(() => vt3.settingsKept), false);
    // Practice turns on all the same, for this visit.
    await Promise.all([page.waitForNavigation(), page.click('#practice')]);
    await rest(page);
    assert.equal(await page.$eval('#practice', (b) => b.getAttribute('aria-pressed')), 'true');
    // Quitting saves the speed, which goes nowhere, without an error.
    await keys(page, 'right');
    await page.keyboard.press('q');
    await page.waitForFunction(() => !vt3.running);
    assert.deepEqual(await page.evaluate(() => vt3.lastEnd), {status: 0, message: ''});
    await page.click('#again');
    await rest(page);
    await keys(page, 's');
    assert.match(await page.$eval('#caption', (c) => c.textContent), /^level 1; rolls 0, par \d+$/,
                 'the game plays, with practice');
  } finally {
    await blocked.close();
    removeDir(profile);
  }
});
