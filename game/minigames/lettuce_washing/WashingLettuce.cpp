/*
 * Leads the washing and sorting of the lettuce, sharing the work with the WashingDrag handles it
 * puts on the bowl and the leaves. This side moves the scenery, shows the hints and opens each
 * step; the handles count the shaking in BowlCounter, test where leaves are dropped and call back
 * when the bowl is washed or the last fresh leaf is on the tray. Handles are given out one at a
 * time, and the two controller flags in GameManager say whether tray or dustbin accepts a leaf.
 * Both must change together, or the sorting stops.
 */
#include "game/minigames/lettuce_washing/WashingLettuce.h"

#include "engine/core/ContentError.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "game/minigames/lettuce_washing/WashingDrag.h"
#include "game/services/MobAdsNetwork.h"
#include "game/shell/LoadingMenuScene.h"
#include "game/shell/SceneNames.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

constexpr const char* kRemoveWaterClip = "RemoveWaterFromBowl";
constexpr const char* kWaterLayerActivation = "WaterLayerActivation";
// The string keeps the spelling of the op in describe, which differs from the method's name
// LettuceDrag. Changing it here alone would leave the sorting step uncalled.
constexpr const char* kLettuceDrag = "LattusDrag";
constexpr const char* kChangeScene = "ChangeScene";
constexpr const char* kNextScene = scenes::kMeatballMaking;

// Where things go, world units (local positions of roots, which are world positions too).
constexpr engine::Vec3 kBowlInPlace{0, -1.53f, 0};
constexpr float kTapHandleLifted = 0.3f;
// Local height of the tap's first child; the handle returns here once the bowl is full.
constexpr float kTapHandleResting = 0.07f;
constexpr engine::Vec3 kWaterFull{1, 1, 0};
constexpr engine::Vec3 kBowlForSorting{-1.7f, -0.85f, 0};
// The tray stops within the fixed drop area of WashingDrag: 4.71 is between 3.35 and 5.22, and
// -1.53 between -1.8 and 0.23. Change both together.
constexpr engine::Vec3 kTrayForSorting{4.71f, -1.53f, 0};
// The same holds for the dustbin: -5.01 is between -6.34 and -4.15, and -3.63 between -3.84 and
// -2.43.
constexpr engine::Vec3 kDustbinForSorting{-5.01f, -3.63f, 0};
constexpr engine::Vec3 kLeafHint{-1.91f, -0.51f, 0};
// The leaf hint's hand carries the leaf to where it belongs; the arrow waits over that place.
constexpr const char* kLeafToTrayClip = "lettuceLeafToTray";
constexpr const char* kLeafToBinClip = "lettuceLeafToBin";
constexpr const char* kTrayArrowClip = "TrayArowIndication";
constexpr const char* kDustbinArrowClip = "DustbinArowIndication";
// The arrow's tip stays on the tray's rim as it bobs, down to the dish.
constexpr engine::Vec3 kTrayArrowAt{4.21f, 0.6f, 0};
constexpr engine::Vec3 kDustbinArrowAt{-5.21f, -2.15f, 0};
constexpr engine::Vec3 kBowlAway{-18.15f, -1.53f, 0};
constexpr engine::Vec3 kDustbinAway{-15.36f, -4.72f, 0};
constexpr engine::Vec3 kTrayCentre{0, -1.53f, 0};

constexpr float kBowlInSeconds = 0.5f;
constexpr float kTapHandleSeconds = 0.2f;
constexpr float kWaterLayerDelay = 0.3f;
constexpr float kWaterFillSeconds = 1.5f;
constexpr float kPourSoundDelay = 1.1f;
// Time from the tap on the bowl to LettuceDrag. It has to cover the pouring clip, because the next
// step turns and moves the bowl itself.
constexpr float kPourSeconds = 4.1f;
constexpr float kBowlUprightSeconds = 0.3f;
constexpr float kBowlAsideSeconds = 0.4f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kHopDelay = 0.3f;

// The ease is set on the tween passed in, which is returned for chaining; callers with nothing to
// chain drop the result.
engine::Tween linear(engine::Tween t) {
  t.ease(engine::Ease::Linear);
  return t;
}

}  // namespace

// --- Scene start ---

void WashingLettuce::start() {
  // The ad service may be absent, so it is looked up before the banner is hidden.
  if (MobAdsNetwork::instance(context())) MobAdsNetwork::instance(context())->HideBanner();
  BowlCounter = 0;
  // Leaves are sorted in the order fresh, bad, fresh, bad, fresh, so the tray has the first turn
  // and the dustbin waits.
  GameManager::Instance(context())->TrayController = true;
  GameManager::Instance(context())->DustbinController = false;
  linear(engine::tween::moveLocal(*Bowl, kBowlInPlace, kBowlInSeconds)).onComplete(this, [this] {
    showHint(*Indication);
    Tap->requireComponent<engine::BoxCollider>().setEnabled(true);
  });
}

// --- Taps bound in the scene ---

