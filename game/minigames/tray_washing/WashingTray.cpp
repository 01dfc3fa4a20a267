/*
 * Runs the tray washing as a chain of half-second tweens, where each completion callback starts
 * the next move. GrillClick opens the panel and brings in the first tool; after that the chain
 * waits for the drag handle on the current tool to report its stage done through SoapApplied,
 * BrushApplied or ClothApplied. Each of these retires its tool before the next one is brought in,
 * so one tool at a time can be dragged. The last stage closes the panel, records the chain's
 * completion and shows the play button, which leads to the selection scene.
 */
#include "game/minigames/tray_washing/WashingTray.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "game/minigames/tray_washing/WashingTrayDrag.h"
#include "game/services/MobAdsNetwork.h"
#include "game/shell/ChainProgress.h"
#include "game/shell/LoadingMenuScene.h"
#include "game/shell/SceneNames.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

constexpr const char* kChangeScene = "ChangeScene";
constexpr const char* kToolHand = "Hand";
constexpr int kLevelAfterChain3 = 4;

constexpr float kStep = 0.5f;
constexpr float kPanelInY = -0.96f, kPanelOutY = -9.54f;
// These are local x positions. Tools leave towards x 15, to the right of all three working places.
constexpr float kBottleInX = 4.17f, kBrushInX = 3.8f, kClothInX = 4.27f, kToolAwayX = 15;
constexpr engine::Vec3 kFull{1, 1, 0};
constexpr engine::Vec3 kGone{0, 0, 0};
constexpr engine::Vec3 kBadge{0.9f, 0.9f, 0};
constexpr float kHopDelay = 0.3f;

// Returns the tween so that onComplete can be chained straight onto the call.
engine::Tween linear(engine::Tween t) {
  t.ease(engine::Ease::Linear);
  return t;
}

// A free function has no component context, so it takes the current one. Without a SoundManager it
// does nothing.
void stopRubbingSound() {
  if (SoundManager* s = SoundManager::instance(engine::Context::current()).get()) s->FrySoundStop();
}

}  // namespace

void WashingTray::start() {
  TimerCounter = 0;
  TimerCounter2 = 0;
  TimerCounter3 = 0;
  if (MobAdsNetwork::instance(context())) MobAdsNetwork::instance(context())->HideBanner();
  ItemsGrill->requireComponent<engine::BoxCollider>().setEnabled(true);
  CircleIndication->setActive(true);
}

// --- Opening ---

void WashingTray::GrillClick() {
  playEffect(&SoundManager::buttonClick);
  CircleIndication->setActive(false);
  // With its collider off, the stall's tray cannot be pressed again and start the opening a second
  // time.
  ItemsGrill->requireComponent<engine::BoxCollider>().setEnabled(false);
  GrillWashingMiniGame->setActive(true);
  PopUpMiniGame->setActive(true);
  linear(engine::tween::moveLocalY(*PopUpMiniGame, kPanelInY, kStep)).onComplete(this, [this] {
    Grill->setActive(true);
    linear(engine::tween::scale(*Grill, kFull, kStep)).onComplete(this, [this] {
      bringTool(*DishWaterBottle, kBottleInX);
    });
  });
}

// A tool's pointing hand shows only while the tool can be picked up: a child pressing it while the tool
// still slides in or out would get nothing.
void WashingTray::showToolHand(engine::SceneObject& tool, bool show) {
  // A tool without a child of this name is simply left without a hint.
  if (engine::SceneObject* hand = tool.find(kToolHand)) hand->setActive(show);
}

// The handle is added only when the slide has ended, so a drag cannot compete with the tween for
// the tool's position. The hand appears at the same moment.
void WashingTray::bringTool(engine::SceneObject& tool, float x) {
  tool.setActive(true);
  showToolHand(tool, false);
  // The callback runs after this function has returned, so it holds its own Ref to the tool.
  engine::Ref<engine::SceneObject> arriving(&tool);
  linear(engine::tween::moveLocalX(tool, x, kStep)).onComplete(this, [this, arriving] {
    arriving->addComponent<WashingTrayDrag>();
    showToolHand(*arriving, true);
  });
}

// --- Stage ends ---

void WashingTray::takeToolAway(engine::SceneObject& tool) {
  stopRubbingSound();
  showToolHand(tool, false);
  engine::World& world = engine().world();
  if (auto* handle = tool.getComponent<WashingTrayDrag>()) world.destroy(handle);
  if (auto* collider = tool.getComponent<engine::BoxCollider>()) world.destroy(collider);
}

