// The page's side of the browser host (linked into vt3.js). Everything here
// hands over to the page's object Module.vt3 (web/page.js); the three waits
// return to the browser through Asyncify and are woken from page events.
// vt3.js goes through the Closure compiler, which renames every property
// written as .name: what the page defines or reads is written ['name'].
mergeInto(LibraryManager.library, {
  vt3_web_sleep: function (milliseconds, wakeOnKey) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module['vt3']['sleep'](milliseconds, !!wakeOnKey, wakeUp);
    });
  },
  vt3_web_next_key: function (buffer, size) {
    var key = Module['vt3']['nextKey']();
    if (!key) return 0;
    return stringToUTF8(key, buffer, size);
  },
  vt3_web_frame: function (rgba, width, height, typing) {
    Module['vt3']['frame'](HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, !!typing);
  },
  vt3_web_room: function (size) {
    var room = Module['vt3']['room']();
    HEAP32[size >> 2] = room[0];
    HEAP32[(size >> 2) + 1] = room[1];
  },
  vt3_web_room_changed: function () { return Module['vt3']['roomChanged']() ? 1 : 0; },
  vt3_web_fit: function (boxWidth, boxHeight, canvasWidth, canvasHeight) {
    Module['vt3']['fit'](boxWidth, boxHeight, canvasWidth, canvasHeight);
  },
  vt3_web_audio_frame: function () { return Module['vt3']['audioFrame'](); },
  vt3_web_audio_rate: function () { return Module['vt3']['audioRate'](); },
  vt3_web_sound: function (nominalHz, ticks, isNote, seconds, begin, end, hz) {
    Module['vt3']['sound']({'nominalHz': nominalHz, 'ticks': ticks, 'isNote': !!isNote,
                            'seconds': seconds, 'begin': begin, 'end': end, 'hz': hz});
  },
  vt3_web_save_files: function () {
    return Asyncify.handleSleep(function (wakeUp) { Module['vt3']['saveFiles'](wakeUp); });
  },
  vt3_web_take_hidden: function () { return Module['vt3']['takeHidden']() ? 1 : 0; },
  vt3_web_ended: function (status, message) { Module['vt3']['ended'](status, UTF8ToString(message)); },
  vt3_web_caption: function (text) { Module['vt3']['caption'](UTF8ToString(text)); },
  // The port's views and keys; a page without them goes without.
  vt3_web_say: function (text) {
    if (Module['vt3']['say']) Module['vt3']['say'](UTF8ToString(text));
  },
  vt3_web_contrast: function () { return Module['vt3']['contrast'] && Module['vt3']['contrast']() ? 1 : 0; },
  vt3_web_take_keys: function (buffer, size) {
    var text = Module['vt3']['takeKeySettings'] ? Module['vt3']['takeKeySettings']() : null;
    if (text === null || text === undefined) return -1;
    return stringToUTF8(text, buffer, size);
  },
  vt3_web_replay: function (how) { Module['vt3']['replay'](UTF8ToString(how)); },
  vt3_web_offers: function (letters) { Module['vt3']['offers'](UTF8ToString(letters)); },
  vt3_web_wait_restart: function () {
    return Asyncify.handleSleep(function (wakeUp) { Module['vt3']['onRestart'](wakeUp); });
  },
});
