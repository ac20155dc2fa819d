// The loading page around the game: a progress bar while the game and its
// content download, then the game's first complete frame takes over. Also
// the offline cache, sound after the first tap, and the pixel-ratio cap.
var Module = (function () {
  var params = new URLSearchParams(location.search);
  var loading = document.getElementById('loading');
  var bar = document.getElementById('bar');
  var note = document.getElementById('note');
  var sizes = {};  // bytes of the big files, from files.json
  var got = { wasm: 0, data: 0 };
  var dataTotal = 0;

  function progress() {
    var total = (sizes['whiskerdom.wasm'] || 0) + (dataTotal || sizes['whiskerdom.data'] || 0);
    if (!total) return;
    var part = Math.min(1, (got.wasm + got.data) / total);
    bar.style.width = (100 * part).toFixed(1) + '%';
    note.textContent = part < 1 ? 'Loading ' + Math.round(100 * part) + ' %' : 'Opening the shop…';
  }

  var sizesReady = fetch('files.json').then(function (r) { return r.json(); })
    .then(function (j) { sizes = j.sizes || {}; }, function () {});

  // Fetches the game's code with a running count for the bar.
  function fetchCounted(url) {
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error(url + ': ' + r.status);
      if (!r.body || !r.body.getReader) return r.arrayBuffer();
      var reader = r.body.getReader(), chunks = [], length = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var all = new Uint8Array(length), at = 0;
            chunks.forEach(function (c) { all.set(c, at); at += c.length; });
            return all.buffer;
          }
          chunks.push(step.value);
          length += step.value.length;
          got.wasm = length;
          progress();
          return pump();
        });
      }
      return pump();
    });
  }

  function fail(message) {
    loading.classList.remove('gone');
    loading.classList.add('failed');
    note.textContent = message;
  }

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function () {});
  }

  // Browsers let a page make sound only after a tap or a key.
  var resumeAudio = function () {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
  };
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeAudio, true);
  });
  // A long press or a double tap would open menus or zoom instead of playing.
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
  document.addEventListener('dblclick', function (e) { e.preventDefault(); });

  return {
    canvas: document.getElementById('canvas'),
    arguments: params.has('dev') ? ['--dev'] : [],
    // The frame is composed in software: at most two device pixels per CSS
    // pixel, and a tablet-sized canvas of at most 2.4 million pixels.
    whiskerdomMaxPixelRatio: Number(params.get('dpr')) || 2,
    whiskerdomMaxPixels: Number(params.get('pixels')) || 2400000,
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m) {
        got.data = Number(m[1]);
        dataTotal = Number(m[2]);
        progress();
      }
    },
    instantiateWasm: function (imports, receive) {
      sizesReady.then(function () { return fetchCounted('whiskerdom.wasm'); })
        .then(function (bytes) { return WebAssembly.instantiate(bytes, imports); })
        .then(function (r) { receive(r.instance, r.module); },
              function (err) { fail('The game could not load: ' + err.message); });
      return {};
    },
    whiskerdomShown: function () {
      Module.whiskerdomShownAt = performance.now();
      loading.classList.add('gone');
      // The rest of the art, quietly, so screens opened later are ready.
      setTimeout(function () { Module.whiskerdomArt.decodeAll('/content'); }, 1000);
      window.dispatchEvent(new Event('whiskerdom-shown'));
    },
    whiskerdomFailed: function (message) {
      fail(message);
      window.dispatchEvent(new CustomEvent('whiskerdom-failed', { detail: message }));
    },
    onAbort: function (what) { fail('The game stopped: ' + what); },
  };
})();
