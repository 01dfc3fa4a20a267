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

int Loading::SceneToLoad = 0;
bool Loading::LoadingAd = false;
bool Loading::AdsDisplayed = false;
int Loading::CounterforDisplayAds = 0;
std::string Loading::hopOrigin;

void Loading::LoadingScene(int sceneNumber) {
  SceneToLoad = sceneNumber;
  auto& manager = engine::Engine::current().scenes();
  if (manager.currentName() != scenes::kLoading) hopOrigin = manager.currentName();
  manager.loadScene(scenes::kLoading);
  // Every second call is an advertisement visit.
  if (++CounterforDisplayAds == 2) {
    CounterforDisplayAds = 0;
    LoadingAd = true;
  } else {
    LoadingAd = false;
  }
}

void Loading::start() {
  if (engine().device().networkReachable() && LoadingAd)
    LoadingAdText->setActive(true);
  else
    LoadingText->setActive(true);
  AdsDisplayed = false;
  isLoading = true;
}

void Loading::update() {
  if (loadAsked_ && !wentBack_) {
    wentBack_ = true;
    leaveFailedHop(engine(), "number " + std::to_string(SceneToLoad), "", hopOrigin, "could not be loaded");
    return;
  }
  if (!isLoading) return;
  engine::Image& bar = *Bar;
  if (bar.fillAmount() >= 1) return;
  bar.setFillAmount(bar.fillAmount() + engine().clock().deltaTime() * kFillPerSecond);
  if (bar.fillAmount() >= kAdMark && !AdsDisplayed) AdsDisplayed = true;
  if (bar.fillAmount() == 1) {
    isLoading = false;
    engine().tweens().killAll();
    GameManager::Instance()->ForUI = false;
    if (!engine().scenes().entry(SceneToLoad)) {
      wentBack_ = leaveFailedHop(engine(), "number " + std::to_string(SceneToLoad), "", hopOrigin,
                                 "is not in the build");
      return;
    }
    engine().scenes().loadScene(SceneToLoad);
    loadAsked_ = true;
  }
}

void Loading::describe(engine::TypeBuilder<Loading>& t) {
  t.field("LoadingText", &Loading::LoadingText)
      .field("LoadingAdText", &Loading::LoadingAdText)
      .staticField("SceneToLoad", &Loading::SceneToLoad)
      .staticField("LoadingAd", &Loading::LoadingAd)
      .staticField("AdsDisplayed", &Loading::AdsDisplayed)
      .staticField("CounterforDisplayAds", &Loading::CounterforDisplayAds)
      .field("Bar", &Loading::Bar)
      .field("isLoading", &Loading::isLoading);
}

}  // namespace game
