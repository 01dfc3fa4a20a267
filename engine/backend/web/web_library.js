// JavaScript helpers of emscripten's library that SDL's audio calls from its own inline JavaScript, where
// the linker cannot see them: listed as the dependencies of a function the web backend calls once.
mergeInto(LibraryManager.library, {
  kitchen_web_keep_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  kitchen_web_keep_sdl_helpers: function() {},
});
