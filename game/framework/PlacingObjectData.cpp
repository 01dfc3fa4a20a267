/*
 * Keeps a placing area ready for the items dropped into it: its points, the layer and order they
 * should draw with, its looping sound and the clip of the character it belongs to. Enabling
 * collects the points and, if the first is already occupied, starts the character's clip; update
 * returns the character to idle once that point is empty. ForOnceTimeCalling carries this between
 * them: false means a clip is being held and update must watch the point.
 */
#include "game/framework/PlacingObjectData.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/framework/CharacterManager.h"
#include "game/framework/Interactable.h"

namespace game {

namespace {
constexpr const char* kHoldingAtStartLog = "here";
constexpr const char* kBackToIdleLog = "Calling From Placing Area";
}  // namespace

// The owner gets a new source on every call, so callers check first whether they already have one.
engine::AudioSource* addLoopSource(engine::SceneObject& owner, float volume) {
  auto* source = owner.addComponent<engine::AudioSource>();
  source->setPlayOnAwake(false);
  source->setLoop(true);
  source->setVolume(volume);
  return source;
}

engine::SceneObject* PlacingObjectData::firstPoint() const {
  return arrayOfPoints.empty() ? nullptr : arrayOfPoints.front().get();
}

// The result is also written to the field, so the last order stays in use if the reference goes
// away. A reference at order 7 gives 8; in manual mode the field is returned untouched.
int PlacingObjectData::getSortingOrderToPlace() {
  if (!isManualMode)
    if (engine::SpriteRenderer* ref = objectForReference_SP.get())
      sortingOrderOfPlacingObject = ref->sortingOrder + 1;
  return sortingOrderOfPlacingObject;
}

// Takes the reference's layer unchanged, since the +1 on the order already puts the item in front.
// The result refers to the field itself, so a later call can change the text a caller still holds.
const std::string& PlacingObjectData::getSortingLayerNameToPlace() {
  if (!isManualMode)
    if (engine::SpriteRenderer* ref = objectForReference_SP.get())
      sortingLayerNameOfPlacingObject = ref->sortingLayerName;
  return sortingLayerNameOfPlacingObject;
}

void PlacingObjectData::PlayObjectPlacedEvent(engine::SceneObject* pointObject) {
  OnObjectPlaced.raise(pointObject);
}

void PlacingObjectData::StopLoopSound() {
  if (engine::AudioSource* s = myAudioSource.get()) {
    s->stop();
    s->setClip(nullptr);
  }
}

void PlacingObjectData::onEnable() {
  if (isAutoGet) {
    // Rebuilt at every enable, so children added or removed since then are picked up and hand-set
    // points are replaced.
    arrayOfPoints.clear();
    for (engine::SceneObject* child : object().children())
      if (child->alive()) arrayOfPoints.emplace_back(child);
  }
  if (!isManualMode)
    if (engine::SpriteRenderer* ref = objectForReference_SP.get())
      sortingOrderOfPlacingObject = ref->sortingOrder + 1;
  if (UseAnimatorOfParent) {
    // An area with UseAnimatorOfParent needs at least one point and MyParent set; only the first
    // point is watched.
    engine::SceneObject& point = arrayOfPoints.at(0).checked("point");
    if (point.childCount() > 0) {
      engine::log(kHoldingAtStartLog);
      ForOnceTimeCalling = false;
      engine::AnimationPlayer& parent = *MyParent;
      // Keeps other animation changes off the character while the item holds its clip; update
      // gives the permission back.
      if (auto* owner = parent.object().getComponent<Interactable>()) owner->isAllowToChangeAnimation = false;
      if (clipToPlay) parent.play(clipToPlay->name);
    }
  }
}

void PlacingObjectData::start() {
  myCollider2D = getComponent<engine::Collider>();
  if (engine::Collider* c = myCollider2D.get()) c->isTrigger = true;
  ForOnceTimeCalling = true;
  // A source that is already assigned is kept, so no second one is added.
  if (isLoopType && !myAudioSource) myAudioSource = addLoopSource(object(), ClipVolume);
}

void PlacingObjectData::update() {
  if (!UseAnimatorOfParent || ForOnceTimeCalling) return;
  engine::SceneObject& point = arrayOfPoints.at(0).checked("point");
  if (point.childCount() > 0) return;
  engine::log(kBackToIdleLog);
  // Set before the clip is looked up, so the release runs once even when the character has no clip
  // to return to.
  ForOnceTimeCalling = true;
  engine::AnimationPlayer& parent = *MyParent;
  if (auto* owner = parent.object().getComponent<Interactable>()) owner->isAllowToChangeAnimation = true;
  // The player's first clip serves as idle. Without one the character may change animation again
  // but keeps its current pose.
  engine::AnimationClipRef idle = parent.firstClip();
  if (!idle) return;
  parent.play(idle->name);
  // The manager is told as well, so that its own record of the animation matches what now plays.
  if (auto* character = parent.object().getComponent<CharacterManager>()) character->SetMyAnimationName(idle);
}

void PlacingObjectData::describe(engine::TypeBuilder<PlacingObjectData>& t) {
  t.field("isTouchedObjectReset", &PlacingObjectData::isTouchedObjectReset)
      .field("isManualMode", &PlacingObjectData::isManualMode)
      .field("objectForReference_SP", &PlacingObjectData::objectForReference_SP)
      .field("sortingOrderOfPlacingObject", &PlacingObjectData::sortingOrderOfPlacingObject)
      .field("sortingLayerNameOfPlacingObject", &PlacingObjectData::sortingLayerNameOfPlacingObject)
      .field("isAutoGet", &PlacingObjectData::isAutoGet)
      .field("arrayOfPoints", &PlacingObjectData::arrayOfPoints)
      .field("ResetHandItemsOnPlace", &PlacingObjectData::ResetHandItemsOnPlace)
      .field("SetMeAfterPlacing", &PlacingObjectData::SetMeAfterPlacing)
      .field("UseAnimatorOfParent", &PlacingObjectData::UseAnimatorOfParent)
      .field("MyParent", &PlacingObjectData::MyParent)
      .field("clipToPlay", &PlacingObjectData::clipToPlay)
      .field("arrayOfObjectPlacedSounds", &PlacingObjectData::arrayOfObjectPlacedSounds)
      .field("isLoopType", &PlacingObjectData::isLoopType)
      .field("ClipVolume", &PlacingObjectData::ClipVolume)
      .field("ForOnceTimeCalling", &PlacingObjectData::ForOnceTimeCalling);
  t.op("StopLoopSound", &PlacingObjectData::StopLoopSound);
}

}  // namespace game
