#include "game/shell/LoadingMenuScene.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTweens.h"
#include "game/services/MobAdsNetwork.h"
#include "game/shell/SceneNames.h"

namespace game {

int LoadingMenuScene::sceneInd = 0;
int LoadingMenuScene::AdsCounter = 0;
std::string LoadingMenuScene::sceneName;

void LoadingMenuScene::HopTo(const std::string& scene) {
  sceneName = scene;
  engine::Engine::current().scenes().loadScene(scenes::kLoadingMenu);
}

void LoadingMenuScene::start() {
  if (MobAdsNetwork::instance) MobAdsNetwork::instance->ShowBanner();
  ++AdsCounter;
  if (engine().device().networkReachable() && adVisit()) showAdPicture();
  engine::Image& bar = *fillBar;
  bar.setFillAmount(0);
  engine::tween::fillTo(bar, 0.5f, kHalfFillSeconds).ease(engine::Ease::Linear).onComplete(this, [this] {
    halfway();
  });
}

// The second half starts at once: the transition never waits for the advertisement.
void LoadingMenuScene::halfway() {
  if (adVisit()) {
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->ShowInterstitial();
    showAdPicture();
  }
  engine::tween::fillTo(*fillBar, 1, kHalfFillSeconds).ease(engine::Ease::Linear).onComplete(this, [this] {
    engine().scenes().loadScene(sceneName);
  });
}

void LoadingMenuScene::showAdPicture() {
  engine::Image& picture = *loadingAd;
  picture.sprite = AdImage;
  // The advertisement picture has its own proportions; show it at its drawn size rather than squeezed
  // into the caption's frame.
  if (AdImage)
    if (auto* rect = picture.object().getComponent<engine::UiRect>()) rect->size = AdImage->pixelSize;
}

void LoadingMenuScene::describe(engine::TypeBuilder<LoadingMenuScene>& t) {
  t.field("fillBar", &LoadingMenuScene::fillBar)
      .field("loadingAd", &LoadingMenuScene::loadingAd)
      .field("AdImage", &LoadingMenuScene::AdImage)
      .field("loadingText", &LoadingMenuScene::loadingText)
      .field("Dotes", &LoadingMenuScene::Dotes)
      .staticField("sceneInd", &LoadingMenuScene::sceneInd)
      .staticField("AdsCounter", &LoadingMenuScene::AdsCounter)
      .staticField("sceneName", &LoadingMenuScene::sceneName);
}

}  // namespace game
