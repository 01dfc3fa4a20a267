/*
 * Steps an engine at a fixed 60 frames a second and records its trace events, so a test can check
 * what was asked of the engine as well as the state it ends in. A test derives from ShellFixture
 * or creates one locally, moves time with frame(), advance() or runUntilScene(), and reads the
 * record directly or through soundOps() and logged(). The fixture never empties the record; a test
 * clears it before a step whose events it wants alone.
 */
#pragma once
// A fresh engine (and so a fresh game session) over the game's own content (sounds, sprites, templates),
// and helpers to build small scenes in code.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AssetCatalogue.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/render/SpriteAsset.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/GameTypes.h"
#include "game/services/MobAdsNetwork.h"
#include "game/shell/BgSoundController.h"
#include "game/shell/Loading.h"
#include "game/shell/LoadingMenuScene.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"
#include "support/GameState.h"

namespace shelltest {

// KITCHEN_TEST_DATA has to be defined by the build as a string; the content folder is found two
// levels above it.
inline std::string contentDir() {
  return std::string(KITCHEN_TEST_DATA) + "/../../content";
}
inline std::string fixture(const std::string& name) {
  return "../../tests/data/game/shell/" + name + ".json";
}

// newGame() runs while the fixture's engine member is being initialised, so it is done before the
// engine is constructed. The fixed seed is the same for every test.
inline engine::EngineConfig freshConfig() {
  testsupport::newGame();
  return {.contentDir = contentDir(), .seed = 1};
}

class ShellFixture {
 public:
  engine::Engine e{freshConfig()};
  std::vector<nlohmann::json> events;

  // The listener holds this, so a fixture must stay at one address while its engine lives. The
  // numbers in the build list are those passed to Loading::LoadingScene, such as 5 for Music.
  // Three names share the Target file, because the tests ask which name is current.
  ShellFixture() {
    e.trace().addListener([this](const nlohmann::json& ev) { events.push_back(ev); });
    // Scene files of tests/data/game/shell, reached from content/scenes.
    e.scenes().setBuildList({{0, "Target", fixture("Target")},
                             {1, "MainMenu", fixture("Target")},
                             {2, "SelectionScene", fixture("Target")},
                             {3, "LoadingMenu", fixture("LoadingMenu")},
                             {4, "Loading", fixture("Loading")},
                             {5, "Music", fixture("Music")}});
  }
  ~ShellFixture() { e.clock().setTimeScale(1); }

  void frame() { e.frame(1.0f / 60); }
  void advance(float seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.25 s gives 15 frames, and a product just under a
    // whole number does not lose one.
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) frame();
  }
  /// Frames until the scene changes to `name`; false after `limit` seconds.
  bool runUntilScene(const std::string& name, float limit, float* took = nullptr) {
    // The name is checked before each frame, so a scene that is already current takes 0 s. The
    // time is counted in frames: 114 frames make 1.9 s.
    for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
      if (e.scenes().currentName() == name) {
        if (took) *took = static_cast<float>(i) / 60;
        return true;
      }
      frame();
    }
    return e.scenes().currentName() == name;
  }

  engine::AudioClipRef clip(const std::string& name) { return e.assets().get<engine::AudioClip>(name); }
  engine::SpriteRef sprite(const std::string& name) { return e.assets().get<engine::SpriteAsset>(name); }

  /// A sound service with its five sources, each on its own child, and a few clips.
  game::SoundManager* soundManager() {
    // Each call makes a further service, and the newest becomes the one SoundManager::instance
    // returns.
    engine::SceneObject* o = e.world().createObject("SoundManager");
    auto* s = o->addComponent<game::SoundManager>();
    auto source = [&](const char* name, bool loop) {
      auto* a = e.world().createObject(name, o)->addComponent<engine::AudioSource>();
      // With this off, a source plays only when an operation of the service asks it to.
      a->setPlayOnAwake(false);
      a->setLoop(loop);
      return a;
    };
    s->effectSource = source("effectSource", false);
    s->loopSource = source("loopSource", true);
    s->OtherloopSource = source("OtherloopSource", true);
    s->fireOtherloopSource = source("fireOtherloopSource", true);
    s->owlOtherloopSource = source("owlOtherloopSource", true);
    s->buttonClick = clip("buttonClick");
    s->PopUpOpen = clip("PopUpOpen");
    s->PopUpClose = clip("PopUpClose");
    s->SelectClick = clip("SelectClick");
    s->hitPSEffect = clip("hitPSEffect");
    s->arrayOfCheerUps = {clip("cheer1"), clip("cheer2"), clip("cheer3")};
    return s;
  }

  /// The sound service's trace events as (operation, clip) pairs.
  std::vector<std::pair<std::string, std::string>> soundOps() const {
    // Keeps the order of the calls; an operation without a clip, such as PlayEffectStop, gives an
    // empty second part.
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& ev : events)
      if (ev["ev"] == "sound") out.emplace_back(ev["op"], ev["clip"]);
    return out;
  }
  [[nodiscard]] bool logged(const std::string& part) const {
    for (auto& ev : events)
      if (ev["ev"] == "log" && ev["text"].get<std::string>().find(part) != std::string::npos) return true;
    return false;
  }
};

}  // namespace shelltest
