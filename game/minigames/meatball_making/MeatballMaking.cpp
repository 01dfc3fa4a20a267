/*
 * Runs the meatball scene frame by frame from three shared values: scaleValue, scaling and
 * decisionDone. A press on the bowl's picture starts growth. A release inside the size window adds
 * a MeatballDrag for the carry, a release outside it lets the meatball shrink, and growing too
 * large starts a timed reset. MeatballDrag calls PlacingMeatballInTray, which fills the next tray
 * place and opens the bowl again, or starts the end sequence after the last one. Update leaves the
 * size alone while decisionDone is false, so whatever clears it relies on a later step to set it
 * again.
 */
#include "game/minigames/meatball_making/MeatballMaking.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/ContentError.h"
#include "engine/core/World.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "game/minigames/drag_handle/AfterRatePrompt.h"
#include "game/minigames/meatball_making/MeatballDrag.h"
#include "game/services/MobAdsNetwork.h"
#include "game/services/RatePrompt.h"
#include "game/shell/ChainProgress.h"
#include "game/shell/LoadingMenuScene.h"
#include "game/shell/SceneNames.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

constexpr const char* kBowlShakeClip = "BowlShakeAnim";
constexpr const char* kChangeSceneOp = "ChangeScene";
constexpr int kLevelAfterChain1 = 2;

constexpr engine::Vec3 kMeatballInBowl{0, 0.49f, 0};
constexpr engine::Vec3 kTrayMeatballScale{0.768f, 0.768f, 0};
constexpr float kTrayMeatballSeconds = 0.8f;
constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kRed{1, 0, 0, 1};

// The reset after a too-long press: the meatball waits, shrinks away, then presses open again.
constexpr float kResetPause = 0.2f, kResetShrink = 0.2f, kResetRest = 0.42f;

// The end: the bowl slides out to the right, the tray to the middle, then the badge grows in.
constexpr float kBowlOutX = 18, kTrayInX = 0.04f, kEndStepSeconds = 0.5f;
constexpr engine::Vec3 kBadgeScale{0.9f, 0.9f, 0};

constexpr float kPlayButtonDelay = 0.3f;

}  // namespace

void MeatballMaking::start() {
  if (MobAdsNetwork::instance(context())) MobAdsNetwork::instance(context())->HideBanner();
  MeatballCounter = 1;
  // Until beginMaking runs, decisionDone is still false and update ignores presses on the bowl.
  afterRatePrompt(*this, &MeatballMaking::beginMaking);
}

void MeatballMaking::beginMaking() {
  decisionDone = true;
  showCircleIndication();
}

void MeatballMaking::update() {
  if (GameManager::Instance(context())->ForUI) return;
  const engine::PointerRouter::Primary pointer = engine().pointer().primary();
  engine::Vec2 p = pointer.event.world;
  // Closed before the start, while a meatball is being carried and during a reset, so its size
  // stays frozen in those phases.
  if (!decisionDone) return;

  // Once the fourth meatball is on the tray the bowl slides away; it must not roll a fifth on its way.
  if (pointer.down && MeatballCounter <= kMeatballs) {
    engine::Rect area = BowlCopy2->requireComponent<engine::SpriteRenderer>().bounds();
    if (area.contains(p)) {
      hideCircleIndication();
      playEffect(&SoundManager::ItemPick);
      scaling = true;
    }
  }
  // The rest of the frame still runs after an accepted release, so the meatball loses one step of
  // shrinking: 1.0 becomes 0.98 at dt = 0.02. From the next frame on, the check on decisionDone
  // holds the size.
  if (pointer.up) onPointerReleased();

  float dt = engine().clock().deltaTime();
  if (scaling) {
    if (scaleValue > kMaxScale) return;
    grow(dt);
  } else {
    // Size 0 needs no more drawing: with dt = 0.02, a size of 0.01 is clamped to 0 and drawn once,
    // and the next frame stops here. The negated comparison also catches NaN.
    if (!(scaleValue > 0)) {
      scaleValue = 0;
      return;
    }
    // Never below 0: a negative size would mirror the meatball and leave a sliver of it in the bowl.
    scaleValue = std::max(0.0f, scaleValue - dt * kShrinkPerSecond);
  }
  meatball->transform().setLocalScale({scaleValue, scaleValue, 0});
}

