// Drives the browser build for tools/web/check.py: loaded by check.html
// between the page's own script and the game. Each phase reports to the
// check server as JSON; 'play' then reloads the page into 'reload'.
(function () {
  var params = new URLSearchParams(location.search);
  var phase = params.get('phase') || 'play';
  var started = performance.now();
  var savedAtStart = null;

  function post(body) {
    return fetch('/check/report', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body) });
  }
  function readText(path) {
    try { return Module.FS.readFile(path, { encoding: 'utf8' }); } catch (e) { return null; }
  }
  function shotsTaken() {
    var out = {};
    try {
      Module.FS.readdir('/shots').forEach(function (name) {
        if (!/\.png$/.test(name)) return;
        var bytes = Module.FS.readFile('/shots/' + name), text = '';
        for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        out[name] = btoa(text);
      });
    } catch (e) {}
    return out;
  }
  function run(script) {
    var ok = Module.ccall('wk_run_script', 'number', ['string'], [script]) === 1;
    return { ok: ok, error: ok ? '' : Module.UTF8ToString(Module._wk_last_error()) };
  }
  function frameMs(seconds) {
    Module._wk_frame_ms();
    return new Promise(function (resolve) {
      setTimeout(function () { resolve(Module._wk_frame_ms()); }, seconds * 1000);
    });
  }
  function fail(message) {
    post({ phase: phase, ok: false, error: message });
  }

  // A phone's or a tablet's screen, whatever size the headless window has.
  var size = /^(\d+)x(\d+)$/.exec(params.get('canvas') || '');
  if (size) {
    var style = document.createElement('style');
    style.textContent = '#canvas { width: ' + size[1] + 'px !important; height: ' + size[2] + 'px !important; }';
    document.head.appendChild(style);
  }

  // The save as the game will find it: read before the game starts.
  var before = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    savedAtStart = readText('/save/data.json');
    try { Module.FS.mkdir('/shots'); } catch (e) {}
    if (before) before();
  };
  window.addEventListener('whiskerdom-failed', function (e) { fail('the game failed: ' + e.detail); });
  window.onerror = function (message) { fail('page error: ' + message); };

  window.addEventListener('whiskerdom-shown', function () {
    var shownMs = performance.now() - started;
    var report = { phase: phase, ok: true, error: '', shownMs: shownMs, savedAtStart: savedAtStart,
                   viewport: [innerWidth, innerHeight, devicePixelRatio],
                   canvas: [Module.canvas.width, Module.canvas.height] };
    var script = params.get('script');
    var t0 = performance.now();
    // Every drawing the script's pictures need must be decoded: it runs without yielding.
    Promise.all([Module.whiskerdomArt.decodeAll('/content'),
                 script ? fetch(script).then(function (r) { return r.text(); }) : Promise.resolve('')])
      .then(function (got) {
        report.decodeAllMs = performance.now() - t0;
        return frameMs(3).then(function (ms) {
          report.frameMs = ms;
          t0 = performance.now();
          var result = run(got[1]);
          report.scriptMs = performance.now() - t0;
          report.ok = result.ok;
          report.error = result.error;
          return frameMs(3);
        }).then(function (ms) {
          report.frameMsAfter = ms;
          return Module.whiskerdomSave.idle();
        });
      })
      .then(function () {
        report.savedAfter = readText('/save/data.json');
        report.shots = shotsTaken();
        return post(report);
      })
      .then(function () {
        var next = params.get('next');
        if (next && size) next += '&canvas=' + params.get('canvas');
        if (report.ok && next) location.replace(next);
      }, function (err) { fail(String(err)); });
  });
})();
