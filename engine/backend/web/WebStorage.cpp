/*
 * Mounts a folder of emscripten's in-memory file system on IndexedDB and copies changes back.
 * openStorage starts an asynchronous load whose result arrives in kitchen_web_storage_opened,
 * which sets the flag persist checks, so persist does nothing until a load has succeeded.
 */
#include "engine/backend/web/WebStorage.h"

#include <emscripten/emscripten.h>

#include "engine/core/Log.h"

namespace engine::web {
namespace {
std::function<void(bool)> readyCallback;
bool usable = false;
}  // namespace

bool storageUsable() {
  return usable;
}

void openStorage(std::function<void(bool)> ready) {
  // Stored before the script runs, as a refusal there calls back before openStorage returns.
  readyCallback = std::move(ready);
  // clang-format off
  EM_ASM({
    var dir = UTF8ToString($0);
    var done = function(ok) { Module.ccall('kitchen_web_storage_opened', null, ['number'], [ok ? 1 : 0]); };
    try {
      if (typeof indexedDB === 'undefined' || !indexedDB) { done(false); return; }
      FS.mkdir(dir);
      FS.mount(IDBFS, {}, dir);
      // true loads from IndexedDB into memory; persist passes false for the other way.
      FS.syncfs(true, function(err) { done(!err); });
    } catch (e) {
      done(false);
    }
  }, kStorageDir);
  // clang-format on
}

void persist() {
  if (!usable) return;
  // clang-format off
  EM_ASM({
    var s = Module.kitchenPersist || (Module.kitchenPersist = { busy: false, again: false });
    var run = function() {
      s.busy = true;
      s.again = false;
      FS.syncfs(false, function(err) {
        s.busy = false;
        if (err && !s.warned) { s.warned = true; console.log('settings could not be stored in this browser'); }
        // Requests made during a copy collapse into one: three calls while busy cause a single
        // further run.
        if (s.again) run();
      });
    };
    if (s.busy) s.again = true; else run();
  });
  // clang-format on
}

}  // namespace engine::web

extern "C" EMSCRIPTEN_KEEPALIVE void kitchen_web_storage_opened(int ok) {
  // Set before ready runs, so the callback can already call persist.
  engine::web::usable = ok != 0;
  if (!ok) engine::log("this browser keeps no settings: they stay in memory until the page closes");
  if (auto ready = std::move(engine::web::readyCallback)) ready(ok != 0);
}
