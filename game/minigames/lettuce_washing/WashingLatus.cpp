/*
 * Runs a lettuce-washing scene as a chain of steps in which tweens, delays and taps lead from one
 * to the next. The bowl slides in, opening the tap fills it, a drag handle is put on it, and a
 * later tap pours the water out before tray and dustbin slide in for sorting the leaves.
 * Colliders, handles and the BowlClick flag open one step at a time, so the order of the calls
 * matters. Whether the tray or the dustbin takes the next leaf is kept in GameManager, and delayed
 * steps are invoked by the names registered in describe.
 */
#include "game/minigames/lettuce_washing/WashingLatus.h"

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
// This name and the two below have to equal op names in describe: invoke is given the step as a
// string, so renaming only one side breaks the chain without a compile error.
constexpr const char* kWaterLayerActivation = "WaterLayerActivation";
constexpr const char* kLattusDrag = "LattusDrag";
constexpr const char* kChangeScene = "ChangeScene";
constexpr const char* kNextScene = scenes::kMeatballMaking;

// Where things go, world units (local positions of roots, which are world positions too).
constexpr engine::Vec3 kBowlInPlace{0, -1.53f, 0};
constexpr float kTapHandleLifted = 0.3f;
constexpr float kTapHandleResting = 0.07f;
// A scale, not a place: the water layer grows to full size in x and y while z ends at 0.
constexpr engine::Vec3 kWaterFull{1, 1, 0};
constexpr engine::Vec3 kBowlForSorting{-1.7f, -0.85f, 0};
// Lies inside the tray area that WashingDrag tests (x 3.35 to 5.22, y -1.8 to 0.23). Those bounds
// are fixed numbers, so moving this stop means moving them too.
constexpr engine::Vec3 kTrayForSorting{4.71f, -1.53f, 0};
// Likewise inside WashingDrag's dustbin area, x -6.34 to -4.15 and y -3.84 to -2.43.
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
// Counted from the tap, the water starts to rise after 0.2 + 0.3 = 0.5 s and is full 1.5 s later,
// at 2.0 s.
constexpr float kWaterLayerDelay = 0.3f;
constexpr float kWaterFillSeconds = 1.5f;
constexpr float kPourSoundDelay = 1.1f;
constexpr float kPourSeconds = 4.1f;
constexpr float kBowlUprightSeconds = 0.3f;
constexpr float kBowlAsideSeconds = 0.4f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kHopDelay = 0.3f;

// Hands the tween back after setting its ease, so that onComplete can be chained on the result.
engine::Tween linear(engine::Tween t) {
  t.ease(engine::Ease::Linear);
  return t;
}

}  // namespace

// --- Scene start ---

void WashingLatus::start() {
  if (MobAdsNetwork::instance(context())) MobAdsNetwork::instance(context())->HideBanner();
  BowlCounter = 0;
  // The first leaf goes to the tray, so the tray's turn is set before any handle or hint reads it.
  GameManager::Instance(context())->TrayControler = true;
  GameManager::Instance(context())->DustbinControler = false;
  // The tap's collider is enabled only when the bowl has arrived, so the water has something to
  // fall into.
  linear(engine::tween::moveLocal(*Bowl, kBowlInPlace, kBowlInSeconds)).onComplete(this, [this] {
    showHint(*Indication);
    Tap->requireComponent<engine::BoxCollider>().setEnabled(true);
  });
}

// --- Taps bound in the scene ---

void WashingLatus::TapClick() {
  playEffect(&SoundManager::ItemPick);
  hideHint(*Indication);
  // Switched off before the handle moves, so a second tap cannot start a second filling.
  Tap->requireComponent<engine::BoxCollider>().setEnabled(false);
  linear(engine::tween::moveLocalY(Tap->child(0), kTapHandleLifted, kTapHandleSeconds))
      .onComplete(this, [this] {
        waterparticle->play();
        playEffect(&SoundManager::WaterPauring);
        invoke(kWaterLayerActivation, kWaterLayerDelay);
      });
}

