#include "game/minigames/lettuce_washing/WashingDrag.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "game/minigames/lettuce_washing/WashingLettuce.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

constexpr const char* kBowlName = "Bowl";
constexpr const char* kFreshLeaf0 = "fresh Lettuce (2)";
constexpr const char* kFreshLeaf2 = "fresh Lettuce (1)";
constexpr const char* kFreshLeaf4 = "fresh Lettuce";
constexpr const char* kBadLeaf1 = "BadLattus (1)";
constexpr const char* kBadLeaf3 = "BadLattus";
constexpr const char* kRightClip = "BowlItemRightMovingAnim";
constexpr const char* kLeftClip = "BowlItemLeftMovingAnim";
constexpr const char* kLogStill = "Drag out";
constexpr const char* kLogMoving = "Drag in";

// Where each bad leaf drops from and falls to, local to the leaves' parent.
constexpr engine::Vec3 kBadLeaf1DropFrom{-3.58f, -0.77f, 0};
constexpr engine::Vec3 kBadLeaf3DropFrom{-3.56f, -1.18f, 0};
constexpr engine::Vec3 kBadLeafFallTo{-3.63f, -3.28f, 0};
constexpr float kFallSeconds = 0.5f;

// The stain's opacity at the washing counts where it changes; the last one is the washed lettuce.
struct StainStep {
  int count;
  float opacity;
};
// Counts are matched exactly, so between entries the stain stays as it was: 3 sets 0.3, at 4
// stainOpacityFor returns -1 and shakeStep leaves 0.3, and 5 sets 0.5.
constexpr StainStep kStainSteps[] = {{3, 0.3f}, {5, 0.5f}, {6, 0.6f}, {8, 0.8f}, {10, 1.0f}};

bool inside(engine::Vec3 p, float minX, float maxX, float minY, float maxY) {
  return p.x > minX && p.x < maxX && p.y > minY && p.y < maxY;
}

}  // namespace

bool WashingDrag::isFreshLeaf(std::string_view name) {
  return name == kFreshLeaf0 || name == kFreshLeaf2 || name == kFreshLeaf4;
}

bool WashingDrag::isBadLeaf(std::string_view name) {
  return name == kBadLeaf1 || name == kBadLeaf3;
}

float WashingDrag::stainOpacityFor(int count) {
  for (const StainStep& s : kStainSteps)
    if (s.count == count) return s.opacity;
  return -1;
}

bool WashingDrag::isBowl() const {
  return object().name() == kBowlName;
}

void WashingDrag::findController() {
  washingLettuce = engine().world().findComponent<WashingLettuce>();
  T = GameManager::Instance(context())->TrayController;
  D = GameManager::Instance(context())->DustbinController;
}

void WashingDrag::pauseOwnAnimation(bool paused) {
  if (auto* animation = getComponent<engine::AnimationPlayer>()) animation->setEnabled(!paused);
}

void WashingDrag::setDustbinOrders(int body, int front) {
  engine::SceneObject& bin = *washingLettuce->Dustbin;
  bin.requireComponent<engine::SpriteRenderer>().sortingOrder = body;
  bin.child(0).requireComponent<engine::SpriteRenderer>().sortingOrder = front;
}

// --- Pointer handlers ---

void WashingDrag::downReactions() {
  if (auto* sprite = getComponent<engine::SpriteRenderer>()) {
    // Caught again on its way home it is still lifted: the depth to go back to is the one kept.
    if (isBowl() || sprite->sortingOrder != kHeldSortingOrder) SortingOrder = sprite->sortingOrder;
    // The bowl stays in its own depth: its front wall already draws over the leaves in it.
    if (!isBowl()) sprite->sortingOrder = kHeldSortingOrder;
  }
  if (isBowl()) {
    WashingLettuce::hideHint(*washingLettuce->BowlDragIndication);
    return;
  }
  pauseOwnAnimation(true);
  WashingLettuce::hideHint(*washingLettuce->Indication);
  const std::string& name = object().name();
  if (isFreshLeaf(name)) {
    washingLettuce->pointArrow(true);
  } else if (isBadLeaf(name)) {
    washingLettuce->pointArrow(false);
    // The leaf falls in between the dustbin's body and its front.
    setDustbinOrders(kBinHeldOrder, kBinFrontHeldOrder);
  }
}

