// The tones of a goal as the page schedules them: the same tones as the
// headless runner's (frequency and length), each placed on the audio clock
// for exactly its length, each starting on the sample where the one before
// ends. The speaker's files come only with the first key, in time for the
// first sound.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {headless, keys, launch, open, rest, serve, solution} from './driver.mjs';

test('the tones of a goal', async () => {
  const moves = solution(1);
  let script = 'idle\nkey s\nidle\n';
  for (const move of moves.slice(0, -1)) script += `key ${move}\nidle\n`;
  // What sounded before the last roll is printed before the state line.
  script += `tones\nstate\nkey ${moves.at(-1)}\nidle\ntones\n`;
  const out = headless(script).out.trim().split('\n');
  const expected = out.slice(out.findIndex((l) => l.startsWith('level=')) + 1)
    .map((l) => l.split(' ')).map(([kind, hz, ticks]) => `${kind} ${Number(hz)} ${Number(ticks)}`);
  assert.ok(expected.length > 0 && expected.every((l) => l.startsWith('tone ')), expected.join('\n'));

  const server = await serve();
  const browser = await launch();
  try {
    const page = await open(browser, server.url);
    await keys(page, 's', ...moves.slice(0, -1));
    await page.evaluate(() => { vt3.tones.length = 0; });
    await keys(page, moves.at(-1));
    await rest(page);
    const {tones, rate} = await page.evaluate(() => ({tones: vt3.tones, rate: vt3.audioRate()}));
    assert.deepEqual(tones.map((t) => `${t.isNote ? 'note' : 'tone'} ${t.nominalHz} ${t.ticks}`),
                     expected);
    assert.ok(tones.every((t) => t.begin >= 0), 'the speaker was running');
    tones.forEach((t, i) => {
      assert.equal(t.end - t.begin, Math.round(t.ticks * 65536 / 1193182 * rate), `length of tone ${i}`);
      if (i > 0) assert.equal(t.begin, tones[i - 1].end, `tone ${i} starts where tone ${i - 1} ends`);
    });
  } finally {
    await browser.close();
    await server.close();
  }
});

test('the speaker is fetched with the first key, and sounds the first roll', async () => {
  const server = await serve();
  const browser = await launch();
  try {
    const page = await open(browser, server.url);
    const speaker = () => server.requests.filter((p) => p === '/speaker.js' || p === '/wave.wasm').sort();
    await page.evaluate(() => navigator.serviceWorker.ready);
    assert.deepEqual(speaker(), [], 'fetched before a key');
    await keys(page, 's', solution(1)[0]);
    const tones = await page.evaluate(() => vt3.tones);
    assert.ok(tones.length > 0, 'the first roll sounded');
    assert.ok(tones[0].begin >= 0, 'the first sound was on the running speaker');
    assert.deepEqual(speaker(), ['/speaker.js', '/wave.wasm']);
  } finally {
    await browser.close();
    await server.close();
  }
});
