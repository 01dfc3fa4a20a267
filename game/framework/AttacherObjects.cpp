/*
 * Makes an item that trails a cord from a fixed spot. Enabling it instantiates the cord from a
 * template, pins the cord's first point and remembers the last one, which update() then carries
 * along with the item's moving point. On a drop, the Interactable hooks overridden here either
 * hang the item on an area or send it back. Both slides hold a rest lock until their tween
 * completes, and the way back relies on the local position that start() recorded.
 */
#include "game/framework/AttacherObjects.h"

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "game/framework/ItemMover.h"
#include "game/framework/PlacingObjectData.h"

namespace game {

namespace {
constexpr const char* kInsideArea = "Object is dragged inside an area";
}  // namespace

// A fresh cord is built on each enabling, and threadUsing and endPoint are overwritten, so
// update() moves the newest cord alone.
void AttacherObjects::onEnable() {
  Interactable::onEnable();
  // Each enabling draws a new cord; an earlier one stays where it was left.
  engine::SceneObject* made = engine().world().instantiate(*ThreadTemplate, {0, 0, 0});
  made->setActive(true);
  ThreadRenderer& thread = made->requireComponent<ThreadRenderer>();
  threadUsing = &thread;
  engine::LineRenderer& line = thread.line();
  line.color = threadColor;
  line.width = threadWidth;
  // The empty list is reported before front() and back() are used, because calling either on an
  // empty vector is undefined.
  if (thread.arrayOfThreadPoints.empty()) engine::missing("ThreadRenderer.arrayOfThreadPoints");
  thread.arrayOfThreadPoints.front()
      .checked("ThreadRenderer.arrayOfThreadPoints")
      .transform()
      .setPosition(startingStaticPoint.checked("AttacherObjects.startingStaticPoint").transform().position());
  endPoint = thread.arrayOfThreadPoints.back().get();
}

void AttacherObjects::start() {
  Interactable::start();
  initialPosition = transform().localPosition();
}

void AttacherObjects::update() {
  if (engine::SceneObject* end = endPoint.get())
    end->transform().setPosition(
        endingMovingPoint.checked("AttacherObjects.endingMovingPoint").transform().position());
}

// A quarter of the sprite's world width: a picture 2 units wide gives a radius of 0.5.
float AttacherObjects::dropRadius() const {
  return object().requireComponent<engine::SpriteRenderer>().bounds().size().x * 0.25f;
}

bool AttacherObjects::triesArea(const PlacingObjectData* area) const {
  return area != nullptr;
}

// An area without points takes the item as its own child, while an area with points hangs it on
// one of them. Returning false means the item was not placed.
bool AttacherObjects::placeInto(int index, PlacingObjectData& area, bool) {
  engine::log(kInsideArea);
  if (area.arrayOfPoints.empty()) {
    object().setParent(&area.object(), true);
    transform().setLocalScale(originalScale);
    PlayARandomPlaceOrItemSound(area.arrayOfObjectPlacedSounds, area.isLoopType, area.myAudioSource.get());
    ChangeMySortingOrderAccordingToPlace(area.getSortingOrderToPlace(), kDefaultLayer);
    return true;  // at rest where it was let go
  }
  int point = FindNearestAvailableChildPointInArea(index);
  // Refused before the sound, the parent or the sorting order is touched, so a failed attempt
  // leaves the item as it was.
  if (point < 0) return false;
  PlayARandomPlaceOrItemSound(area.arrayOfObjectPlacedSounds, area.isLoopType, area.myAudioSource.get());
  engine::SceneObject& target = area.arrayOfPoints[static_cast<size_t>(point)].checked("point");
  object().setParent(&target, true);
  // Set after the parenting, since a local scale is relative to the parent the item has at that
  // moment.
  transform().setLocalScale(originalScale);
  ChangeMySortingOrderAccordingToPlace(area.getSortingOrderToPlace(), kDefaultLayer);
  // The lock goes once the item hangs on its point.
  engine::tween::move(object(), target.transform().position(), kSlideSeconds)
      .onComplete(this, [rest = ItemMover::keepRest()] {});
  return true;
}

void AttacherObjects::dropNowhere() {
  ResetAttacherObject();
}

// The parent is restored first because the scale, the rotation and initialPosition are all local
// values: under another parent the same numbers would mean a different place.
void AttacherObjects::ResetAttacherObject() {
  ChangeMySortingOrderAccordingToGround(initSortingOrder, kDefaultLayer);
  object().setParent(initParent.get(), true);
  transform().setLocalScale(originalScale);
  transform().setLocalEulerAngles(originalRotation);
  // The callback is empty on purpose: its capture keeps the rest lock alive until the slide is
  // over.
  engine::tween::moveLocal(object(), initialPosition, kSlideSeconds)
      .onComplete(this, [rest = ItemMover::keepRest()] {});
}

void AttacherObjects::describe(engine::TypeBuilder<AttacherObjects>& t) {
  t.base<Interactable>();
  t.field("startingStaticPoint", &AttacherObjects::startingStaticPoint)
      .field("endingMovingPoint", &AttacherObjects::endingMovingPoint)
      .field("ThreadTemplate", &AttacherObjects::ThreadTemplate)
      .field("threadColor", &AttacherObjects::threadColor)
      .field("threadWidth", &AttacherObjects::threadWidth)
      .field("threadUsing", &AttacherObjects::threadUsing)
      .field("endPoint", &AttacherObjects::endPoint)
      .field("initialPosition", &AttacherObjects::initialPosition);
  t.op("ResetAttacherObject", &AttacherObjects::ResetAttacherObject);
}

}  // namespace game