void MeatballMaking::onPointerReleased() {
  scaling = false;
  // Both ends are exclusive. A release at 1.0 is accepted; one at 0.8 falls through, shows the
  // press hint again and leaves the meatball to shrink in update.
  if (scaleValue > kWindowMin && scaleValue < kWindowMax) {
    // The check keeps a second handle from being added to the same meatball.
    if (!meatball->getComponent<MeatballDrag>()) meatball->addComponent<MeatballDrag>();
    ArrowIndication->setActive(true);
    // Stops both shrinking and new presses until PlacingMeatballInTray opens the bowl again.
    decisionDone = false;
    // The meatball is now to be carried to the tray: the hold hint over the bowl would ask for the wrong
    // move, so only the arrow shows; the hold hint comes back with the next meatball.
    return;
  }
  if (MeatballCounter <= kMeatballs) showCircleIndication();
}

void MeatballMaking::grow(float dt) {
  // From 0 at 0.5 per second, the window opens after about 1.8 seconds of holding and closes at
  // about 2.2, which leaves some 0.4 seconds to let go. The test uses the size before this frame's
  // growth, so passing the upper limit is noticed one frame later.
  if (scaleValue > kWindowMin && scaleValue < kWindowMax) {
    showCircleIndication();
    setCircleColor(kGreen);
  } else if (scaleValue >= kWindowMax) {
    // Runs once per overgrown meatball: fail clears decisionDone, and update then returns before
    // it can call grow again.
    fail();
  }
  scaleValue += dt * kGrowPerSecond;
}

void MeatballMaking::fail() {
  playEffect(&SoundManager::FalseBurgerCut);
  setCircleColor(kRed);
  Bowl->requireComponent<engine::AnimationPlayer>().play(kBowlShakeClip);
  startCoroutine(resetSequence());
  // Presses stay off for about 0.62 seconds, the 0.2 and 0.42 second waits in resetSequence, which
  // then turns them on again.
  decisionDone = false;
}

engine::Task MeatballMaking::resetSequence() {
  co_await engine::wait(kResetPause);
  engine::tween::scale(*meatball, engine::Vec3{0, 0, 0}, kResetShrink).ease(engine::Ease::Linear);
  co_await engine::wait(kResetRest);
  Bowl->requireComponent<engine::AnimationPlayer>().clearClip();
  // The 0.42 second rest outlasts the 0.2 second shrink, so the tween should be over before the
  // scale is set by hand.
  meatball->transform().setLocalScale({0, 0, 0});
  setCircleColor(engine::Color::white());
  // The stored size has to be cleared along with the transform, because update writes it back to
  // the transform on the next growth.
  scaleValue = 0;
  scaling = false;
  decisionDone = true;
  // The bowl takes a hold again: so the hint says.
  if (MeatballCounter <= kMeatballs) showCircleIndication();
}

void MeatballMaking::PlacingMeatballInTray() {
  playEffect(&SoundManager::ItemDrop);
  WhiteCircle->setActive(true);
  setCircleColor(engine::Color::white());
  scaleValue = 0;
  scaling = false;
  decisionDone = true;

  engine::World& world = engine().world();
  // The same meatball object is used for each round: it loses its handle and collider, then goes
  // back into the bowl at size 0. A new handle is added only after the next release inside the
  // window.
  world.destroy(meatball->getComponent<MeatballDrag>());
  world.destroy(meatball->getComponent<engine::BoxCollider>());
  meatball->transform().setLocalScale({0, 0, 0});
  meatball->transform().setLocalPosition(kMeatballInBowl);

  int n = MeatballCounter;
  // The counter starts at 1 and the list at 0, so the second meatball fills entry 1 and moves the
  // counter to 3. Outside 1 to 4 the bowl is still reset above, but nothing is placed.
  if (n < 1 || n > kMeatballs) return;
  engine::SceneObject& placed =
      engine::at(TrayMeatballs, n - 1, "TrayMeatballs").checked("TrayMeatballs entry");
  placed.setActive(true);
  engine::tween::scale(placed, kTrayMeatballScale, kTrayMeatballSeconds).ease(engine::Ease::Linear);
  MeatballCounter = n + 1;
  // n is the meatball just placed. After the fourth the counter stands at 5, which also stops
  // update from taking further presses on the bowl.
  if (n < kMeatballs)
    showCircleIndication();
  else
    startEndSequence();
}

