// The whole game in the browser at speed 0, from the title screen through
// all 22 levels with the level tool's solutions to the ending's last credit,
// which is pixel for pixel the headless runner's at the same point.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {test} from 'node:test';
import {dataDir, headless, keys, launch, open, pastPasswordScreen, rest, serve, showsPicture, solution} from './driver.mjs';

test('the whole game, title to credits', {timeout: 600000}, async () => {
  const lefts = Array(Math.round(Number(readFileSync(join(dataDir, 'speed.dat'), 'latin1').trim()) / 100)).fill('left');
  const levels = Array.from({length: 22}, (_, i) => solution(i + 1));
  let script = `idle\nkey ${lefts.join(' ')}\nidle\nkey s\nidle\n`;
  for (const moves of levels) for (const move of moves) script += `key ${move}\nidle\n`;
  const {shots} = headless(script + 'shot credits\n');

  const server = await serve();
  const browser = await launch();
  try {
    const page = await open(browser, server.url);
    await keys(page, ...lefts, 's');
    for (const moves of levels) {
      await keys(page, ...moves.slice(0, -1));
      await page.keyboard.press(moves.at(-1).replace(/^./, (c) => 'Arrow' + c.toUpperCase()));
      await rest(page, {timeout: 60000, quiet: pastPasswordScreen});
    }
    assert.equal(await showsPicture(page, shots.credits), 0, 'pixels that differ at the credits');
  } finally {
    await browser.close();
    await server.close();
  }
});