engine::Vec3 WashingDrag::dragPosition(engine::Vec3 pointer) {
  engine::Vec3 p = MiniGameDrag::dragPosition(pointer);
  // A target of x 3 becomes 2.44, and y stays at -1.53 wherever the pointer is. The movement
  // detector sees this clamped position, so moving the finger up and down, or pushing on past an
  // end, counts as holding still.
  if (isBowl()) p = {std::clamp(p.x, kBowlMinX, kBowlMaxX), kBowlY, 0};
  return p;
}

void WashingDrag::afterMovementDetector() {
  if (isBowl()) shakeStep();
}

void WashingDrag::shakeStep() {
  engine::SceneObject& bowl = *washingLettuce->Bowl;
  auto& animation = bowl.requireComponent<engine::AnimationPlayer>();
  animation.setEnabled(true);
  SoundManager* sound = SoundManager::instance(context()).get();
  if (!movedThisStep()) {
    engine::log(kLogStill);
    if (sound) sound->BowlShakePause();
    return;
  }
  engine::log(kLogMoving);
  if (sound) sound->BowlShakeStart(sound->BowlShake);
  float x = transform().position().x;
  if (PreviousPosition.x < x)
    animation.play(kRightClip);
  else if (PreviousPosition.x > x)
    animation.play(kLeftClip);
  WashingLettuce& scene = *washingLettuce;
  if (scene.BowlCounter != WashingLettuce::kWashedCount) {
    BowlTimer += engine().clock().fixedDeltaTime() * kWashRate;
    scene.BowlCounter = static_cast<int>(std::floor(BowlTimer));
  }
  float opacity = stainOpacityFor(scene.BowlCounter);
  if (opacity >= 0) scene.Stain->requireComponent<engine::SpriteRenderer>().color = {1, 1, 1, opacity};
  if (scene.BowlCounter == WashingLettuce::kWashedCount) {
    if (sound) sound->BowlShakeStop();
    scene.LettuceRemovedFromBowl();
  }
  markStepHandled();
}

void WashingDrag::dragReactions() {
  if (isBowl()) return;
  engine::Vec3 p = transform().position();
  GameManager& gm = *GameManager::Instance(context());
  if (gm.TrayController && inside(p, kTrayMinX, kTrayMaxX, kTrayMinY, kTrayMaxY))
    dropOnTray();
  else if (gm.DustbinController && inside(p, kBinMinX, kBinMaxX, kBinMinY, kBinMaxY))
    dropInDustbin();
}

void WashingDrag::dropOnTray() {
  playEffect(&SoundManager::ItemDrop);
  GameManager& gm = *GameManager::Instance(context());
  gm.TrayController = false;
  WashingLettuce& scene = *washingLettuce;
  WashingLettuce::hideHint(*scene.ArrowIndication);
  const std::string& name = object().name();
  auto leaf = [&](int i) -> engine::SceneObject& { return *engine::at(scene.LettuceLeaf, i, "LettuceLeaf"); };
  if (name == kFreshLeaf0) {
    scene.Tray->child(0).setActive(true);
    object().setActive(false);
    scene.removeHandleAndCollider(leaf(0));
    scene.addHandle(leaf(1));
    gm.DustbinController = true;
    scene.showLeafHint();
  } else if (name == kFreshLeaf2) {
    scene.Tray->child(1).setActive(true);
    object().setActive(false);
    gm.DustbinController = true;
    scene.removeHandleAndCollider(leaf(2));
    scene.addHandle(leaf(3));
    scene.showLeafHint();
  } else if (name == kFreshLeaf4) {
    scene.Tray->child(2).setActive(true);
    object().setActive(false);
    scene.RemoveDustbinAndTray();
  }
}

