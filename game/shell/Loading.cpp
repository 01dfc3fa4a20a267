/*
 * Carries a hop by build number across a scene change. LoadingScene leaves the number, the origin
 * and the kind of visit in the session data and loads the transition scene; there start picks a
 * caption from them and update fills the bar, then asks for the target. A target that is missing
 * or does not load is handed to leaveFailedHop, which returns to the recorded origin.
 */
#include "game/shell/Loading.h"

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Device.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/time/TweenManager.h"
#include "game/shell/LoadingMenuScene.h"
#include "game/shell/SceneNames.h"
#include "game/state/GameManager.h"

namespace game {

void Loading::LoadingScene(int sceneNumber) {
  SceneToLoad(engine::Context::current()) = sceneNumber;
  auto& manager = engine::Engine::current().scenes();
  // A hop asked for from the transition itself keeps the earlier origin, since going back to
  // "Loading" would lead nowhere.
  if (manager.currentName() != scenes::kLoading)
    hopOrigin(engine::Context::current()) = manager.currentName();
  manager.loadScene(scenes::kLoading);
  // Every second call is an advertisement visit.
  if (++CounterforDisplayAds(engine::Context::current()) == 2) {
    // Starting at 0, the first call counts to 1 and is ordinary; the second reaches 2, resets the
    // count and is an advertisement visit.
    CounterforDisplayAds(engine::Context::current()) = 0;
    LoadingAd(engine::Context::current()) = true;
  } else {
    LoadingAd(engine::Context::current()) = false;
  }
}

void Loading::start() {
  // Offline, an advertisement visit gets the ordinary caption, but LoadingAd keeps its value.
  if (engine().device().networkReachable() && LoadingAd(context()))
    LoadingAdText->setActive(true);
  else
    LoadingText->setActive(true);
  AdsDisplayed(context()) = false;
  isLoading = true;
}

void Loading::update() {
  if (loadAsked_ && !wentBack_) {
    // Set before the call so that the way back is tried once, even if this component lives on for
    // more frames.
    wentBack_ = true;
    leaveFailedHop(engine(), "number " + std::to_string(SceneToLoad(context())), "", hopOrigin(context()),
                   "could not be loaded");
    return;
  }
  if (!isLoading) return;
  engine::Image& bar = *Bar;
  if (bar.fillAmount() >= 1) return;
  // The step follows the frame time: a frame of 0.05 s adds 0.01.
  bar.setFillAmount(bar.fillAmount() + engine().clock().deltaTime() * kFillPerSecond);
  if (bar.fillAmount() >= kAdMark && !AdsDisplayed(context())) AdsDisplayed(context()) = true;
  if (bar.fillAmount() == 1) {
    isLoading = false;
    engine().tweens().killAll();
    GameManager::Instance(context())->ForUI = false;
    // Looking the number up first lets the log tell a target outside the build from one that
    // failed to load. The empty target name passed below excludes no scene from being the way
    // back.
    if (!engine().scenes().entry(SceneToLoad(context()))) {
      wentBack_ = leaveFailedHop(engine(), "number " + std::to_string(SceneToLoad(context())), "",
                                 hopOrigin(context()), "is not in the build");
      return;
    }
    engine().scenes().loadScene(SceneToLoad(context()));
    loadAsked_ = true;
  }
}

void Loading::describe(engine::TypeBuilder<Loading>& t) {
  t.field("LoadingText", &Loading::LoadingText)
      .field("LoadingAdText", &Loading::LoadingAdText)
      .sessionField("SceneToLoad", &Loading::Session::SceneToLoad)
      .sessionField("LoadingAd", &Loading::Session::LoadingAd)
      .sessionField("AdsDisplayed", &Loading::Session::AdsDisplayed)
      .sessionField("CounterforDisplayAds", &Loading::Session::CounterforDisplayAds)
      .field("Bar", &Loading::Bar)
      .field("isLoading", &Loading::isLoading);
}

}  // namespace game
