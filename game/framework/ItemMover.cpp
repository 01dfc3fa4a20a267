#include "game/framework/ItemMover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingTools.h"
#include "engine/runtime/Engine.h"
#include "game/framework/CameraController.h"
#include "game/framework/CharacterManager.h"
#include "game/framework/Interactable.h"
#include "game/framework/MainScript.h"
#include "game/framework/PlacingObjectData.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {
constexpr int kNoOrder = -100;    // an item must tap above this to be lifted
constexpr int kVoicesToPick = 3;  // a lifted character says one of its first three voices
}  // namespace

void ItemMover::awake() {
  instance(context()) = this;
  // A scene left in the middle of a drag must not hand its item to the next room.
  selectedItem(context()).reset();
}

void ItemMover::onEnable() {
  beginId_ = MainScript::TouchBegin(context()).add(
      this, [this](const engine::PointerEvent& p) { press(p, p.isFor(this)); });
  movedId_ =
      MainScript::TouchMoved(context()).add(this, [this](const engine::PointerEvent& p) { OnTouchMoved(p); });
  endedId_ =
      MainScript::TouchEnded(context()).add(this, [this](const engine::PointerEvent&) { OnTouchEnded(); });
  targetId_ = engine().pointer().addPressTarget(
      *this, [this](const engine::PointerEvent& p) { return wouldLift(p); });
}

void ItemMover::onDisable() {
  MainScript::TouchBegin(context()).remove(beginId_);
  MainScript::TouchMoved(context()).remove(movedId_);
  MainScript::TouchEnded(context()).remove(endedId_);
  engine().pointer().removePressTarget(targetId_);
}

void ItemMover::start() {
  screenMaxHeight = MainScript::maxHeightFromCenter(context());
}

void ItemMover::update() {
  if (waiting_) {
    if (!waitingFinger_.live()) {
      waiting_.reset();
    } else {
      // A finger resting on it lifts it after a moment.
      waitedFor_ += engine().clock().unscaledDeltaTime();
      followGesture(waitingFinger_.event());
    }
  }
  // A finger the system cancelled raises no TouchEnded: the item it held is let go as if it had lifted,
  // instead of hanging in the drag layer until some later touch ends.
  if (!selectedItem(context()) || releasing_ || drag_.live()) return;
  const engine::PointerRouter::Primary p = engine().pointer().primary();
  if (p.up && !p.canceled && p.event.pointerId == drag_.pointerId()) return;  // TouchEnded comes this frame
  OnTouchEnded();
}

void ItemMover::takeOver(engine::SceneObject& item, const engine::PointerEvent& finger) {
  selectedItem(context()) = &item;
  drag_ = engine().pointer().hold(finger, *this);
  releasing_ = false;
  dragLock_ = true;
}

bool ItemMover::takeFromFinger(engine::SceneObject& item) {
  if (selectedItem(context()).get() != &item) return false;
  selectedItem(context()).reset();
  // The finger is no longer this drag's: its lift is an ordinary touch end (the room may pan again then),
  // and the release sequence finds nothing held to drop.
  drag_ = {};
  releasing_ = false;
  dragLock_ = false;
  if (auto* held = item.getComponent<Interactable>()) {
    held->EndAction();
    if (engine::SceneObject* shown = held->ObjectToTurnOnTap.get()) shown->setActive(false);
  }
  return true;
}

bool ItemMover::busy() const {
  if (selectedItem(context()) || !settling_.expired()) return true;
  engine::PointerRouter& router = const_cast<ItemMover*>(this)->engine().pointer();
  const engine::PointerRouter::Primary p = router.primary();
  return p.held && router.claimedBy(p.event.pointerId);
}

ItemMover::Settling ItemMover::keepRest() {
  ItemMover* mover = instance(engine::Context::current()).get();
  return mover ? mover->settling_.lock() : nullptr;
}

void ItemMover::endDragLock() {
  dragLock_ = false;
  settling_.reset();
}

ItemMover::Settling ItemMover::untilRest() {
  ItemMover* mover = instance(engine::Context::current()).get();
  if (!mover) return std::make_shared<int>(0);
  if (Settling s = mover->settling_.lock()) return s;
  Settling s = std::make_shared<int>(0);
  mover->settling_ = s;
  return s;
}

namespace {
// An item is a thing of its own: one placed on another does not lift the other's picture.
bool isItem(const engine::SceneObject& o) {
  return o.getComponent<Interactable>() != nullptr;
}
}  // namespace

Interactable* ItemMover::itemAt(engine::Vec2 world) const {
  engine::Collider* c = const_cast<ItemMover*>(this)->engine().pointer().pick(
      world, kPickRadius, layerMask(),
      [](engine::Collider& c) {
        auto* item = c.object().getComponent<Interactable>();
        return item && item->isAllowToDrag;
      },
      isItem);
  return c ? c->object().getComponent<Interactable>() : nullptr;
}