void WashingLatus::BowlClickForWaterRemoved() {
  playEffect(&SoundManager::ItemPick);
  // The pick sound is heard on any tap, but the pouring starts only after LattusRemovedFromBowl
  // has set BowlClick.
  if (!BowlClick) return;
  startCoroutine(pourSoundAfterTilt());
  // The bowl takes no further part in tapping or dragging, so its collider goes for good.
  if (auto* collider = Bowl->getComponent<engine::Collider>()) engine().world().destroy(collider);
  hideHint(*WaterDraIndication);
  WalterInBowlLayer->child(0).setActive(false);
  WalterInBowlLayer->requireComponent<engine::SpriteRenderer>().sprite = StainWaterLayer;
  auto& animation = Bowl->requireComponent<engine::AnimationPlayer>();
  animation.setEnabled(true);
  animation.play(kRemoveWaterClip);
  // The next step is timed by this delay, not by the end of the clip; a longer clip needs a larger
  // kPourSeconds.
  invoke(kLattusDrag, kPourSeconds);
  BowlClick = false;
}

void WashingLatus::PlaybuttonFunction() {
  playEffect(&SoundManager::buttonClick);
  // The 0.3 s wait lets the click be heard before the scene is left.
  invoke(kChangeScene, kHopDelay);
}

// --- Steps called by the drag handles ---

void WashingLatus::LattusRemovedFromBowl() {
  // The shaking clip is stopped and the bowl brought back to the middle, since a drag can leave it
  // anywhere along the sink.
  Bowl->requireComponent<engine::AnimationPlayer>().stop();
  Bowl->transform().setPosition(kBowlInPlace);
  hideHint(*BowlDragIndication);
  if (auto* handle = Bowl->getComponent<WashingDrag>()) engine().world().destroy(handle);
  showHint(*WaterDraIndication);
  // Opens the bowl's tap handler for one pouring; BowlClickForWaterRemoved clears it again.
  BowlClick = true;
}

void WashingLatus::RemoveDustbinAndTray() {
  // One leaf still switched on is enough to put off the ending. With no leaves in the list the
  // ending runs at once.
  for (auto& leaf : LattusLeaf)
    if (leaf->activeSelf()) return;
  // Nested completions keep the moves in turn: bowl, dustbin, then tray, with the reward shown
  // after 0.4 + 0.5 + 0.5 = 1.4 s.
  linear(engine::tween::moveLocal(*Bowl, kBowlAway, kBowlAsideSeconds)).onComplete(this, [this] {
    linear(engine::tween::moveLocal(*Dustbin, kDustbinAway, kSlideSeconds)).onComplete(this, [this] {
      linear(engine::tween::moveLocal(*Tray, kTrayCentre, kSlideSeconds)).onComplete(this, [this] {
        PlayButton->setActive(true);
        // The medal is optional and is skipped when the scene gives none, unlike the play button
        // above.
        if (engine::SceneObject* medal = Medal.get()) medal->setActive(true);
        playEffect(&SoundManager::WoringComplete);
        WiningParticle1->play();
      });
    });
  });
}

// --- Delayed calls ---

void WashingLatus::WaterLayerActivation() {
  // The layer has to be active before it is scaled, or the rising water would not be seen.
  WalterInBowlLayer->setActive(true);
  linear(engine::tween::scale(*WalterInBowlLayer, kWaterFull, kWaterFillSeconds)).onComplete(this, [this] {
    // Cuts the pouring sound, which is longer than the filling.
    if (SoundManager* s = SoundManager::instance(context()).get()) s->PlayEffectStop();
    showHint(*BowlDragIndication);
    // The bowl gets its handle only now, so it cannot be shaken while it is still filling.
    addHandle(*Bowl);
    linear(engine::tween::moveLocalY(Tap->child(0), kTapHandleResting, kTapHandleSeconds));
  });
}

void WashingLatus::LattusDrag() {
  // The pouring leaves the bowl tilted, so it is turned upright before it moves aside.
  linear(engine::tween::rotate(*Bowl, {0, 0, 0}, kBowlUprightSeconds)).onComplete(this, [this] {
    linear(engine::tween::moveLocal(*Bowl, kBowlForSorting, kBowlAsideSeconds)).onComplete(this, [this] {
      linear(engine::tween::moveLocal(*Tray, kTrayForSorting, kSlideSeconds)).onComplete(this, [this] {
        linear(engine::tween::moveLocal(*Dustbin, kDustbinForSorting, kSlideSeconds))
            .onComplete(this, [this] {
              // The whole chain takes 0.3 + 0.4 + 0.5 + 0.5 = 1.7 s. Only leaf 0 gets a handle
              // here, so the others cannot be dragged yet.
              showLeafHint();
              addHandle(*engine::at(LattusLeaf, 0, "LattusLeaf"));
            });
      });
    });
  });
}

