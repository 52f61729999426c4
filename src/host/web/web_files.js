// The game's files as the page reaches them (web/page.js: Module.FS): the
// calls it makes, under names the Closure compiler leaves alone.
Module['FS'] = {
  'mkdir': function (path) { return FS.mkdir(path); },
  'writeFile': function (path, data) { FS.writeFile(path, data); },
  'readFile': function (path) { return FS.readFile(path); },
  'readdir': function (path) { return FS.readdir(path); },
  'stat': function (path) { return {'mode': FS.stat(path).mode}; },
  'isFile': function (mode) { return FS.isFile(mode); },
};
