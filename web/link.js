// A level link (index.html#CODE): its level, or a pack's levels, read and
// checked by the level tool (the editor's own module), and what the page
// says after a level. The page
// loads this only when it is opened with a link, so that the game's start
// never fetches it. With ?try the page is the editor's try-out of a level
// being drawn, and tells the editor how it ended.
'use strict';
(function () {
  const code = decodeURIComponent(location.hash.slice(1));
  const tryOut = new URLSearchParams(location.search).has('try') && window.parent !== window;
  let title = 'a shared level';
  let outcome = null;  // how the level ended: solved, lost, given up, skipped
  const tell = (what, why = '') => {
    if (tryOut) window.parent.postMessage({vt3: 'level-ended', outcome: what, why}, location.origin);
  };
  // A try-out has the editor's own way back.
  if (tryOut) document.getElementById('editor-link').hidden = true;

  function check(tool) {
    const read = JSON.parse(tool.ccall('vt3e_decode', 'string', ['string'], [code]));
    if (read.error) return {why: read.error};
    // A pack plays as the game on its levels (vt3 --levels), each checked;
    // the editor opens it too.
    if (read.pack) {
      const edit = document.getElementById('edit-level');
      edit.href = 'edit.html#' + encodeURIComponent(code);
      edit.textContent = 'Open the pack in the editor';
      edit.hidden = false;
      const files = [];
      for (const [i, level] of read.levels.entries()) {
        const result = JSON.parse(tool.UTF8ToString(tool.ccall('vt3e_check', 'number', ['string'], [level.cells])));
        if (!result.ok) {
          return {why: 'level ' + (i + 1) + ' of the pack cannot be played:\n' + result.problems.join('\n')};
        }
        files.push(tool.ccall('vt3e_file_text', 'string', ['string'], [level.cells]));
      }
      if (read.title) title = '"' + read.title + '"';
      return {pack: files, title: read.title};
    }
    const level = read.levels[0];
    const result = JSON.parse(tool.UTF8ToString(tool.ccall('vt3e_check', 'number', ['string'], [level.cells])));
    // A try-out plays any level with a ball and no endless move.
    const playable = result.start !== null && !result.tags.includes('endless');
    if (!result.ok && !(tryOut && playable)) {
      return {why: 'the level cannot be played:\n' + result.problems.join('\n')};
    }
    if (level.title) title = '"' + level.title + '"';
    return {file: tool.ccall('vt3e_file_text', 'string', ['string'], [level.cells]),
            theme: level.theme, title: level.title};
  }

  const said = {solved: 'Solved: ', lost: 'No lives left: ', 'given up': 'Given up: ',
    skipped: 'Skipped: '};
  window.vt3Link = {
    // The level's file, theme and title, or why it cannot be played.
    read: () => new Promise((ok, fail) => {
      const s = document.createElement('script');
      s.src = 'vt3-editor.js';
      s.onload = ok;
      s.onerror = () => fail(new Error('vt3-editor.js could not be loaded'));
      document.head.append(s);
    }).then(() => window.Vt3LevelTool()).then(check).then((level) => {
      if (level.why) tell('refused', level.why);
      return level;
    }),
    // A line of the game's standard output.
    said(text) {
      const m = /^level (solved|lost|given up|skipped)$/.exec(text);
      if (m) outcome = m[1];
    },
    // The game ended: after the level, the normal game or the level in the
    // editor.
    ended(again) {
      if (!outcome) return;
      document.getElementById('ended-text').textContent = said[outcome] + title + '.';
      again.textContent = 'Play the game';
      const edit = document.getElementById('edit-level');
      edit.href = 'edit.html#' + encodeURIComponent(code);
      edit.hidden = false;
      tell(outcome);
      outcome = null;
    },
  };
})();