void WashingLatus::ChangeScene() {
  LoadingMenuScene::HopTo(kNextScene);
}

// --- Helpers ---

void WashingLatus::showHint(engine::SceneObject& hint) {
  hint.setActive(true);
  if (auto* animation = hint.getComponent<engine::AnimationPlayer>()) animation->play();
}

void WashingLatus::showLeafHint() {
  const bool toTray = GameManager::Instance(context())->TrayControler;
  // The same hint object served for the tap at the start, so it is moved to the leaves each time.
  Indication->transform().setPosition(kLeafHint);
  Indication->setActive(true);
  Indication->requireComponent<engine::AnimationPlayer>().play(toTray ? kLeafToTrayClip : kLeafToBinClip);
  pointArrow(toTray);
}

void WashingLatus::pointArrow(bool fresh) {
  engine::SceneObject& arrow = *ArrowIndication;
  // One arrow serves both places, so its position and its clip must be chosen by the same flag.
  arrow.transform().setPosition(fresh ? kTrayArrowAt : kDustbinArrowAt);
  arrow.setActive(true);
  arrow.requireComponent<engine::AnimationPlayer>().play(fresh ? kTrayArrowClip : kDustbinArrowClip);
}

void WashingLatus::hideHint(engine::SceneObject& hint) {
  if (auto* animation = hint.getComponent<engine::AnimationPlayer>()) animation->stop();
  hint.setActive(false);
}

void WashingLatus::addHandle(engine::SceneObject& leaf) {
  leaf.addComponent<WashingDrag>();
}

void WashingLatus::removeHandleAndCollider(engine::SceneObject& leaf) {
  // Both parts are looked up first, so an object lacking either one is accepted.
  if (auto* handle = leaf.getComponent<WashingDrag>()) engine().world().destroy(handle);
  if (auto* collider = leaf.getComponent<engine::Collider>()) engine().world().destroy(collider);
}

engine::Task WashingLatus::pourSoundAfterTilt() {
  // The sound comes 1.1 s after the tap on the bowl, while the pouring clip is already running.
  co_await engine::wait(kPourSoundDelay);
  playEffect(&SoundManager::WaterPauring);
}

void WashingLatus::describe(engine::TypeBuilder<WashingLatus>& t) {
  t.field("Bowl", &WashingLatus::Bowl)
      .field("Tap", &WashingLatus::Tap)
      .field("Indication", &WashingLatus::Indication)
      .field("WalterInBowlLayer", &WashingLatus::WalterInBowlLayer)
      .field("BowlDragIndication", &WashingLatus::BowlDragIndication)
      .field("WaterDraIndication", &WashingLatus::WaterDraIndication)
      .field("Stain", &WashingLatus::Stain)
      .field("SinkWater", &WashingLatus::SinkWater)
      .field("Tray", &WashingLatus::Tray)
      .field("Dustbin", &WashingLatus::Dustbin)
      .field("PlayButton", &WashingLatus::PlayButton)
      .field("Medal", &WashingLatus::Medal)
      .field("ArrowIndication", &WashingLatus::ArrowIndication)
      .field("BowlCounter", &WashingLatus::BowlCounter)
      .field("waterparticle", &WashingLatus::waterparticle)
      .field("WiningParticle1", &WashingLatus::WiningParticle1)
      .field("StainWaterLayer", &WashingLatus::StainWaterLayer)
      .field("BowlClick", &WashingLatus::BowlClick)
      .field("LattusLeaf", &WashingLatus::LattusLeaf)
      .op("TapClick", &WashingLatus::TapClick)
      .op("BowlClickForWaterRemoved", &WashingLatus::BowlClickForWaterRemoved)
      .op("LattusRemovedFromBowl", &WashingLatus::LattusRemovedFromBowl)
      .op("RemoveDustbinAndTray", &WashingLatus::RemoveDustbinAndTray)
      .op("PlaybuttonFunction", &WashingLatus::PlaybuttonFunction)
      .op("WaterLayerActivation", &WashingLatus::WaterLayerActivation)
      .op("LattusDrag", &WashingLatus::LattusDrag)
      .op("ChangeScene", &WashingLatus::ChangeScene);
}

}  // namespace game
