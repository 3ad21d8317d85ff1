// JavaScript the page's module keeps: SDL, built here rather than as emscripten's own port, reaches for these
// two at run time (resuming the sound on the first touch or key) without saying so to the linker.
mergeInto(LibraryManager.library, {
  sd_web_keep__deps: ['$autoResumeAudioContext', '$dynCall'],
  sd_web_keep: function () {}
});