std::optional<long long> ItemMover::wouldLift(const engine::PointerEvent& press) const {
  if (GameManager::Instance(context())->InputLocked() || selectedItem(context()) || busy())
    return std::nullopt;
  engine::PointerRouter& router = const_cast<ItemMover*>(this)->engine().pointer();
  if (router.claimedBy(press.pointerId)) return std::nullopt;
  Interactable* item = itemAt(press.world);
  if (!item) return std::nullopt;
  return router.drawnKey(item->object(), press.world, isItem);
}

uint32_t ItemMover::layerMask() const {
  // Built on first use and then cached, so names added to interactableLayer after the first press
  // have no effect. Each layer index becomes one bit: indices 3 and 5 give 8 + 32 = 40. Names for
  // which no index is returned are skipped.
  if (!maskKnown_) {
    engine::Layers& layers = const_cast<ItemMover*>(this)->engine().layers();
    mask_ = 0;
    for (const std::string& name : interactableLayer)
      if (int i = layers.define(name); i >= 0) mask_ |= 1u << i;
    maskKnown_ = true;
  }
  return mask_;
}

void ItemMover::OnTouchBegin(const engine::PointerEvent& press) {
  this->press(press, true);
}

void ItemMover::press(const engine::PointerEvent& press, bool owned) {
  GameManager& game = *GameManager::Instance(context());
  if (game.InputLocked() || selectedItem(context())) return;
  engine::Engine& e = engine();
  location = {press.world.x, press.world.y, 0};
  // Not this mover's press (a door or a container is drawn on top under the finger), or the finger is
  // taken by a prop, or a dropped item is still settling.
  if (!owned || busy() || e.pointer().claimedBy(press.pointerId)) return;

  Interactable* chosen = itemAt(press.world);
  if (!chosen) return;
  if (waitsForGesture(*chosen)) {
    // The room may pan from here: nothing is lifted, and the pan lock stays open, until the gesture says.
    waiting_ = &chosen->object();
    waitingPress_ = press;
    waitingFinger_ = e.pointer().hold(press, *this);
    waitedFor_ = 0;
    return;
  }
  lift(*chosen, press);
}

bool ItemMover::waitsForGesture(const Interactable& item) const {
  if (!item.ChildOfPAO || panOverContainers.empty()) return false;
  for (const engine::SceneObject* p = item.object().parent(); p; p = p->parent())
    for (const auto& c : panOverContainers)
      if (c.get() == p) return true;
  return false;
}

void ItemMover::followGesture(const engine::PointerEvent& finger) {
  engine::SceneObject* o = waiting_.get();
  if (!o) return;
  engine::Engine& e = engine();
  const engine::Vec2 travel = finger.screen - waitingPress_.screen;
  const bool moved =
      engine::distance(finger.screen, waitingPress_.screen) > kGestureSlop * e.camera().screenHeight();
  if (!moved && waitedFor_ < kHoldToLift) return;
  auto* item = o->getComponent<Interactable>();
  const bool sideways = moved && std::fabs(travel.x) > std::fabs(travel.y);
  waiting_.reset();
  waitingFinger_ = {};
  if (sideways || !item || selectedItem(context()) || busy()) return;  // a pan over it
  // Pulled out: the room goes back to where it stood at the press, and the thing comes with the finger.
  if (CameraController* camera = CameraController::instance(context()).get()) camera->undoPan();
  lift(*item, waitingPress_);
  OnTouchMoved(finger);
}

void ItemMover::lift(Interactable& chosen_, const engine::PointerEvent& press) {
  engine::Engine& e = engine();
  Interactable* chosen = &chosen_;
  engine::SceneObject& o = chosen->object();
  auto* animator = o.getComponent<engine::AnimationPlayer>();

  if (auto* character = dynamic_cast<CharacterManager*>(chosen))
    if (animator) character->SetMyAnimationName(animator->firstClip());
  if (o.compareTag(Interactable::kCharacterTag)) {
    auto& character = o.requireComponent<CharacterManager>();
    int pick = e.random().range(0, kVoicesToPick);
    if (SoundManager* s = SoundManager::instance(context()).get())
      s->PlayEffect(character.CharacterVoices.at(static_cast<size_t>(pick)));
  } else if (chosen->tappingSound) {
    if (SoundManager* s = SoundManager::instance(context()).get()) s->PlayEffect(chosen->tappingSound);
  }

  CameraController::stop(context()) = true;
  selectedItem(context()) = &o;
  drag_ = e.pointer().hold(press, *this);
  releasing_ = false;
  dragLock_ = true;

  o.setParent(nullptr, true);
  o.transform().setLocalScale(chosen->originalScale);
  o.transform().setLocalEulerAngles(chosen->originalRotation);
  if (engine::SceneObject* shown = chosen->ObjectToTurnOnTap.get()) shown->setActive(true);
  previousPosition(context()) = o.transform().position();
  chosen->StartAction();
  chosen->ChildOfPAO = false;
  chosen->OnLifted();
  engine::setSortingLayer(o, kDragLayer, true);
  offset = o.transform().position() - engine::Vec3{press.world.x, press.world.y, 0};
  // Nothing can be dropped onto the item while it travels.
  for (PlacingObjectData* area : o.getComponentsInChildren<PlacingObjectData>(true))
    if (engine::Collider* c = area->myCollider2D.get()) c->setEnabled(false);
  if (chosen->isAllowToChangeAnimation && animator)
    if (engine::AnimationClipRef first = animator->firstClip()) animator->play(first->name);
  chosen->StopLoopSound();
}

