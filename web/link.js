// A level link's level, read and checked by the level tool (the editor's own
// module): loaded by the page only when it is opened with a link
// (index.html#CODE), so that the game's start never fetches it.
'use strict';
window.vt3ReadLevelLink = (code, tryOut) => new Promise((ok, fail) => {
  const s = document.createElement('script');
  s.src = 'vt3-editor.js';
  s.onload = ok;
  s.onerror = () => fail(new Error('vt3-editor.js could not be loaded'));
  document.head.appendChild(s);
}).then(() => window.Vt3LevelTool()).then((tool) => {
  const read = JSON.parse(tool.ccall('vt3e_decode', 'string', ['string'], [code]));
  if (read.error) return {why: read.error};
  if (read.pack) return {why: 'the link holds a pack of ' + read.levels.length + ' levels, not one level'};
  const level = read.levels[0];
  const check = JSON.parse(tool.UTF8ToString(tool.ccall('vt3e_check', 'number', ['string'], [level.cells])));
  // A try-out in the editor plays any level with a ball and no endless move.
  const playable = check.start !== null && !check.tags.includes('endless');
  if (!check.ok && !(tryOut && playable)) {
    return {why: 'the level cannot be played:\n' + check.problems.join('\n')};
  }
  return {file: tool.ccall('vt3e_file_text', 'string', ['string'], [level.cells]),
          theme: level.theme, title: level.title};
});
