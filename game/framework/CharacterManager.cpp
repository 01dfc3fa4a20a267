/*
 * Carries a character through a drop: onto a seat point, into an open area, onto the ground, or
 * back to the bar or the spot it was lifted from. InteractedWith starts a drop and hands it to the
 * inherited dropOntoWhatIsUnder, with placeInto, standOn, fallOnto and dropNowhere supplying the
 * character's own outcomes. DetectNearestGround does the falling and turns to ResetMyCharacter
 * when no ground is found, which may start one more drop. MyClipOnDisable is shared by seating and
 * onEnable, so a pose outlasts the character being hidden. Dress, shoes and hand areas are kept
 * here for other components to use.
 */
#include "game/framework/CharacterManager.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "game/framework/CharacterBarController.h"
#include "game/framework/CharacterLife.h"
#include "game/framework/ItemMover.h"
#include "game/framework/PlacingObjectData.h"

namespace game {

namespace {
constexpr float kSeatRadius = 0.15f;
constexpr float kGroundRadius = 0.1f;
constexpr float kSnapSeconds = 0.25f;
constexpr float kFallSeconds = 0.5f;
constexpr const char* kEnabledLog = "Character ";
constexpr const char* kOnGroundLog = "OnGround";
constexpr const char* kHandDropLog = "here";
constexpr const char* kResetLog = "Resetting the Character Position.";
}  // namespace

// originalScale is taken before anything reparents the character; placements write it back after
// changing parents, so the size does not drift from one parent to the next.
void CharacterManager::awake() {
  // Characters keep no start position: they go back to where they were lifted.
  originalScale = transform().localScale();
  object().setLayer(engine().layers().define(kItemLayer));
}

void CharacterManager::onEnable() {
  Interactable::onEnable();
  if (isInCharacterBar) return;
  // Replays the last remembered clip after the character was hidden. An empty name means no clip
  // has been set, and the animation player is left alone.
  if (!MyClipOnDisable.empty())
    if (auto* a = getComponent<engine::AnimationPlayer>()) a->play(MyClipOnDisable);
  engine::log(kEnabledLog + MyClipOnDisable);
}

void CharacterManager::start() {
  Interactable::start();
  if (AutoGetParts) {
    // Every active object of the character, itself included, depth first.
    std::vector<engine::SceneObject*> stack{&object()};
    // A stack gives the depth-first walk. Children are pushed last to first so the first child is
    // popped first: for children A, B the stack receives B then A, and A's whole subtree is
    // finished before B. If several objects share a hand name, the last one visited is kept.
    while (!stack.empty()) {
      engine::SceneObject* o = stack.back();
      stack.pop_back();
      // Skipping an inactive object skips its subtree as well, since its children are never
      // pushed. A hand area under a hidden parent leaves the array entry as it was.
      if (!o->activeInHierarchy()) continue;
      if (o->name() == kLeftHand) arrayOfHands[0] = o;
      if (o->name() == kRightHand) arrayOfHands[1] = o;
      for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
  }
  GetActiveDressNumber();
  GetActiveShoesNumber();
  if (isAlreadyOnGround) {
    // Must be set before InteractedWith, because that call can reach playLanding at once when
    // ground is under the character.
    settlingAtStart = true;
    InteractedWith();
  }
}

void CharacterManager::OnLifted() {
  // A character that starts out on a seat does not land, so the flag would still be set when the
  // child first lifts it. Without clearing it here, the first real landing would be silent.
  settlingAtStart = false;
  if (auto* life = getComponent<CharacterLife>()) life->lifted();
}

// Uses up settlingAtStart on the first landing: that one makes no sound or dust, and later ones
// do.
void CharacterManager::playLanding() {
  if (settlingAtStart) {
    settlingAtStart = false;
    return;
  }
  PlayLandingSound();
  RaiseDust();
}

void CharacterManager::SetMyAnimationName(const engine::AnimationClipRef& clip) {
  // A null clip clears the name, which stops onEnable from playing anything.
  MyClipOnDisable = clip ? clip->name : std::string();
}

// Goes by each dress's own active flag, whatever its parents' state. With several active the
// highest index wins; with none active currentDressNumber keeps its earlier value, -1 by default.
void CharacterManager::GetActiveDressNumber() {
  for (size_t i = 0; i < arrayOfDress.size(); ++i)
    if (engine::SceneObject* d = arrayOfDress[i].get(); d && d->activeSelf())
      currentDressNumber = static_cast<int>(i);
}

void CharacterManager::GetActiveShoesNumber() {
  for (size_t i = 0; i < arrayOfShoes.size(); ++i)
    if (engine::SceneObject* s = arrayOfShoes[i].get(); s && s->activeSelf())
      currentShoesNumber = static_cast<int>(i);
}

// Hides all dresses before showing the chosen one, so at most one stays on and choosing the worn
// one again works. The index must be in range: at() throws for others, -1 included, when the
// dresses are already hidden. currentDressNumber is not touched here; the caller keeps it in step.
void CharacterManager::ChangeMyDressTo(int index) {
  for (auto& d : arrayOfDress) d->setActive(false);
  arrayOfDress.at(static_cast<size_t>(index))->setActive(true);
}

void CharacterManager::ChangeMyShoesTo(int index) {
  for (auto& s : arrayOfShoes) s->setActive(false);
  arrayOfShoes.at(static_cast<size_t>(index))->setActive(true);
}

// ---- drop handling ----

void CharacterManager::emptyHands(bool byRay) {
  for (auto& hand : arrayOfHands) {
    engine::SceneObject* area = hand.get();
    if (!area || area->childCount() == 0) continue;
    // The layout relied on is hand area, then its first child as the holding point, then that
    // point's first child as the held item. An area without a point, or a point without an item,
    // is skipped.
    engine::SceneObject& point = area->child(0);
    if (point.childCount() == 0) continue;
    engine::SceneObject& held = point.child(0);
    auto& item = held.requireComponent<Interactable>();
    // Detach before restoring scale and rotation, so the item's own original values are not
    // applied relative to the hand.
    held.setParent(nullptr, true);
    held.transform().setLocalScale(item.originalScale);
    held.transform().setEulerAngles(item.originalRotation);
    // Out of the hand it sits in no area any more, whichever way the character was seated.
    item.ChildOfPAO = false;
    if (byRay) engine::log(kHandDropLog);
    // The item now goes through its own drop from where the hand was, as if it had been released
    // there.
    item.InteractedWith();
  }
}

bool CharacterManager::placeCharacter(int index, PlacingObjectData& area, bool byRay) {
  engine::SceneObject& areaObject = area.object();
  // An area without points is an open surface: the character keeps its x. With byRay it glides
  // down to the area's height, so from (3, 2) over an area at y -1 it ends at (3, -1, 0);
  // otherwise it stays where it was let go.
  if (area.arrayOfPoints.empty()) {
    object().setParent(&areaObject, true);
    transform().setLocalScale(originalScale);
    ChangeMySortingOrderAccordingToWorld();
    if (byRay) {
      // The callback body is empty on purpose: it exists to hold rest, which lives as long as the
      // callback does.
      engine::Vec3 to{position().x, areaObject.transform().position().y, 0};
      engine::tween::move(object(), to, kFallSeconds).onComplete(this, [rest = ItemMover::keepRest()] {});
    }
    lastInteractedWithObject = &areaObject;
    return true;
  }
  int pointIndex = FindNearestAvailableChildPointInArea(index);
  // Returning before any change leaves parent, scale and sorting untouched, so the caller can
  // treat a full area as not taken.
  if (pointIndex < 0) return false;
  PlayARandomPlaceOrItemSound(area.arrayOfObjectPlacedSounds, area.isLoopType, area.myAudioSource.get());
  engine::SceneObject& point = area.arrayOfPoints[static_cast<size_t>(pointIndex)].checked("point");
  object().setParent(&point, true);
  ChildOfPAO = true;
  transform().setLocalScale(originalScale);
  // SetMeAfterPlacing chooses when the sorting order changes: now, before the snap, or in the
  // callback once the character has reached the point.
  if (!area.SetMeAfterPlacing)
    ChangeMySortingOrderAccordingToGround(area.getSortingOrderToPlace(), kDefaultLayer);
  // A seated character's hands take nothing.
  enableOwnAreaColliders(false);
  if (area.ResetHandItemsOnPlace) emptyHands(byRay);
  engine::Ref<PlacingObjectData> areaRef(&area);
  engine::Ref<engine::SceneObject> pointRef(&point);
  engine::tween::move(object(), point.transform().position(), kSnapSeconds)
      .onComplete(this, [this, areaRef, pointRef, rest = ItemMover::untilRest()] {
        PlacingObjectData& a = *areaRef;
        if (a.SetMeAfterPlacing)
          ChangeMySortingOrderAccordingToGround(a.getSortingOrderToPlace(), kDefaultLayer);
        a.PlayObjectPlacedEvent(pointRef.get());
      });
  // The clip actually played may differ from the area's, and that same name is remembered, so
  // hiding and showing a character woken in bed does not put it back to sleep.
  if (area.clipToPlay) {
    // A bed puts the character to sleep, unless the child just tapped it awake there.
    CharacterLife* life = getComponent<CharacterLife>();
    const std::string clip = life ? life->clipForPlacing(area.clipToPlay->name) : area.clipToPlay->name;
    if (auto* a = getComponent<engine::AnimationPlayer>()) a->play(clip);
    MyClipOnDisable = clip;
  }
  lastInteractedWithObject = &areaObject;
  return true;
}

void CharacterManager::InteractedWith() {
  object().setLayer(engine().layers().define(kItemLayer));
  isInCharacterBar = false;
  if (auto* own = getComponent<PlacingObjectData>()) own->setEnabled(true);
  // When animation changes are not allowed, seats and areas are passed over and the character goes
  // straight to finding ground.
  if (!isAllowToChangeAnimation) {
    DetectNearestGround(true);
    return;
  }
  dropOntoWhatIsUnder();
}

float CharacterManager::dropRadius() const {
  return kSeatRadius;
}

bool CharacterManager::triesArea(const PlacingObjectData* area) const {
  return area != nullptr;
}

bool CharacterManager::placeInto(int index, PlacingObjectData& area, bool byRay) {
  return placeCharacter(index, area, byRay);
}

void CharacterManager::standOn(engine::SceneObject& ground) {
  engine::log(kOnGroundLog);
  // The character becomes a sibling of the ground here, whereas DetectNearestGround makes it a
  // child of the ground itself.
  object().setParent(ground.parent(), true);
  ChangeMySortingOrderAccordingToWorld();
  enableOwnAreaColliders(true);
  playLanding();
}

void CharacterManager::fallOnto(engine::SceneObject& ground) {
  object().setParent(ground.parent(), true);
  // Passing false skips the check for ground close by, so the character falls to the nearest
  // ground below, or is reset if there is none.
  DetectNearestGround(false);
  enableOwnAreaColliders(true);
}

void CharacterManager::dropNowhere() {
  ResetMyCharacter();
}

void CharacterManager::DetectNearestGround(bool onGround) {
  if (onGround)
    if (engine::SceneObject* ground = groundUnder(kGroundRadius)) {
      object().setParent(ground, true);
      ChangeMySortingOrderAccordingToWorld();
      playLanding();
      return;
    }
  engine::SceneObject* nearest = nearestGroundBelow();
  if (!nearest) {
    ResetMyCharacter();
    return;
  }
  enableOwnAreaColliders(true);
  engine::Ref<engine::SceneObject> groundRef(nearest);
  // Only y is animated, so the character drops straight down. Parent, sorting and landing effects
  // wait for the callback, when it has reached the ground's height.
  engine::tween::moveY(object(), nearest->transform().position().y, kFallSeconds)
      .onComplete(this, [this, groundRef, rest = ItemMover::keepRest()] {
        object().setParent(groundRef.get(), true);
        ChangeMySortingOrderAccordingToWorld();
        playLanding();
      });
}

void CharacterManager::ResetMyCharacter() {
  engine::log(kResetLog);
  transform().setEulerAngles(originalRotation);
  CharacterBarController* bar = CharacterBarController::instance(context()).get();
  // The lift height tells the two ways back apart. Lifted at y -6, at or below -5.14, it returns
  // to the nearest bar slot; lifted at y -2, or with no bar present, it is put back in the room
  // and dropped again.
  if (ItemMover::previousPosition(context()).y <= kPanelLiftY && bar) {
    int slot = bar->FindTheNearestChild_WithoutParent(object());
    engine::SceneObject& point =
        bar->arrayOfStandingPoints.at(static_cast<size_t>(slot)).checked("standing point");
    object().setParent(&point, true);
    transform().setLocalPosition({0, 0, 0});
    isInCharacterBar = true;
    ChangeMySortingOrderAccordingToPlace(initSortingOrder, kCharacterLayer);
  } else {
    object().setParent(nullptr, true);
    transform().setPosition(ItemMover::previousPosition(context()));
    // The repeated drop can fail too and come back here. The flag lets that inner call restore the
    // position but not start another drop, which ends the loop after one retry.
    if (!stopRecursion) {
      stopRecursion = true;
      InteractedWith();
      stopRecursion = false;
    }
  }
  // Runs after the retry, so this scale replaces the one a placement has just set. Without a bar
  // the original x scale serves for both axes.
  float s = bar ? bar->CharacterScalingUpFactor : originalScale.x;
  transform().setLocalScale({s, s, 1});
}

// ---- animation hooks ----

void CharacterManager::handSorting(int orderNumber) {
  // One latch serves both hands: after either hook has run, further calls do nothing until
  // ResetMyAnimatorEventValues clears it.
  if (stopAnimationEvent) return;
  stopAnimationEvent = true;
  // The clips only ask for the character's extreme order; no renderer is changed.
  (void)(orderNumber == 1 ? GetHighestSortingOrder() : GetLowestSortingOrder());
}

void CharacterManager::ChangeLeftHandSorting(int orderNumber) {
  handSorting(orderNumber);
}
void CharacterManager::ChangeRightHandSorting(int orderNumber) {
  handSorting(orderNumber);
}
void CharacterManager::ResetMyAnimatorEventValues() {
  stopAnimationEvent = false;
}

// MyClipOnDisable and the private flags are not registered as fields, so they are working state
// rather than described data.
void CharacterManager::describe(engine::TypeBuilder<CharacterManager>& t) {
  t.base<Interactable>();
  t.field("CharacterVoices", &CharacterManager::CharacterVoices)
      .field("isInCharacterBar", &CharacterManager::isInCharacterBar)
      .field("willChangeDress", &CharacterManager::willChangeDress)
      .field("arrayOfDress", &CharacterManager::arrayOfDress)
      .field("arrayOfShoes", &CharacterManager::arrayOfShoes)
      .field("Smile", &CharacterManager::Smile)
      .field("Sad", &CharacterManager::Sad)
      .field("Surprise", &CharacterManager::Surprise)
      .field("Normal", &CharacterManager::Normal)
      .field("AutoGetParts", &CharacterManager::AutoGetParts)
      .field("arrayOfHands", &CharacterManager::arrayOfHands)
      .field("currentDressNumber", &CharacterManager::currentDressNumber)
      .field("currentShoesNumber", &CharacterManager::currentShoesNumber);
  t.op("ResetMyCharacter", &CharacterManager::ResetMyCharacter)
      .op("ResetMyAnimatorEventValues", &CharacterManager::ResetMyAnimatorEventValues);
}

}  // namespace game
