// The game in a web browser: the same engine and game as app/main.cpp's window, with the content packed
// at /content, the settings in the browser's storage and the frame loop handed to the page
// (engine/backend/web/). The page (web/loader.js) passes what the desktop takes as flags in Module:
// kitchenIconServer (--icon-server), kitchenScene (--scene) and kitchenSeed (--seed).
#include <emscripten/emscripten.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/backend/sdl/SdlPictureDecoder.h"
#include "engine/backend/web/WebRunner.h"
#include "engine/backend/web/WebStorage.h"
#include "engine/core/Log.h"
#include "engine/harness/HarnessTypes.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/GameTypes.h"
#include "game/services/ServerIconAD.h"

namespace {

constexpr const char* kContentDir = "/content";

/// A string the page set on Module, or nullopt when it set none.
std::optional<std::string> pageSetting(const char* name) {
  // clang-format off
  char* value = reinterpret_cast<char*>(EM_ASM_INT({
    var v = Module[UTF8ToString($0)];
    if (typeof v !== 'string') return 0;
    var n = lengthBytesUTF8(v) + 1;
    var p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
  }, name));
  // clang-format on
  if (!value) return std::nullopt;
  std::string s = value;
  std::free(value);
  return s;
}

void failPage(const std::string& why) {
  engine::log(why);
  EM_ASM(
      {
        if (Module.onFail) Module.onFail(UTF8ToString($0));
      },
      why.c_str());
}

void startGame(bool storage) {
  engine::EngineConfig config;
  config.contentDir = kContentDir;
  // Without storage the settings stay in memory: the game plays on and forgets them with the page.
  if (storage) config.settingsFile = std::string(engine::web::kStorageDir) + "/settings.json";
  // A new seed at each start, as in the desktop's window (the grown-ups' gate asks other digits each
  // time); ?seed=N, as --seed, makes a run repeat exactly.
  config.seed = std::random_device{}();
  if (auto seed = pageSetting("kitchenSeed")) {
    uint32_t n = 0;
    const char* last = seed->data() + seed->size();
    auto [end, ec] = std::from_chars(seed->data(), last, n);
    if (ec == std::errc() && end == last && !seed->empty()) config.seed = n;
  }
  auto* e = new engine::Engine(config);  // lives as long as the page
  if (auto server = pageSetting("kitchenIconServer")) game::ServerIconAD::iconServerOverride(*e) = *server;
  engine::sdl::installPictureDecoder(e->http());
  if (!e->scenes().loadBuildList() || e->scenes().buildList().empty()) {
    failPage("the game's content cannot be used (see the line above)");
    return;
  }
  std::string scene = pageSetting("kitchenScene").value_or("");
  auto firstScene = [e, scene] {
    auto& scenes = e->scenes();
    if (!scene.empty()) return scenes.loadNow(scene);
    return scenes.loadNow(scenes.entry(0)->name);
  };
  if (!engine::web::start(*e, firstScene)) failPage("the game could not start in this browser");
}

}  // namespace

int main() {
  game::registerGameTypes();
  engine::registerHarnessTypes();
  engine::web::openStorage(&startGame);
  return 0;
}