void WashingLettuce::TapClick() {
  playEffect(&SoundManager::ItemPick);
  hideHint(*Indication);
  // Without this, tapping again during the 0.2 s lift would start the water and its delayed call
  // twice.
  Tap->requireComponent<engine::BoxCollider>().setEnabled(false);
  linear(engine::tween::moveLocalY(Tap->child(0), kTapHandleLifted, kTapHandleSeconds))
      .onComplete(this, [this] {
        waterparticle->play();
        playEffect(&SoundManager::WaterPouring);
        invoke(kWaterLayerActivation, kWaterLayerDelay);
      });
}

void WashingLettuce::BowlClickForWaterRemoved() {
  playEffect(&SoundManager::ItemPick);
  // BowlClick is true only between the end of the washing and the first tap after it. Other taps
  // get the pick sound and nothing more.
  if (!BowlClick) return;
  startCoroutine(pourSoundAfterTilt());
  if (auto* collider = Bowl->getComponent<engine::Collider>()) engine().world().destroy(collider);
  hideHint(*WaterDraIndication);
  WaterInBowlLayer->child(0).setActive(false);
  // The layer's first child is hidden and its own picture replaced before the clip starts, so the
  // water is already the stained one as the bowl tilts.
  WaterInBowlLayer->requireComponent<engine::SpriteRenderer>().sprite = StainWaterLayer;
  auto& animation = Bowl->requireComponent<engine::AnimationPlayer>();
  animation.setEnabled(true);
  animation.play(kRemoveWaterClip);
  // The pouring sound comes at 1.1 s and the sorting step at 4.1 s, both counted from this tap.
  invoke(kLettuceDrag, kPourSeconds);
  BowlClick = false;
}

void WashingLettuce::PlaybuttonFunction() {
  playEffect(&SoundManager::buttonClick);
  invoke(kChangeScene, kHopDelay);
}

// --- Steps called by the drag handles ---

void WashingLettuce::LettuceRemovedFromBowl() {
  // Called from the bowl handle's shakeStep when BowlCounter reaches kWashedCount. Shaking may
  // have left the bowl anywhere from x -2.23 to 2.44, so it is stopped and set back to 0 before
  // the pouring.
  Bowl->requireComponent<engine::AnimationPlayer>().stop();
  Bowl->transform().setPosition(kBowlInPlace);
  hideHint(*BowlDragIndication);
  // This is the handle whose step made the call, and that step still finishes on it after this
  // returns.
  if (auto* handle = Bowl->getComponent<WashingDrag>()) engine().world().destroy(handle);
  showHint(*WaterDraIndication);
  BowlClick = true;
}

void WashingLettuce::RemoveDustbinAndTray() {
  // Dropped leaves are switched off, the bad ones only when their fall ends, so an active leaf
  // means that sorting is not over.
  for (auto& leaf : LettuceLeaf)
    if (leaf->activeSelf()) return;
  // The scenery leaves in turn and the tray comes to the middle last; the button and the effects
  // wait for it, 1.4 s in all.
  linear(engine::tween::moveLocal(*Bowl, kBowlAway, kBowlAsideSeconds)).onComplete(this, [this] {
    linear(engine::tween::moveLocal(*Dustbin, kDustbinAway, kSlideSeconds)).onComplete(this, [this] {
      linear(engine::tween::moveLocal(*Tray, kTrayCentre, kSlideSeconds)).onComplete(this, [this] {
        PlayButton->setActive(true);
        if (engine::SceneObject* medal = Medal.get()) medal->setActive(true);
        playEffect(&SoundManager::WorkingComplete);
        WinningParticle1->play();
      });
    });
  });
}

// --- Delayed calls ---

void WashingLettuce::WaterLayerActivation() {
  WaterInBowlLayer->setActive(true);
  linear(engine::tween::scale(*WaterInBowlLayer, kWaterFull, kWaterFillSeconds)).onComplete(this, [this] {
    // Cuts the pouring sound, which is longer than the filling.
    if (SoundManager* s = SoundManager::instance(context()).get()) s->PlayEffectStop();
    showHint(*BowlDragIndication);
    // The new handle starts with its BowlTimer at 0, so washing counts from nothing once the water
    // is in.
    addHandle(*Bowl);
    linear(engine::tween::moveLocalY(Tap->child(0), kTapHandleResting, kTapHandleSeconds));
  });
}

void WashingLettuce::LettuceDrag() {
  // Each move waits for the one before, so the drop places are standing before a leaf can be
  // lifted, 1.7 s after this call.
  linear(engine::tween::rotate(*Bowl, {0, 0, 0}, kBowlUprightSeconds)).onComplete(this, [this] {
    linear(engine::tween::moveLocal(*Bowl, kBowlForSorting, kBowlAsideSeconds)).onComplete(this, [this] {
      linear(engine::tween::moveLocal(*Tray, kTrayForSorting, kSlideSeconds)).onComplete(this, [this] {
        linear(engine::tween::moveLocal(*Dustbin, kDustbinForSorting, kSlideSeconds))
            .onComplete(this, [this] {
              showLeafHint();
              // Later leaves get their handles from WashingDrag as each drop is finished: leaf 0
              // on the tray frees leaf 1, and so on up to leaf 4.
              addHandle(*engine::at(LettuceLeaf, 0, "LettuceLeaf"));
            });
      });
    });
  });
}