void WashingDrag::dropInDustbin() {
  playEffect(&SoundManager::FalseBurgerCut);
  GameManager::Instance(context())->DustbinController = false;
  WashingLettuce& scene = *washingLettuce;
  WashingLettuce::hideHint(*scene.ArrowIndication);
  const std::string& name = object().name();
  if (!isBadLeaf(name)) return;
  const bool first = name == kBadLeaf1;
  engine::Vec3 from = first ? kBadLeaf1DropFrom : kBadLeaf3DropFrom;
  transform().setLocalPosition(from);
  engine::SceneObject& dropped = object();
  engine::tween::scale(dropped, 0.0f, kFallSeconds).ease(engine::Ease::Linear);
  // The leaf falls from its drop point even while the finger still holds it, so the start is fixed.
  // The controller owns the completion: it hands the turn on, whatever becomes of this handle.
  WashingLettuce* controller = &scene;
  engine::tween::moveLocal(dropped, kBadLeafFallTo, kFallSeconds)
      .ease(engine::Ease::Linear)
      .from(from)
      .onComplete(controller, [controller, first, target = engine::Ref<engine::SceneObject>(&dropped)] {
        engine::SceneObject& self = *engine::at(controller->LettuceLeaf, first ? 1 : 3, "LettuceLeaf");
        controller->removeHandleAndCollider(self);
        controller->addHandle(*engine::at(controller->LettuceLeaf, first ? 2 : 4, "LettuceLeaf"));
        GameManager::Instance(controller->context())->TrayController = true;
        target->setActive(false);
        // The ring comes back once the next leaf can be lifted: a press on it before then lifted nothing.
        controller->showLeafHint();
      });
}

void WashingDrag::homeReactions() {
  if (auto* sprite = getComponent<engine::SpriteRenderer>()) sprite->sortingOrder = SortingOrder;
}

void WashingDrag::upReactions() {
  if (SoundManager* s = SoundManager::instance(context()).get()) s->FrySoundStop();
  if (isBowl()) {
    WashingLettuce::showHint(*washingLettuce->BowlDragIndication);
    return;
  }
  pauseOwnAnimation(false);
  // Put on the other one's place (a fresh leaf in the bin, a rotten one on the tray): a wrong choice.
  const engine::Vec3 p = transform().position();
  const bool onTray = inside(p, kTrayMinX, kTrayMaxX, kTrayMinY, kTrayMaxY),
             inBin = inside(p, kBinMinX, kBinMaxX, kBinMinY, kBinMaxY);
  if ((isFreshLeaf(object().name()) && inBin) || (isBadLeaf(object().name()) && onTray)) refuseDrop();
  WashingLettuce::hideHint(*washingLettuce->ArrowIndication);
  if (isBadLeaf(object().name())) setDustbinOrders(kBinOrder, kBinFrontOrder);
  // A leaf let go beside its place is still to be sorted: the hint for it comes back (after its pause).
  const GameManager& gm = *GameManager::Instance(context());
  const bool stillItsTurn = isFreshLeaf(object().name()) ? gm.TrayController : gm.DustbinController;
  if (object().activeInHierarchy() && stillItsTurn) washingLettuce->showLeafHint();
}

void WashingDrag::describe(engine::TypeBuilder<WashingDrag>& t) {
  t.base<MiniGameDrag>()
      .field("washingLettuce", &WashingDrag::washingLettuce)
      .field("SortingOrder", &WashingDrag::SortingOrder)
      .field("BowlTimer", &WashingDrag::BowlTimer)
      .field("T", &WashingDrag::T)
      .field("D", &WashingDrag::D);
}

}  // namespace game
