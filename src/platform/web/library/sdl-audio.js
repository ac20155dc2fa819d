// SDL's browser audio calls two of emscripten's helpers from inline
// JavaScript, where the linker cannot see them; this names them.
mergeInto(LibraryManager.library, {
  whiskerdom_sdl_audio_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  whiskerdom_sdl_audio_helpers: function () {},
});
