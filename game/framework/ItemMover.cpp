#include "game/framework/ItemMover.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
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
#include "game/shell/GameManager.h"
#include "game/shell/SoundManager.h"

namespace game {

namespace {
constexpr int kNoOrder = -100;    // an item must tap above this to be lifted
constexpr int kVoicesToPick = 3;  // a lifted character says one of its first three voices
}  // namespace

engine::Ref<ItemMover> ItemMover::instance;
engine::Ref<engine::SceneObject> ItemMover::selectedItem;
engine::Vec3 ItemMover::previousPosition;
bool ItemMover::stop = false;

void ItemMover::awake() {
  instance = this;
  // A scene left in the middle of a drag or a settle must not hand its drag lock to the next room.
  selectedItem.reset();
  stop = false;
}

void ItemMover::onEnable() {
  beginId_ = MainScript::TouchBegin.add(this, [this](engine::Vec3 p) { OnTouchBegin(p); });
  movedId_ = MainScript::TouchMoved.add(this, [this] { OnTouchMoved(); });
  endedId_ = MainScript::TouchEnded.add(this, [this] { OnTouchEnded(); });
}

void ItemMover::onDisable() {
  MainScript::TouchBegin.remove(beginId_);
  MainScript::TouchMoved.remove(movedId_);
  MainScript::TouchEnded.remove(endedId_);
}

void ItemMover::start() {
  screenMaxHeight = MainScript::maxHeightFromCenter;
}

uint32_t ItemMover::layerMask() const {
  if (!maskKnown_) {
    engine::Layers& layers = const_cast<ItemMover*>(this)->engine().layers();
    mask_ = 0;
    for (const std::string& name : interactableLayer)
      if (int i = layers.define(name); i >= 0) mask_ |= 1u << i;
    maskKnown_ = true;
  }
  return mask_;
}

void ItemMover::OnTouchBegin(engine::Vec3 screenPosition) {
  GameManager& game = *GameManager::Instance();
  if (game.InputLocked() || selectedItem) return;
  engine::Engine& e = engine();
  engine::Vec2 world = e.camera().screenToWorld(screenPosition.xy());
  location = {world.x, world.y, 0};
  if (stop) return;

  Interactable* chosen = nullptr;
  int best = kNoOrder;
  for (engine::Collider* c : e.physics().overlapCircle(world, kPickRadius, layerMask())) {
    auto* item = c->object().getComponent<Interactable>();
    if (!item || !item->isAllowToDrag) continue;
    int order = item->GetHighestSortingOrderTapping();
    if (order > best) {
      best = order;
      chosen = item;
    }
  }
  if (!chosen) return;
  engine::SceneObject& o = chosen->object();
  auto* animator = o.getComponent<engine::AnimationPlayer>();

  if (auto* character = dynamic_cast<CharacterManager*>(chosen))
    if (animator) character->SetMyAnimationName(animator->firstClip());
  if (o.compareTag(Interactable::kCharacterTag)) {
    auto& character = o.requireComponent<CharacterManager>();
    int pick = e.random().range(0, kVoicesToPick);
    if (SoundManager* s = SoundManager::instance.get())
      s->PlayEffect(character.CharacterVoices.at(static_cast<size_t>(pick)));
  } else if (chosen->tappingSound) {
    if (SoundManager* s = SoundManager::instance.get()) s->PlayEffect(chosen->tappingSound);
  }

  CameraController::stop = true;
  stop = true;
  selectedItem = &o;

  o.setParent(nullptr, true);
  o.transform().setLocalScale(chosen->originalScale);
  o.transform().setLocalEulerAngles(chosen->originalRotation);
  if (engine::SceneObject* shown = chosen->ObjectToTurnOnTap.get()) shown->setActive(true);
  previousPosition = o.transform().position();
  chosen->StartAction();
  chosen->ChildOfPAO = false;
  chosen->OnLifted();
  engine::setSortingLayer(o, kDragLayer, true);
  engine::Vec2 finger = e.camera().screenToWorld(e.input().pointerPosition());
  offset = o.transform().position() - engine::Vec3{finger.x, finger.y, 0};
  // Nothing can be dropped onto the item while it travels.
  for (PlacingObjectData* area : o.getComponentsInChildren<PlacingObjectData>(true))
    if (engine::Collider* c = area->myCollider2D.get()) c->setEnabled(false);
  if (chosen->isAllowToChangeAnimation && animator)
    if (engine::AnimationClipRef first = animator->firstClip()) animator->play(first->name);
  chosen->StopLoopSound();
}

void ItemMover::OnTouchMoved() {
  engine::SceneObject* item = selectedItem.get();
  if (!item) return;
  engine::Engine& e = engine();
  const engine::Camera& camera = e.camera();
  engine::Vec2 pointer = e.input().pointerPosition();
  curScreenPoint = {pointer.x, pointer.y, 0};
  engine::Vec2 world = camera.screenToWorld(pointer);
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
  if (!isScalingEffectUse || BottomYLimit == 0) return;
  float y = target.transform().position().y;
  float t = std::clamp((TopYLimit + y - TopYLimit) / BottomYLimit, 0.0f, 1.0f);
  float factor = minScaling + (maxScaling - minScaling) * t;
  target.transform().setLocalScale({factor, factor, factor});
}

void ItemMover::OnTouchEnded() {
  startCoroutine(releaseSequence(selectedItem));
}

engine::Task ItemMover::releaseSequence(engine::Ref<engine::SceneObject> released) {
  co_await engine::wait(kReleaseDelay);
  // Only the item this touch held is dropped: a drag that began within the delay (a quick second touch)
  // keeps its item and its pan lock.
  engine::SceneObject* o = selectedItem.get();
  if (o && o == released.get()) {
    auto& item = o->requireComponent<Interactable>();
    selectedItem.reset();
    item.EndAction();
    item.InteractedWith();
    if (engine::SceneObject* shown = item.ObjectToTurnOnTap.get()) shown->setActive(false);
  }
  if (!selectedItem) CameraController::stop = false;
}

void ItemMover::describe(engine::TypeBuilder<ItemMover>& t) {
  t.field("leftStop", &ItemMover::leftStop)
      .field("rightStop", &ItemMover::rightStop)
      .field("interactableLayer", &ItemMover::interactableLayer)
      .field("isScalingEffectUse", &ItemMover::isScalingEffectUse)
      .field("TopYLimit", &ItemMover::TopYLimit)
      .field("BottomYLimit", &ItemMover::BottomYLimit)
      .field("minScaling", &ItemMover::minScaling)
      .field("maxScaling", &ItemMover::maxScaling)
      .staticField("selectedItem", &ItemMover::selectedItem)
      .staticField("stop", &ItemMover::stop);
}

}  // namespace game
