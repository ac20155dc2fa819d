// The save folder lives in the browser's IndexedDB. It is loaded before the
// game starts and written back after every save the game makes (a save ends
// with a rename into the folder), one write at a time.
Module.whiskerdomSave = (function () {
  var dir = '/save';
  var persistent = true;
  var busy = false, again = false, waiters = [];

  function flush() {
    if (!persistent) return;
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) {
        // Usually a save that ran while this write was under way (its
        // temporary file went): write again, a little later.
        console.warn('whiskerdom: writing the save to browser storage failed (' + (err.message || err.errno || err) + '); trying again');
        setTimeout(flush, 200);
        return;
      }
      if (again) { again = false; flush(); return; }
      var w = waiters; waiters = [];
      w.forEach(function (f) { f(); });
    });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(dir);
    try {
      FS.mount(IDBFS, {}, dir);
    } catch (err) {
      persistent = false;
      console.warn('whiskerdom: no browser storage; this game will not be kept', err);
      return;
    }
    addRunDependency('whiskerdom-save');
    FS.syncfs(true, function (err) {
      if (err) console.warn('whiskerdom: browser storage could not be read', err);
      // Not from inside the callback: the game would start while this read still counts as running.
      setTimeout(function () { removeRunDependency('whiskerdom-save'); }, 0);
    });
    var rename = FS.rename;
    FS.rename = function (from, to) {
      var r = rename.apply(FS, arguments);
      if (to.indexOf(dir + '/') === 0) flush();
      return r;
    };
  });
  window.addEventListener('pagehide', flush);

  return {
    dir: dir,
    flush: flush,
    // Resolves once everything saved so far is in storage.
    idle: function () {
      return new Promise(function (resolve) {
        if (!persistent || (!busy && !again)) return resolve();
        waiters.push(resolve);
      });
    },
  };
})();
