/*
 * Carries a hop by scene name across the "LoadingMenu" scene. HopTo stores the target and the
 * origin in the session data; in the transition scene start, halfway and arrive follow one another
 * through tween completions, and arrive asks for the target. If it is not in the build, or update
 * still runs after the request, leaveFailedHop chooses another scene. That function also serves
 * the numbered hop in Loading.
 */
#include "game/shell/LoadingMenuScene.h"

#include "engine/core/Log.h"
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

void LoadingMenuScene::HopTo(const std::string& scene) {
  auto& manager = engine::Engine::current().scenes();
  // The origin must be a scene that can be returned to, so a hop asked for from the transition
  // itself leaves the earlier one in place.
  if (manager.currentName() != scenes::kLoadingMenu)
    hopOrigin(engine::Context::current()) = manager.currentName();
  sceneName(engine::Context::current()) = scene;
  manager.loadScene(scenes::kLoadingMenu);
}

bool leaveFailedHop(engine::Engine& engine, const std::string& label, const std::string& target,
                    const std::string& origin, const char* why) {
  auto& manager = engine.scenes();
  std::string back = origin;
  // The origin is given up when it is unknown, is the very target that failed, is the scene
  // already running or is not in the build.
  if (back.empty() || back == target || back == manager.currentName() || !manager.entry(back))
    back = scenes::kMainMenu;
  // The main menu has to pass the same tests. If "MainMenu" itself was the missing target, back
  // equals target here and the function returns false without loading anything.
  if (back == target || back == manager.currentName() || !manager.entry(back)) {
    engine::log("scene " + label + " " + why + ", and there is no scene to go back to");
    return false;
  }
  engine::log("scene " + label + " " + why + "; going back to \"" + back + "\"");
  manager.loadScene(back);
  return true;
}

void LoadingMenuScene::start() {
  if (MobAdsNetwork::instance(context())) MobAdsNetwork::instance(context())->ShowBanner();
  // Counted before adVisit is asked: the first visit makes the counter 1, which is odd and
  // ordinary, and the second makes it 2, an advertisement visit.
  ++AdsCounter(context());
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
    if (MobAdsNetwork::instance(context())) MobAdsNetwork::instance(context())->ShowInterstitial();
    // This call does not depend on the network, so an advertisement visit that began offline gets
    // its picture here.
    showAdPicture();
  }
  engine::tween::fillTo(*fillBar, 1, kHalfFillSeconds).ease(engine::Ease::Linear).onComplete(this, [this] {
    arrive();
  });
}

void LoadingMenuScene::arrive() {
  if (!engine().scenes().entry(sceneName(context()))) {
    // loadAsked_ stays false on this path, so update does not start a second return.
    wentBack_ = leaveFailedHop(engine(), "\"" + sceneName(context()) + "\"", sceneName(context()),
                               hopOrigin(context()), "is not in the build");
    return;
  }
  engine().scenes().loadScene(sceneName(context()));
  // From here on update watches for the failure: its next run in this scene means the target did
  // not take over.
  loadAsked_ = true;
}

void LoadingMenuScene::update() {
  if (!loadAsked_ || wentBack_) return;
  wentBack_ = true;
  leaveFailedHop(engine(), "\"" + sceneName(context()) + "\"", sceneName(context()), hopOrigin(context()),
                 "could not be loaded");
}

void LoadingMenuScene::showAdPicture() {
  engine::Image& picture = *loadingAd;
  // A null AdImage is assigned as well, but then the frame keeps its size.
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
      .sessionField("sceneInd", &LoadingMenuScene::Session::sceneInd)
      .sessionField("AdsCounter", &LoadingMenuScene::Session::AdsCounter)
      .sessionField("sceneName", &LoadingMenuScene::Session::sceneName);
}

}  // namespace game