void WashingLettuce::ChangeScene() {
  LoadingMenuScene::HopTo(kNextScene);
}

// --- Helpers ---

void WashingLettuce::showHint(engine::SceneObject& hint) {
  hint.setActive(true);
  if (auto* animation = hint.getComponent<engine::AnimationPlayer>()) animation->play();
}

void WashingLettuce::showLeafHint() {
  // Reads the tray's flag alone, so a handle must set the flags for the next leaf before calling
  // this. With the flag false the hint points to the dustbin.
  const bool toTray = GameManager::Instance(context())->TrayController;
  Indication->transform().setPosition(kLeafHint);
  Indication->setActive(true);
  // The clip is named because this object also carries the tap hint, which showHint plays without
  // a name.
  Indication->requireComponent<engine::AnimationPlayer>().play(toTray ? kLeafToTrayClip : kLeafToBinClip);
  pointArrow(toTray);
}

// Handles also call this when a leaf is lifted, so the arrow is activated here even if an earlier
// hideHint switched it off.
void WashingLettuce::pointArrow(bool fresh) {
  engine::SceneObject& arrow = *ArrowIndication;
  arrow.transform().setPosition(fresh ? kTrayArrowAt : kDustbinArrowAt);
  arrow.setActive(true);
  arrow.requireComponent<engine::AnimationPlayer>().play(fresh ? kTrayArrowClip : kDustbinArrowClip);
}

void WashingLettuce::hideHint(engine::SceneObject& hint) {
  // The clip is stopped while the hint is still active; hints without an animation are just
  // switched off.
  if (auto* animation = hint.getComponent<engine::AnimationPlayer>()) animation->stop();
  hint.setActive(false);
}

void WashingLettuce::addHandle(engine::SceneObject& leaf) {
  leaf.addComponent<WashingDrag>();
}

void WashingLettuce::removeHandleAndCollider(engine::SceneObject& leaf) {
  // Taking the collider as well as the handle keeps a sorted leaf from catching presses meant for
  // the next one.
  if (auto* handle = leaf.getComponent<WashingDrag>()) engine().world().destroy(handle);
  if (auto* collider = leaf.getComponent<engine::Collider>()) engine().world().destroy(collider);
}

engine::Task WashingLettuce::pourSoundAfterTilt() {
  co_await engine::wait(kPourSoundDelay);
  playEffect(&SoundManager::WaterPouring);
}

void WashingLettuce::describe(engine::TypeBuilder<WashingLettuce>& t) {
  // Two ops below, LattusRemovedFromBowl and LattusDrag, are registered under names other than
  // their methods'; callers by name depend on these strings.
  t.field("Bowl", &WashingLettuce::Bowl)
      .field("Tap", &WashingLettuce::Tap)
      .field("Indication", &WashingLettuce::Indication)
      .field("WaterInBowlLayer", &WashingLettuce::WaterInBowlLayer)
      .field("BowlDragIndication", &WashingLettuce::BowlDragIndication)
      .field("WaterDraIndication", &WashingLettuce::WaterDraIndication)
      .field("Stain", &WashingLettuce::Stain)
      .field("SinkWater", &WashingLettuce::SinkWater)
      .field("Tray", &WashingLettuce::Tray)
      .field("Dustbin", &WashingLettuce::Dustbin)
      .field("PlayButton", &WashingLettuce::PlayButton)
      .field("Medal", &WashingLettuce::Medal)
      .field("ArrowIndication", &WashingLettuce::ArrowIndication)
      .field("BowlCounter", &WashingLettuce::BowlCounter)
      .field("waterparticle", &WashingLettuce::waterparticle)
      .field("WinningParticle1", &WashingLettuce::WinningParticle1)
      .field("StainWaterLayer", &WashingLettuce::StainWaterLayer)
      .field("BowlClick", &WashingLettuce::BowlClick)
      .field("LettuceLeaf", &WashingLettuce::LettuceLeaf)
      .op("TapClick", &WashingLettuce::TapClick)
      .op("BowlClickForWaterRemoved", &WashingLettuce::BowlClickForWaterRemoved)
      .op("LattusRemovedFromBowl", &WashingLettuce::LettuceRemovedFromBowl)
      .op("RemoveDustbinAndTray", &WashingLettuce::RemoveDustbinAndTray)
      .op("PlaybuttonFunction", &WashingLettuce::PlaybuttonFunction)
      .op("WaterLayerActivation", &WashingLettuce::WaterLayerActivation)
      .op("LattusDrag", &WashingLettuce::LettuceDrag)
      .op("ChangeScene", &WashingLettuce::ChangeScene);
}

}  // namespace game
