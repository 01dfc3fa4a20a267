#pragma once
// A fresh engine over the game's content with the services' statics put back to their values at app
// start, a scene carrying the advertising facade's template, the trace collected, and pointer taps.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/services/HouseAdProvider.h"
#include "game/services/MobAdsNetwork.h"
#include "game/services/RatePopup.h"
#include "game/services/RewardedVideo.h"
#include "game/shell/BgSoundController.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"
#include "support/GameState.h"

namespace servicestest {

inline std::string contentDir() {
  return std::string(KITCHEN_TEST_DATA) + "/../../content";
}
inline std::string fixture(const std::string& name) {
  return "../../tests/data/game/services/" + name + ".json";
}

inline engine::EngineConfig freshConfig(const std::filesystem::path& settings = {}) {
  testsupport::newGame();
  return {.contentDir = contentDir(), .settingsFile = settings, .seed = 1};
}

class Fixture {
 public:
  engine::Engine e;
  std::vector<nlohmann::json> events;

  explicit Fixture(const std::filesystem::path& settings = {}) : e(freshConfig(settings)) {
    e.trace().addListener([this](const nlohmann::json& ev) { events.push_back(ev); });
    e.scenes().setBuildList({{0, "AdScene", fixture("AdScene")}, {1, "AdScene2", fixture("AdScene2")}});
  }
  ~Fixture() { e.clock().setTimeScale(1); }

  /// Loads the facade's scene and runs its first frame.
  game::MobAdsNetwork& load(const std::string& scene = "AdScene") {
    e.scenes().loadNow(scene);
    frame();
    return *game::MobAdsNetwork::instance(engine::Context::current());
  }
  /// Initialises the facade online and lets every first load arrive.
  game::MobAdsNetwork& loadInitialised() {
    game::MobAdsNetwork& ads = load();
    ads.InitializeAds();
    advance(1);
    return ads;
  }

  void frame() { e.frame(1.0f / 60); }
  void advance(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) frame();
  }

  [[nodiscard]] engine::SceneObject* find(const std::string& name) { return e.world().find(name); }
  [[nodiscard]] bool shown(const std::string& name) {
    engine::SceneObject* o = find(name);
    return o && o->activeInHierarchy();
  }
  /// A finger down and up on the object's interface rectangle, a frame apart, as a child taps.
  void tap(const std::string& name) {
    engine::SceneObject* o = find(name);
    ASSERT_NE(o, nullptr) << name;
    auto at = e.ui().rectCenter(*o);
    ASSERT_TRUE(at.has_value()) << name;
    e.input().pushDown(0, *at);
    frame();
    e.input().pushUp(0, *at);
    frame();
  }

  /// The events of the trace with "ev" = `ev` (and "op" = `op` when given).
  [[nodiscard]] std::vector<nlohmann::json> traced(const std::string& ev, const std::string& op = "") const {
    std::vector<nlohmann::json> out;
    for (auto& x : events)
      if (x["ev"] == ev && (op.empty() || x.value("op", "") == op)) out.push_back(x);
    return out;
  }
  /// Unit identifiers of the ad requests of one format, in order.
  [[nodiscard]] std::vector<std::string> requestedUnits(const std::string& format) const {
    std::vector<std::string> out;
    for (auto& x : traced("ad", "request"))
      if (x["format"] == format) out.push_back(x["unit"]);
    return out;
  }
  [[nodiscard]] bool logged(const std::string& text) const {
    for (auto& x : traced("log"))
      if (x["text"] == text) return true;
    return false;
  }
};

}  // namespace servicestest
