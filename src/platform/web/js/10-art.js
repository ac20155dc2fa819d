// SVG art drawn by the browser's own renderer. A file is decoded once, the
// first time the game draws it (or ahead of time, in the background); then
// each size the game asks for is drawn into a canvas and read back.
Module.whiskerdomArt = (function () {
  var entries = new Map();  // file -> { state: 0 decoding, 1 ready, -1 unreadable, img }
  var decoding = 0;
  var canvas = null, ctx = null;

  function request(file) {
    var e = entries.get(file);
    if (e) return e;
    e = { state: 0, img: null, done: null };
    entries.set(file, e);
    decoding++;
    var done = function (state) {
      e.state = state;
      decoding--;
    };
    try {
      var bytes = FS.readFile(file);
      var url = URL.createObjectURL(new Blob([bytes], { type: 'image/svg+xml' }));
      var img = new Image();
      img.src = url;
      e.img = img;
      e.done = img.decode().then(function () { done(1); }, function () { done(-1); });
    } catch (err) {
      done(-1);
      e.done = Promise.resolve();
    }
    return e;
  }

  function draw(file, w, h, out) {
    var e = request(file);
    if (e.state !== 1) return e.state;
    if (!canvas) {
      canvas = document.createElement('canvas');
      ctx = canvas.getContext('2d', { willReadFrequently: true });
    }
    if (canvas.width < w || canvas.height < h) {
      canvas.width = Math.max(canvas.width, w);
      canvas.height = Math.max(canvas.height, h);
    }
    ctx.clearRect(0, 0, w, h);
    ctx.drawImage(e.img, 0, 0, w, h);
    HEAPU8.set(ctx.getImageData(0, 0, w, h).data, out);
    return 1;
  }

  function svgFiles(dir, list) {
    FS.readdir(dir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = dir + '/' + name;
      if (FS.isDir(FS.stat(path).mode)) svgFiles(path, list);
      else if (/\.svg$/.test(name)) list.push(path);
    });
    return list;
  }

  // Decodes every file under root, several at a time; resolves when all
  // are done. onProgress(done, total) after each.
  function decodeAll(root, onProgress) {
    var files = svgFiles(root, []);
    var finished = 0, next = 0;
    function one() {
      if (next >= files.length) return Promise.resolve();
      return request(files[next++]).done.then(function () {
        finished++;
        if (onProgress) onProgress(finished, files.length);
        return one();
      });
    }
    var lanes = [];
    for (var i = 0; i < 24; i++) lanes.push(one());
    return Promise.all(lanes);
  }

  return {
    draw: draw,
    pending: function () { return decoding; },
    decodeAll: decodeAll,
  };
})();
