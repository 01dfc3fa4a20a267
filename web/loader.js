// The page around the game: checks the browser can run it, downloads the content with a progress bar (and
// a retry button when that fails), starts kitchen.js, and passes the page's life to the game: its size,
// safe area and visibility, the Back button, and the first touch, from which on sound may play.
'use strict';
(function () {
  var $ = function (id) { return document.getElementById(id); };
  var params = new URLSearchParams(location.search);
  var touchDevice = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;

  function show(id) {
    ['loading', 'failed', 'unsupported', 'turn'].forEach(function (s) { $(s).classList.toggle('shown', s === id); });
  }

  function supported() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') return false;
    try {
      var c = document.createElement('canvas');
      return !!(c.getContext('webgl2') || c.getContext('webgl'));
    } catch (e) {
      return false;
    }
  }
  if (!supported()) { show('unsupported'); return; }

  // Installed to the home screen, the game plays offline from what the service worker keeps.
  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('sw.js').catch(function () {});

  var ready = false, portrait = false;
  var Module = window.Module = {
    canvas: $('canvas'),
    // The game's log lines are information, not errors of the page.
    print: function (t) { console.log(t); },
    printErr: function (t) { console.log(t); },
    onFirstFrame: function () {
      window.kitchenFirstFrameAt = performance.now();
      Module.canvas.focus();  // Escape reaches the game
      ready = true;
      layout();
      show(portrait ? 'turn' : null);
      history.pushState({ kitchen: 1 }, '');
    },
    onFail: function (why) { failed(why); },
    onAbort: function () { failed('The game could not start. Please try again.'); },
    onQuit: function () { history.go(-2); },
    getPreloadedPackage: function (name) { return name === 'kitchen.data' ? Module.kitchenData : null; },
  };
  if (params.has('icon-server')) Module.kitchenIconServer = params.get('icon-server');
  if (params.has('scene')) Module.kitchenScene = params.get('scene');
  if (params.has('seed')) Module.kitchenSeed = params.get('seed');

  function failed(why) {
    $('failed-text').textContent = why;
    show('failed');
  }

  // The content comes first, with a bar; kitchen.js only once it is all here.
  function download() {
    show('loading');
    var fill = document.querySelector('#loading .fill');
    fetch('kitchen.data').then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      var total = +r.headers.get('Content-Length') || 0, got = 0, parts = [];
      var reader = r.body.getReader();
      return (function next() {
        return reader.read().then(function (step) {
          if (step.done) {
            var all = new Uint8Array(got), at = 0;
            parts.forEach(function (p) { all.set(p, at); at += p.length; });
            return all.buffer;
          }
          parts.push(step.value);
          got += step.value.length;
          if (total) fill.style.width = Math.min(100, 100 * got / total) + '%';
          return next();
        });
      })();
    }).then(function (data) {
      Module.kitchenData = data;
      var s = document.createElement('script');
      s.src = 'kitchen.js';
      s.onerror = function () { failed('The game could not be downloaded. Check the connection and try again.'); };
      document.body.appendChild(s);
    }).catch(function () {
      failed('The game could not be downloaded. Check the connection and try again.');
    });
  }
  $('retry').addEventListener('click', function () {
    if (Module.kitchenData) location.reload(); else download();
  });

  // Size, safe area and the turn-your-phone picture follow the page.
  function layout() {
    portrait = touchDevice && window.innerHeight > window.innerWidth;
    if (!ready) return;
    var cs = getComputedStyle($('safe'));
    Module._kitchen_web_safe_area(parseFloat(cs.paddingLeft) || 0, parseFloat(cs.paddingTop) || 0,
                                  parseFloat(cs.paddingRight) || 0, parseFloat(cs.paddingBottom) || 0);
    show(portrait ? 'turn' : null);
    visibility();
  }
  // Hidden or turned upright, the game rests: no frames, no sound, its settings saved.
  function visibility() {
    if (ready) Module._kitchen_web_visibility(document.hidden || portrait ? 1 : 0);
  }
  window.addEventListener('resize', layout);
  window.addEventListener('orientationchange', layout);
  document.addEventListener('visibilitychange', visibility);
  window.addEventListener('pagehide', function () { if (ready) Module._kitchen_web_visibility(1); });
  layout();

  // The browser's Back (a phone's back key) is the game's: one history entry stands for the game's
  // back key and is put back each time the game takes it.
  window.addEventListener('popstate', function () {
    if (!ready) return;
    history.pushState({ kitchen: 1 }, '');
    Module._kitchen_web_back();
  });

  // Sound may start only from a touch, a click or a key; a phone also goes full screen then.
  var unlocked = false;
  function firstTouch() {
    if (!ready || unlocked) return;
    unlocked = true;
    Module._kitchen_web_sound_unlocked();
    var el = document.documentElement;
    var settled = function () { window.kitchenFullscreenSettled = true; };
    if (touchDevice && !document.fullscreenElement && el.requestFullscreen && document.fullscreenEnabled)
      el.requestFullscreen({ navigationUI: 'hide' }).then(settled, settled);
    else
      settled();
  }
  ['pointerup', 'touchend', 'keydown'].forEach(function (t) { window.addEventListener(t, firstTouch, true); });

  download();
})();
