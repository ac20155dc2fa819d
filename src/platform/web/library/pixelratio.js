// SDL sizes the canvas by the device's pixel ratio. Frames are composed in
// software, so the page caps it: at most Module.whiskerdomMaxPixelRatio
// device pixels per CSS pixel, and no more than Module.whiskerdomMaxPixels
// in the whole canvas (a tablet at 2× would have four times a phone's).
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    ratio = Math.min(ratio, Module['whiskerdomMaxPixelRatio'] || ratio);
    var canvas = Module['canvas'], budget = Module['whiskerdomMaxPixels'];
    if (canvas && budget) {
      var box = canvas.getBoundingClientRect(), css = box.width * box.height;
      if (css > 0) ratio = Math.min(ratio, Math.max(1, Math.sqrt(budget / css)));
    }
    return ratio;
  },
});
