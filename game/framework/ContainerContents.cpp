/*
 * Helpers that room containers call while handling a press: they decide from the game state
 * whether it counts, take the pointer, measure pictures and switch dragging for items in governed
 * areas. They keep no state of their own and work on shared session objects instead. takeTouch
 * raises the camera's stop flag and releaseContainerLocks lowers it, so a press that used the
 * first needs the second when it ends.
 */
#include "game/framework/ContainerContents.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/framework/CameraController.h"
#include "game/framework/Interactable.h"
#include "game/framework/ItemMover.h"
#include "game/framework/PlacingObjectData.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"

namespace game {

bool containerTapAllowed() {
  engine::Context& c = engine::Context::current();
  GameManager* gm = GameManager::Instance(c);
  return !gm->ForUI && !ItemMover::selectedItem(c) && !gm->ForMiniGame;
}

long long pressKeyOf(engine::Engine& e, const engine::SceneObject& picture,
                     const engine::PointerEvent& press) {
  return e.pointer().drawnKey(picture, press.world);
}

void takeTouch(engine::Engine& e, const engine::PointerEvent& press, engine::Component& owner) {
  CameraController::stop(owner.context()) = true;
  e.pointer().claim(press.pointerId, owner);
}

engine::Rect colliderBounds(const engine::Collider& c) {
  engine::Vec3 s = c.transform().lossyScale();
  engine::Vec2 half{0, 0};
  // fabs keeps min below max for a mirrored object: size 2 by 1 at scale -3 by 1 gives half
  // extents 3 and 0.5. A collider that matches neither cast keeps zero extents, a single point at
  // its world centre.
  if (auto* box = dynamic_cast<const engine::BoxCollider*>(&c))
    half = {std::fabs(box->size.x * s.x) * 0.5f, std::fabs(box->size.y * s.y) * 0.5f};
  else if (auto* circle = dynamic_cast<const engine::CircleCollider*>(&c))
    half = {std::fabs(circle->radius * s.x), std::fabs(circle->radius * s.y)};
  engine::Vec2 centre = c.worldCenter();
  return {centre - half, centre + half};
}

engine::Rect pictureBounds(engine::SceneObject& o, bool fromCollider) {
  if (fromCollider) return colliderBounds(o.requireComponent<engine::Collider>());
  return o.requireComponent<engine::SpriteRenderer>().bounds();
}

namespace {
void allow(engine::SceneObject& o, bool allowed) {
  if (auto* item = o.getComponent<Interactable>()) item->isAllowToDrag = allowed;
}
}  // namespace

void setGovernedItemsDraggable(const std::vector<engine::Ref<engine::Collider>>& areas, bool allowed,
                               bool pointsOnly, bool wholeSubtree) {
  for (const auto& ref : areas) {
    engine::Collider* c = ref.get();
    if (!c) continue;
    engine::SceneObject& areaObject = c->object();
    auto* area = areaObject.getComponent<PlacingObjectData>();
    if (!area) continue;
    if (!area->arrayOfPoints.empty()) {
      // Points and children are paired by index, so the shorter list sets the limit: with 4 points
      // and 2 children only children 0 and 1 are asked for.
      int n = std::min(static_cast<int>(area->arrayOfPoints.size()), areaObject.childCount());
      for (int i = 0; i < n; ++i) {
        engine::SceneObject& point = areaObject.child(i);
        if (point.childCount() > 0) allow(point.child(0), allowed);
      }
    } else if (!pointsOnly) {
      for (int i = 0; i < areaObject.childCount(); ++i) allow(areaObject.child(i), allowed);
    }
    // Runs after the choice above and regardless of pointsOnly, so an area without points can
    // still have its items switched here.
    if (wholeSubtree)
      for (Interactable* item : areaObject.getComponentsInChildren<Interactable>(false))
        item->isAllowToDrag = allowed;
  }
}

void playEffect(const engine::AudioClipRef& clip) {
  if (!clip) return;
  if (SoundManager* s = SoundManager::instance(engine::Context::current()).get()) s->PlayEffect(clip);
}

void releaseContainerLocks(bool alsoWhileDragging) {
  engine::Context& c = engine::Context::current();
  GameManager* gm = GameManager::Instance(c);
  if (gm->InputLocked()) return;
  // With alsoWhileDragging an item still held keeps the camera stopped. Without it the stop flag
  // falls even during a drag, and the mover's drag lock is ended too.
  if (alsoWhileDragging && ItemMover::selectedItem(c)) return;
  CameraController::stop(c) = false;
  if (!alsoWhileDragging)
    if (ItemMover* mover = ItemMover::instance(c).get()) mover->endDragLock();
}

}  // namespace game
