/*
 * Handles a garment lying in the room: it unfolds when lifted, folds when it comes to rest on
 * ground or in a folding area, and trades places with what a character wears. A drop ends in
 * putOn, placeInto, standOn or fallOnto. currentIndexHolding picks the picture in both sprite
 * lists and the matching entry in the wearer's dress or shoe array, so the three must share one
 * order. applyLook needs the renderer cached by start, so start has to run before any lift or
 * drop.
 */
#include "game/framework/ClothAttacherObjects.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "game/framework/CharacterLife.h"
#include "game/framework/CharacterManager.h"
#include "game/framework/ItemMover.h"
#include "game/framework/PlacingObjectData.h"

namespace game {

namespace {
constexpr float kSnapSeconds = 0.25f;
constexpr float kFallSeconds = 0.5f;
constexpr float kReturnSeconds = 1;
constexpr float kGroundRadius = 0.1f;
constexpr float kGroundDistanceLimit = 100;
constexpr const char* kChangingClothes = "Changing Clothes";
constexpr const char* kChangingShoes = "changing shoes";
constexpr const char* kInsideArea = "Object is dragged inside an area";
constexpr const char* kGroundDetected = "Ground Detected";
constexpr const char* kGroundLog = "ground";

// Checks the index before the list is used. An empty list or an index of -1 goes to
// engine::missing with the field's name, so the message points at the data to fill in.
const engine::SpriteRef& variant(const std::vector<engine::SpriteRef>& list, int index, const char* what) {
  if (index < 0 || index >= static_cast<int>(list.size())) engine::missing(what);
  return list[static_cast<size_t>(index)];
}
}  // namespace

void ClothAttacherObjects::start() {
  Interactable::start();
  mySpriteRenderer = &object().requireComponent<engine::SpriteRenderer>();
}

// Draws the current index folded or unfolded and refits the collider. Call it again after changing
// currentIndexHolding, since nothing else refreshes the picture.
void ClothAttacherObjects::applyLook(bool folded) {
  engine::SpriteRenderer& sprite = mySpriteRenderer.checked("ClothAttacherObjects.mySpriteRenderer");
  sprite.sprite = folded ? variant(arrayOfFoldedTextures, currentIndexHolding,
                                   "ClothAttacherObjects.arrayOfFoldedTextures")
                         : variant(arrayofUnFoldedTexture, currentIndexHolding,
                                   "ClothAttacherObjects.arrayofUnFoldedTexture");
  // The box follows the picture, so a folded garment is picked where it is drawn.
  if (auto* box = ownBox(); box && sprite.sprite) {
    engine::Vec2 size = sprite.sprite->worldSize();
    engine::Vec2 pivot = sprite.sprite->pivot;
    box->size = size;
    // Moves the box centre from the pivot to the middle of the picture. For a 2 by 4 sprite with
    // pivot (0.5, 0) the offset is (0, 2); a centred pivot gives no offset.
    box->offset = {(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y};
  }
}

void ClothAttacherObjects::OnLifted() {
  applyLook(false);
}

void ClothAttacherObjects::OnResetMe() {
  applyLook(true);
}

void ClothAttacherObjects::hideFirstChild() {
  if (object().childCount() > 0) object().child(0).setActive(false);
}

void ClothAttacherObjects::settled() {
  ChangeMySortingOrderAccordingToWorld();
  // A garment lands with a sound and a puff like every other thing.
  PlayLandingSound();
  RaiseDust();
}

// Compares collider identity, so folding depends on the exact collider hit, not on the area object
// it belongs to.
bool ClothAttacherObjects::isFoldedArea(const engine::Collider& c) const {
  for (const auto& f : myFoldedArea)
    if (f.get() == &c) return true;
  return false;
}

bool ClothAttacherObjects::putOn(engine::SceneObject& wearer) {
  auto& character = wearer.requireComponent<CharacterManager>();
  // A refusal comes before any swap, so a character in the bar, or one that may not change, keeps
  // its clothes and the garment keeps its look.
  if (!character.willChangeDress || character.isInCharacterBar) return false;
  engine::log(kChangingClothes);
  if (object().compareTag(kDressTag)) {
    // The swap leaves the old dress in the dropped garment. With the character wearing 2 and the
    // garment holding 5, the character now shows 5 and this object becomes garment 2.
    std::swap(character.currentDressNumber, currentIndexHolding);
    character.ChangeMyDressTo(character.currentDressNumber);
  } else if (object().compareTag(kShoesTag)) {
    engine::log(kChangingShoes);
    std::swap(character.currentShoesNumber, currentIndexHolding);
    character.ChangeMyShoesTo(character.currentShoesNumber);
  }
  if (auto* life = wearer.getComponent<CharacterLife>()) life->garmentPutOn(object().compareTag(kDressTag));
  // Has to follow the swap, so the picture is that of the garment just taken off. That one then
  // falls to the ground from where the new one was released.
  applyLook(true);
  hideFirstChild();
  DetectNearestGround(false);
  return true;
}

bool ClothAttacherObjects::placeInto(int index, PlacingObjectData& area, bool byRay) {
  if (!byRay) engine::log(kInsideArea);
  // The index is a position in arrayOfAreasToCollideWith and must be valid here; it is used
  // unchecked.
  engine::Collider& collider = *arrayOfAreasToCollideWith[static_cast<size_t>(index)];
  const bool folded = isFoldedArea(collider);
  engine::SceneObject& areaObject = area.object();
  // Without points the garment rests anywhere on the area. It stays at the release spot, or with
  // byRay glides to the area's height while keeping its x.
  if (area.arrayOfPoints.empty()) {
    object().setParent(&areaObject, true);
    transform().setLocalScale(originalScale);
    if (folded) applyLook(true);
    ChangeMySortingOrderAccordingToPlace(area.getSortingOrderToPlace(), kDefaultLayer);
    ChildOfPAO = true;
    if (!byRay) return true;
    engine::Vec3 to{position().x, areaObject.transform().position().y, 0};
    engine::tween::move(object(), to, kFallSeconds).onComplete(this, [rest = ItemMover::keepRest()] {});
    return true;
  }
  int pointIndex = FindNearestAvailableChildPointInArea(index);
  // No free point means nothing has been changed yet, and the caller learns the garment was not
  // placed.
  if (pointIndex < 0) return false;
  if (!byRay)
    PlayARandomPlaceOrItemSound(area.arrayOfObjectPlacedSounds, area.isLoopType, area.myAudioSource.get());
  engine::SceneObject& point = area.arrayOfPoints[static_cast<size_t>(pointIndex)].checked("point");
  object().setParent(&point, true);
  transform().setLocalScale(originalScale);
  // Outside the folding areas the look is left alone, so a garment lifted unfolded stays unfolded
  // here.
  if (folded) applyLook(true);
  ChangeMySortingOrderAccordingToPlace(area.getSortingOrderToPlace(), kDefaultLayer);
  // ChildOfPAO becomes true only when the snap ends, unlike in an area without points, where it is
  // set at once.
  engine::tween::move(object(), point.transform().position(), kSnapSeconds)
      .onComplete(this, [this, rest = ItemMover::keepRest()] { ChildOfPAO = true; });
  // Such an area swallows the garment: it shrinks to nothing during the same 0.25 seconds as the
  // snap, is detached and moved to its original position while invisible, and then grows back over
  // one second. Drops by ray are left on the point.
  if (area.isTouchedObjectReset && !byRay) {
    engine::tween::scale(object(), 0.0f, kSnapSeconds).onComplete(this, [this] {
      object().setParent(nullptr, true);
      transform().setPosition(originalPosition);
      engine::tween::scale(object(), originalScale, kReturnSeconds);
    });
  }
  if (area.clipToPlay) {
    // The clip goes either to the area's parent animator, which must then be assigned, or to the
    // garment's own player. A garment without a player just skips it.
    if (area.UseAnimatorOfParent) {
      area.MyParent.checked("PlacingObjectData.MyParent").play(area.clipToPlay->name);
      area.ForOnceTimeCalling = false;
    } else if (auto* a = getComponent<engine::AnimationPlayer>()) {
      a->play(area.clipToPlay->name);
    }
  }
  return true;
}

float ClothAttacherObjects::dropRadius() const {
  // A quarter of the drawn width, so the reach follows the current picture: a garment 2 units wide
  // searches within 0.5.
  return mySpriteRenderer.checked("ClothAttacherObjects.mySpriteRenderer").bounds().size().x * 0.25f;
}

bool ClothAttacherObjects::triesArea(const PlacingObjectData* area) const {
  return area != nullptr;
}

// Separates three results: No when the tag does not match, Taken when the garment was put on, and
// Passed when a matching wearer refused it.
Interactable::Handled ClothAttacherObjects::dropOntoObject(engine::SceneObject& o) {
  if (!o.compareTag(targetObjectTag)) return Handled::No;
  return putOn(o) ? Handled::Taken : Handled::Passed;
}

// The ground is not used: the garment settles at its present height and keeps its parent.
void ClothAttacherObjects::standOn(engine::SceneObject&) {
  engine::log(kGroundDetected);
  applyLook(true);
  hideFirstChild();
  settled();
}

void ClothAttacherObjects::fallOnto(engine::SceneObject&) {
  DetectNearestGround(false);
}

void ClothAttacherObjects::DetectNearestGround(bool onGround) {
  if (onGround) {
    // Ground within reach means it has already landed, so it settles at once with no fall. Callers
    // passing false always go on to the search below.
    if (groundUnder(kGroundRadius)) {
      applyLook(true);
      settled();
      return;
    }
  }
  engine::SceneObject* nearest = nearestGroundBelow();
  if (!nearest) {
    // Nothing to land on below: back to its place rather than hanging in the air with the drag lock set.
    ResetMe();
    return;
  }
  applyLook(true);
  // Sorting, sound and dust wait for settled at the end of the fall, so they match the moment of
  // landing.
  engine::tween::moveY(object(), nearest->transform().position().y, kFallSeconds)
      .onComplete(this, [this, rest = ItemMover::keepRest()] { settled(); });
}

void ClothAttacherObjects::GoToGround() {
  engine::log(kGroundLog);
  engine::SceneObject* nearest = nullptr;
  float best = INFINITY;
  // Takes the ground object whose position is closest in a straight line, in any direction, where
  // DetectNearestGround relies on nearestGroundBelow. On a tie the first one found stays.
  for (engine::SceneObject* g : engine().world().findAllWithTag(kGroundTag)) {
    float d = engine::distance(position(), g->transform().position());
    if (d < best) {
      best = d;
      nearest = g;
    }
  }
  applyLook(true);
  hideFirstChild();
  // With no tagged ground the garment is still folded and its first child hidden, but it does not
  // move.
  if (!nearest) return;
  // Ends with the sorting order alone, so this fall makes no landing sound or dust, unlike one
  // that ends in settled.
  engine::tween::moveY(object(), nearest->transform().position().y, kFallSeconds).onComplete(this, [this] {
    ChangeMySortingOrderAccordingToWorld();
  });
}

void ClothAttacherObjects::describe(engine::TypeBuilder<ClothAttacherObjects>& t) {
  t.base<Interactable>();
  t.field("myFoldedArea", &ClothAttacherObjects::myFoldedArea)
      .field("arrayOfFoldedTextures", &ClothAttacherObjects::arrayOfFoldedTextures)
      .field("arrayofUnFoldedTexture", &ClothAttacherObjects::arrayofUnFoldedTexture)
      .field("currentIndexHolding", &ClothAttacherObjects::currentIndexHolding)
      .field("targetObjectTag", &ClothAttacherObjects::targetObjectTag);
  t.op("GoToGround", &ClothAttacherObjects::GoToGround);
}

}  // namespace game
