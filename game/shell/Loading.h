#pragma once
// The transition by number ("Loading"): the bar fills in 5 s, then build scene `SceneToLoad` loads.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace game {

class Loading : public engine::Component {
 public:
  static constexpr float kFillPerSecond = 0.2f;  // empty to full in 5 s
  static constexpr float kAdMark = 0.4f;         // where an advertisement visit is marked

  engine::Ref<engine::SceneObject> LoadingText;    // caption of an ordinary visit; inactive in the scene
  engine::Ref<engine::SceneObject> LoadingAdText;  // caption of an advertisement visit; inactive in the scene
  /// What Loading keeps for the whole session (one per engine: see Context::session).
  struct Session {
    int SceneToLoad = 0;
    bool LoadingAd = false;        // this visit is an advertisement visit
    bool AdsDisplayed = false;     // the bar passed kAdMark in this visit
    int CounterforDisplayAds = 0;  // calls of LoadingScene, modulo 2
    std::string hopOrigin;         // where the last hop by number started
  };
  static int& SceneToLoad(engine::Context& c) { return c.session<Session>().SceneToLoad; }
  static bool& LoadingAd(engine::Context& c) { return c.session<Session>().LoadingAd; }
  static bool& AdsDisplayed(engine::Context& c) { return c.session<Session>().AdsDisplayed; }
  static int& CounterforDisplayAds(engine::Context& c) { return c.session<Session>().CounterforDisplayAds; }
  static std::string& hopOrigin(engine::Context& c) { return c.session<Session>().hopOrigin; }
  engine::Ref<engine::Image> Bar;  // the progress bar; starts empty in the scene

  /// Hop by number.
  static void LoadingScene(int sceneNumber);

  void start() override;
  void update() override;

  static void describe(engine::TypeBuilder<Loading>& t);

 private:
  bool isLoading = false;
  bool loadAsked_ = false;  // still being here a frame after the load was asked means it failed
  bool wentBack_ = false;
};

}  // namespace game