void ItemMover::OnTouchMoved(const engine::PointerEvent& finger) {
  if (waiting_ && finger.pointerId == waitingPress_.pointerId) followGesture(finger);
  engine::SceneObject* item = selectedItem(context()).get();
  if (!item) return;
  const engine::Camera& camera = engine().camera();
  curScreenPoint = {finger.screen.x, finger.screen.y, 0};
  engine::Vec2 world = finger.world;
  curPosition = {world.x + offset.x, world.y + offset.y, item->transform().position().z};
  const float cameraY = camera.position().y;
  curPosition.y = std::clamp(curPosition.y, cameraY - screenMaxHeight, cameraY + screenMaxHeight);
  float left = leftStop ? leftStop->transform().position().x : curPosition.x;
  float right = rightStop ? rightStop->transform().position().x : curPosition.x;
  curPosition.x = std::clamp(curPosition.x, std::min(left, right), std::max(left, right));
  item->transform().setPosition(curPosition);
  ChangeMyScaleAccordingToWorld(*item);
}

void ItemMover::ChangeMyScaleAccordingToWorld(engine::SceneObject& target) const {
  // The zero test also guards the division below.
  if (!isScalingEffectUse || BottomYLimit == 0) return;
  float y = target.transform().position().y;
  // With the default limits (0 and -2) and scales (0.4 and 1), y = -1 gives t = 0.5 and a factor
  // of 0.4 + 0.6 * 0.5 = 0.7. At y = 0 or higher the factor stays 0.4, at -2 or lower it stays 1,
  // so items grow as they come down the screen.
  float t = std::clamp((TopYLimit + y - TopYLimit) / BottomYLimit, 0.0f, 1.0f);
  float factor = minScaling + (maxScaling - minScaling) * t;
  target.transform().setLocalScale({factor, factor, factor});
}

void ItemMover::OnTouchEnded() {
  // A tap on a thing in a container leaves it hanging there.
  waiting_.reset();
  waitingFinger_ = {};
  if (selectedItem(context())) releasing_ = true;
  startCoroutine(releaseSequence(selectedItem(context())));
}

engine::Task ItemMover::releaseSequence(engine::Ref<engine::SceneObject> released) {
  co_await engine::wait(kReleaseDelay);
  // Only the item this touch held is dropped: a drag that began within the delay (a quick second touch)
  // keeps its item and its pan lock.
  engine::SceneObject* o = selectedItem(context()).get();
  if (o && o == released.get()) {
    auto& item = o->requireComponent<Interactable>();
    // The lock passes from the hold to the settling: the drop handling keeps a copy of this token in
    // whatever brings the item to rest, and it ends when the last copy goes.
    Settling rest = dragLock_ ? untilRest() : nullptr;
    dragLock_ = false;
    selectedItem(context()).reset();
    drag_ = {};
    releasing_ = false;
    item.EndAction();
    item.InteractedWith();
    if (engine::SceneObject* shown = item.ObjectToTurnOnTap.get()) shown->setActive(false);
  }
  if (!selectedItem(context())) {
    releasing_ = false;
    CameraController::stop(context()) = false;
  }
}

void ItemMover::describe(engine::TypeBuilder<ItemMover>& t) {
  t.field("leftStop", &ItemMover::leftStop)
      .field("rightStop", &ItemMover::rightStop)
      .field("interactableLayer", &ItemMover::interactableLayer)
      .field("panOverContainers", &ItemMover::panOverContainers)
      .field("isScalingEffectUse", &ItemMover::isScalingEffectUse)
      .field("TopYLimit", &ItemMover::TopYLimit)
      .field("BottomYLimit", &ItemMover::BottomYLimit)
      .field("minScaling", &ItemMover::minScaling)
      .field("maxScaling", &ItemMover::maxScaling)
      .sessionField("selectedItem", &ItemMover::Session::selectedItem)
      .field("stop", &ItemMover::stop);
}

}  // namespace game

engine::FieldValue engine::FieldCodec<game::DragLockFlag>::write(const game::DragLockFlag& f) {
  return {f.mover && f.mover->busy()};
}