void WashingTray::SoapApplied() {
  // The stream goes off first, so the bottle does not slide away still pouring.
  BottleParticle->object().setActive(false);
  takeToolAway(*DishWaterBottle);
  linear(engine::tween::moveLocalX(*DishWaterBottle, kToolAwayX, kStep)).onComplete(this, [this] {
    DishWaterBottle->setActive(false);
    // The bubble layer has to be active before the brush starts, because the brushing shows as
    // this layer's opacity.
    BubbleLayer->setActive(true);
    bringTool(*Brush, kBrushInX);
  });
}

void WashingTray::BrushApplied() {
  takeToolAway(*Brush);
  linear(engine::tween::moveLocalX(*Brush, kToolAwayX, kStep)).onComplete(this, [this] {
    Brush->setActive(false);
    // The dirt disappears only once the brush has left, just before the cloth comes in.
    Dust->setActive(false);
    bringTool(*Cloth, kClothInX);
  });
}

// Mirrors the opening: cloth out, tray shrunk, panel out, then the badge grows. At 0.5 s each, the
// play button appears about 2 s after the wiping is done.
void WashingTray::ClothApplied() {
  takeToolAway(*Cloth);
  linear(engine::tween::moveLocalX(*Cloth, kToolAwayX, kStep)).onComplete(this, [this] {
    Cloth->setActive(false);
    linear(engine::tween::scale(*Grill, kGone, kStep)).onComplete(this, [this] { closePanel(); });
  });
}

void WashingTray::closePanel() {
  linear(engine::tween::moveLocalY(*PopUpMiniGame, kPanelOutY, kStep)).onComplete(this, [this] {
    GrillWashingMiniGame->setActive(false);
    // The stall's tray turns clean in the same callback that hides the washing layer, so it is not
    // seen dirty once the layer is gone.
    ItemsGrill->child(0).setActive(false);
    YouDidIt->setActive(true);
    linear(engine::tween::scale(YouDidIt->child(0), kBadge, kStep)).onComplete(this, [this] {
      // The button waits for the badge to finish growing, so the scene cannot be left through it
      // earlier.
      PlayButton->setActive(true);
      playEffect(&SoundManager::WorkingComplete);
      completeChain(engine().settings(), kLevelAfterChain3);  // saved now, not at the next screen
    });
  });
}

// --- Hand-over ---

void WashingTray::PlayButtonFunction() {
  playEffect(&SoundManager::buttonClick);
  // The change is requested by name, so it depends on the ChangeScene operation registered in
  // describe.
  invoke(kChangeScene, kHopDelay);
}

void WashingTray::ChangeScene() {
  LoadingMenuScene::HopTo(scenes::kSelection);
  // Passes the same level, 4, that closePanel has already recorded.
  completeChain(engine().settings(), kLevelAfterChain3);
}

void WashingTray::describe(engine::TypeBuilder<WashingTray>& t) {
  t.field("GrillWashingMiniGame", &WashingTray::GrillWashingMiniGame)
      .field("PopUpMiniGame", &WashingTray::PopUpMiniGame)
      .field("Grill", &WashingTray::Grill)
      .field("DishWaterBottle", &WashingTray::DishWaterBottle)
      .field("Brush", &WashingTray::Brush)
      .field("Cloth", &WashingTray::Cloth)
      .field("Dust", &WashingTray::Dust)
      .field("YouDidIt", &WashingTray::YouDidIt)
      .field("ItemsGrill", &WashingTray::ItemsGrill)
      .field("CircleIndication", &WashingTray::CircleIndication)
      .field("SwapIndication", &WashingTray::SwapIndication)
      .field("PlayButton", &WashingTray::PlayButton)
      .field("SoapLineLayer", &WashingTray::SoapLineLayer)
      .field("Dustlayer", &WashingTray::Dustlayer)
      .field("BubbleLayer", &WashingTray::BubbleLayer)
      .field("BottleParticle", &WashingTray::BottleParticle)
      .field("TimerCounter", &WashingTray::TimerCounter)
      .field("TimerCounter2", &WashingTray::TimerCounter2)
      .field("TimerCounter3", &WashingTray::TimerCounter3);
  // The end of the brush stage is registered as "BurushApplied", unlike the method's own name.
  // Anything that calls it by name has to use that spelling.
  t.op("GrillClick", &WashingTray::GrillClick)
      .op("SoapApplied", &WashingTray::SoapApplied)
      .op("BurushApplied", &WashingTray::BrushApplied)
      .op("ClothApplied", &WashingTray::ClothApplied)
      .op("PlayButtonFunction", &WashingTray::PlayButtonFunction)
      .op(kChangeScene, &WashingTray::ChangeScene);
}

}  // namespace game