void MeatballMaking::startEndSequence() {
  hideCircleIndication();
  // Each step starts from the completion of the one before: bowl, tray and badge take 0.5 seconds
  // each, so the play button appears about 1.5 seconds after the last placement.
  engine::tween::moveX(*Bowl, kBowlOutX, kEndStepSeconds).ease(engine::Ease::Linear).onComplete(this, [this] {
    engine::tween::moveX(*Tray, kTrayInX, kEndStepSeconds)
        .ease(engine::Ease::Linear)
        .onComplete(this, [this] {
          playEffect(&SoundManager::WorkingComplete);
          completeChain(engine().settings(), kLevelAfterChain1);  // saved now, not at the next screen
          YouDidIt->setActive(true);
          engine::tween::scale(YouDidIt->child(0), kBadgeScale, kEndStepSeconds)
              .ease(engine::Ease::Linear)
              .onComplete(this, [this] { PlayButton->setActive(true); });
        });
  });
}

void MeatballMaking::PlayButtonFunction() {
  playEffect(&SoundManager::buttonClick);
  // The same level is passed at the end sequence, here and in ChangeScene, so completeChain has to
  // tolerate being repeated.
  completeChain(engine().settings(), kLevelAfterChain1);
  // The operation is looked up by name, so this string must be the one registered in describe;
  // both use kChangeSceneOp.
  invoke(kChangeSceneOp, kPlayButtonDelay);
}

void MeatballMaking::ChangeScene() {
  LoadingMenuScene::HopTo(scenes::kSelection);
  completeChain(engine().settings(), kLevelAfterChain1);
}

const char* MeatballMaking::gestureOn(const engine::SceneObject& target) const {
  // Uses the same gate as the presses in update, so no hold is offered during a carry or a reset.
  return decisionDone && BowlCopy2 && &target == BowlCopy2.get() ? "hold" : nullptr;
}

void MeatballMaking::showCircleIndication() {
  CircleIndication->setActive(true);
  auto& anim = CircleIndication->requireComponent<engine::AnimationPlayer>();
  // grow calls this on every frame inside the window; without the check the animation could be
  // restarted each time.
  if (!anim.isPlaying()) anim.play();
}

void MeatballMaking::hideCircleIndication() {
  CircleIndication->setActive(false);
  // Stopped as well as hidden, so that the next showCircleIndication finds it idle and plays it
  // again.
  CircleIndication->requireComponent<engine::AnimationPlayer>().stop();
}

void MeatballMaking::setCircleColor(engine::Color c) {
  WhiteCircle->requireComponent<engine::SpriteRenderer>().color = c;
}

void MeatballMaking::describe(engine::TypeBuilder<MeatballMaking>& t) {
  t.field("WhiteCircle", &MeatballMaking::WhiteCircle)
      .field("meatball", &MeatballMaking::meatball)
      .field("Bowl", &MeatballMaking::Bowl)
      .field("BowlCopy2", &MeatballMaking::BowlCopy2)
      .field("Tray", &MeatballMaking::Tray)
      .field("PlayButton", &MeatballMaking::PlayButton)
      .field("CircleIndication", &MeatballMaking::CircleIndication)
      .field("YouDidIt", &MeatballMaking::YouDidIt)
      .field("ArrowIndication", &MeatballMaking::ArrowIndication)
      .field("scaling", &MeatballMaking::scaling)
      .field("decisionDone", &MeatballMaking::decisionDone)
      .field("TrayMeatballs", &MeatballMaking::TrayMeatballs)
      .field("scaleValue", &MeatballMaking::scaleValue)
      .field("MeatballCounter", &MeatballMaking::MeatballCounter);
  // The registered name is spelled differently from the method, and callers by name must use the
  // string as it stands.
  t.op("PlacingMeatBallInray", &MeatballMaking::PlacingMeatballInTray)
      .op("PlayButtonFunction", &MeatballMaking::PlayButtonFunction)
      .op(kChangeSceneOp, &MeatballMaking::ChangeScene);
}

}  // namespace game
