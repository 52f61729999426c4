// The page for every player: an automated accessibility audit (axe-core, from
// the lockfile) finds nothing on the game page, with the keys dialog open, in
// high contrast, and on a phone's title and in play with practice too; the
// live region tells the game, the contrast toggle changes the picture shown
// and the keys dialog binds keys that play.
import assert from 'node:assert/strict';
import {createRequire} from 'node:module';
import {test} from 'node:test';
import {keys, launch, open, phone, rest, serve} from './driver.mjs';

const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

// Every axe violation on the page as it is now, one line each.
export async function violations(page) {
  if (!(await page.evaluate(() => !!window.axe))) await page.addScriptTag({path: axePath});
  const found = await page.evaluate(async () => {
    const result = await axe.run(document, {resultTypes: ['violations']});
    return result.violations.map((v) => v.id + ': ' + v.help + ' (' +
                                        v.nodes.map((n) => n.target.join(' ')).join(', ') + ')');
  });
  return found;
}

test('axe-core finds no violation on the game page; every control reached by Tab shows its focus', async () => {
  const server = await serve();
  const browser = await launch();
  try {
    const page = await open(browser, server.url);
    assert.deepEqual(await violations(page), []);
    // Tab goes through the picture and every button, each with a visible outline.
    const reached = [];
    const controls = await page.$$eval('#screen, #bar button, #bar a', (all) => all.filter((e) => e.offsetParent).length);
    for (let i = 0; i < controls; ++i) {
      await page.keyboard.press('Tab');
      reached.push(await page.evaluate(() => {
        const e = document.activeElement, style = getComputedStyle(e);
        return e.id + (style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) > 0 ? '' : ' (no outline)');
      }));
    }
    assert.equal(reached[0], 'screen');
    for (const id of ['mute', 'full', 'contrast', 'keys']) assert.ok(reached.includes(id), id + ' in ' + reached);
    assert.deepEqual(reached.filter((r) => r.endsWith('(no outline)')), []);
  } finally {
    await browser.close();
    await server.close();
  }
});

test('axe-core finds nothing on a phone, on the title and in play with practice, nor in the practice button\'s question', async () => {
  const server = await serve();
  const browser = await launch();
  try {
    const page = await open(browser, server.url, phone);
    await page.evaluate(() => localStorage.setItem('vt3-practice', '1'));
    await page.reload();
    await rest(page);
    assert.deepEqual(await violations(page), [], 'on the title');
    await page.tap('#pad [data-key="s"]');
    await rest(page);
    assert.deepEqual(await page.$$eval('#pad button', (bs) => bs.map((b) => b.dataset.key)), ['esc', 'r', 'u', 'h']);
    assert.deepEqual(await violations(page), [], 'in play');
    await page.tap('#practice');
    await page.waitForSelector('#ask[open]');
    assert.deepEqual(await violations(page), [], 'asked whether to start again');
  } finally {
    await browser.close();
    await server.close();
  }
});

// The live region's lines, each as said.
const saidLines = (page) => page.evaluate(() => [...document.querySelectorAll('#said p')].map((p) => p.textContent));
async function hears(page, line) {
  await page.waitForFunction((line) => [...document.querySelectorAll('#said p')].some((p) => p.textContent.startsWith(line)),
                             {timeout: 10000}, line).catch(async () => {
    assert.fail('never said: ' + line + '\nsaid:\n' + (await saidLines(page)).join('\n'));
  });
}
// The colours of the picture the page shows, as #rrggbb.
const shownColours = (page) => page.evaluate(() => {
  const {data} = vt3.picture();
  const seen = new Set();
  for (let i = 0; i < data.length; i += 4)
    seen.add('#' + [data[i], data[i + 1], data[i + 2]].map((v) => v.toString(16).padStart(2, '0')).join(''));
  return [...seen].sort();
});

test('the game in words, high contrast and keys of ones own, all found by keyboard and audit', async () => {
  const server = await serve();
  const browser = await launch();
  try {
    const page = await open(browser, server.url);
    await hears(page, '[S]tart Game');
    await keys(page, 's');
    await hears(page, 'Level 1, 5 lives. The ball is at column 4, row 5.');
    await keys(page, 'o');
    await hears(page, 'Row 5: wall 1, open 2 to 3, ball 4, open 5 to 29, wall 30.');
    const normal = await shownColours(page);

    // The contrast toggle, by keyboard: the picture in the view's colours
    // (black, light grey walls, white words, yellow ball, green goal).
    await page.focus('#contrast');
    await page.keyboard.press('Enter');
    assert.equal(await page.$eval('#contrast', (b) => b.getAttribute('aria-pressed')), 'true');
    // The corner cell's wall, from one pixel right of and below its corner.
    await page.waitForFunction(() => vt3.picture().data[(320 + 1) * 4] === 0xaa, {timeout: 5000});
    assert.deepEqual(await shownColours(page), ['#000000', '#55ff55', '#aaaaaa', '#ffff55', '#ffffff']);
    assert.notDeepEqual(normal, await shownColours(page));
    assert.deepEqual(await violations(page), [], 'in high contrast');

    // The keys dialog: every control named, the audit clean while it is open.
    await page.focus('#keys');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('keys-dialog').open);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'key-up');
    assert.deepEqual(await violations(page), [], 'with the keys dialog open');
    // A key bound twice is refused in the dialog's own words.
    await page.$eval('#key-down', (i) => { i.value = 'up'; });
    await page.click('#keys-save');
    assert.match(await page.$eval('#keys-problem', (p) => p.textContent), /“up” is bound to “Roll up” already/);
    await page.$eval('#key-down', (i) => { i.value = 'z'; });
    await page.$eval('#key-read-column', (i) => { i.value = 'f2'; });
    await page.focus('#key-down');
    await page.keyboard.press('Enter');  // saves, as the Save button does
    await page.waitForFunction(() => !document.getElementById('keys-dialog').open);
    await rest(page);
    await keys(page, 'z');
    await hears(page, 'Rolled down. The ball is at column 4, row 18.');
    await keys(page, 'F2');
    await hears(page, 'Column 4: wall 1, open 2 to 17, ball 18, wall 19.');
    // Kept in the page's storage; the original keys are one button away.
    assert.match(await page.evaluate(() => localStorage.getItem('vt3-keys')), /^down = z$/m);
    await page.click('#keys');
    await page.click('#keys-original');
    await rest(page);
    await keys(page, 'right');
    await hears(page, 'Rolled right into the goal at column 28, row 18: level 1 done.');
  } finally {
    await browser.close();
    await server.close();
  }
});
