/*
 * Plays one of two animation states, picked by clip name, on the player of its own object. awake()
 * publishes the component for the session so that other code can reach CloseSplash(), and start()
 * finds the player before it opens the curtain.
 */
#include "game/shell/SplashController.h"

#include "engine/core/ContentError.h"
#include "engine/core/SceneObject.h"

namespace game {

namespace {
constexpr const char* kOpeningAnimation = "SplashController.openingAnimation";
constexpr const char* kClosingAnimation = "SplashController.closingAnimation";
}  // namespace

void SplashController::awake() {
  // A splash created later simply replaces the earlier one here.
  instance(context()) = this;
}

void SplashController::start() {
  myAnimator = &object().requireComponent<engine::AnimationPlayer>();
  OpenSplash();
}

void SplashController::playState(const engine::AnimationClipRef& clip) {
  myAnimator->play(clip->name);
}

void SplashController::OpenSplash() {
  // Tested first, because playState() reads the name through this reference.
  if (!openingAnimation) engine::missing(kOpeningAnimation);
  playState(openingAnimation);
}

void SplashController::CloseSplash() {
  if (!closingAnimation) engine::missing(kClosingAnimation);
  playState(closingAnimation);
}

void SplashController::describe(engine::TypeBuilder<SplashController>& t) {
  t.sessionField("instance", &SplashController::Session::instance)
      .field("openingAnimation", &SplashController::openingAnimation)
      .field("closingAnimation", &SplashController::closingAnimation)
      .field("myAnimator", &SplashController::myAnimator);
  t.op("OpenSplash", &SplashController::OpenSplash).op("CloseSplash", &SplashController::CloseSplash);
}

}  // namespace game
