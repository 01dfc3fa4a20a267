#pragma once
// The base of every draggable prop of a pretend-play room (food, dishes, toys, tools, and through
// subclasses characters and clothes). It remembers the item's initial state, decides where a released
// item ends up, keeps the depth of everything standing in the world consistent, plays the item's placing
// and loop sounds, and announces pick-up and release.
//
// Terms: an item carries this component; an area is an object with an enabled PlacingObjectData and a
// trigger collider; a point is one of an area's anchors, free while it has no children; ground is any
// collider tagged "Ground", whose object's position marks the surface height. Re-basing to order L in
// layer N moves every sprite of the item (inactive ones included) to N and shifts their orders so the
// lowest becomes L.
//
// Deriving (characters, clothes, attachments, gadgets' items):
// - InteractedWith() is the drop handling. ItemMover calls it 0.05 s after the release, with the item
//   detached from any parent and still in "Drag_Layer"; ResetMe() and gadgets handing an item over call
//   it too. Whatever path it takes must end with the item at rest somewhere a child can reach. A path
//   that settles through a tween keeps a copy of ItemMover::keepRest() in it (a snap onto a point:
//   ItemMover::untilRest()), so the drag lock holds until the item arrives; a path that is at rest at
//   once keeps nothing.
// - DetectNearestGround(onGround) is the ground detection: true first looks for ground right under the
//   item, false lets it fall (or rise) vertically onto the nearest ground below. With no ground at all
//   it returns the item to its start (ResetMe), so nothing is left hanging with the drag lock set.
// - OnLifted() runs when ItemMover has just lifted the item (detached, unscaled, before it is moved to
//   "Drag_Layer"): clothes swap to their unfolded picture here.
// - OnResetMe() runs inside ResetMe() after the item is back at its initial parent and flags: restore
//   what a subclass changed (a sprite, a collider fitted to it). Other components on the item that need
//   to reset with it implement ItemResetListener instead.
// Overrides must call the base where they only add to it; the base versions never assume more about the
// item than the data model below.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/Math.h"
#include "engine/core/MulticastEvent.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/SpriteAsset.h"

namespace game {

class PlacingObjectData;

using OnTouchStartEvent = engine::MulticastEvent<>;
using OnTouchEndedEvent = engine::MulticastEvent<>;

/// A component beside an item that must go back to its own initial state when the item is reset (a glass
/// that empties, a lamp that goes out).
class ItemResetListener {
 public:
  virtual ~ItemResetListener() = default;
  virtual void onItemReset() = 0;
};

class Interactable : public engine::Component {
 public:
  static constexpr const char* kGroundTag = "Ground";
  static constexpr const char* kCharacterTag = "Character";
  static constexpr const char* kDefaultLayer = "Default";
  static constexpr const char* kItemLayer = "InteractableObject";

  std::vector<engine::Ref<engine::Collider>> arrayOfAreasToCollideWith;  // areas it may be placed into
  bool isAllowToDrag = true;
  bool isCheckDownwards = true;    // false: a drop outside an area goes straight to ground detection
  bool isAlreadyOnGround = false;  // stands in the world at scene start: depth-sort then and at each reset
  bool isAllowToChangeAnimation = true;
  engine::AnimationClipRef animationToTrigger;
  engine::AudioClipRef tappingSound;  // at pick-up (not for characters, which have voices)
  std::vector<engine::AudioClipRef> arrayOfObjectPlacedSounds;
  bool isLoopType = false;
  float ClipVolume = 0.5f;
  engine::Ref<engine::AudioSource> myAudioSource;
  engine::Vec3 originalScale{1, 1, 1};
  engine::Vec3 originalPosition;
  engine::Vec3 originalRotation;  // Euler degrees
  bool ChildOfPAO = false;        // sits in a placing area
  bool setMySpriteOnReset = false;
  engine::Ref<engine::SceneObject> lastInteractedWithObject;
  bool deleteOnReset = false;
  OnTouchStartEvent OnTouchDown;                       // lifted
  OnTouchEndedEvent OnTouchEnded;                      // released, before InteractedWith
  engine::Ref<engine::SceneObject> ObjectToTurnOnTap;  // shown while held

  /// What Interactable keeps for the whole session (one per engine: see Context::session).
  struct Session {
    // Every enabled item of the session's worlds, so that the depth sort finds the free-standing ones
    // without asking the physics world for each member's overlaps (a room has a couple of hundred items;
    // a sort must stay cheap).
    std::vector<engine::Ref<Interactable>> enabledItems;
    // The enabled characters among them: the sort looks for those its pictures meet.
    std::vector<engine::Ref<Interactable>> enabledCharacters;
  };
  static std::vector<engine::Ref<Interactable>>& enabledItems(engine::Context& c) {
    return c.session<Session>().enabledItems;
  }

  void awake() override;
  /// Subclasses that override these must call them: they keep the list the depth sort reads.
  void onEnable() override;
  void onDisable() override;
  void start() override;

  // Drop handling and ground detection (see the class comment for the contracts).
  virtual void InteractedWith();
  virtual void DetectNearestGround(bool onGround);
  virtual void OnLifted() {}
  virtual void OnResetMe() {}

  void ResetMe();
  void ChangeMySortingOrderAccordingToWorld();
  void ChangeMySortingOrderAccordingToGround(int l, const std::string& sortingOrderLayer);
  /// As ...AccordingToGround, but nothing while this item is the one being dragged.
  void ChangeMySortingOrderAccordingToPlace(int l, const std::string& sortingOrderLayer);
  [[nodiscard]] int GetLowestSortingOrder() const;
  [[nodiscard]] int GetHighestSortingOrder() const;
  /// The order a press compares: the first sprite's, raised by every visible sprite of the item and its
  /// descendants whose object is not itself an item (so items placed on it do not lift it).
  [[nodiscard]] int GetHighestSortingOrderTapping() const;
  /// One of the item's own placing sounds, once, as it comes to rest on the ground (a drop never goes
  /// unheard); items whose sound loops stay quiet on the ground.
  void PlayLandingSound();
  /// A small puff of dust at the item's foot as it lands on a surface (never as it flies home). Each puff
  /// is a few sprites of its own that spread, grow and fade, then go; it moves nothing else and draws just
  /// in front of the item.
  void RaiseDust();
  static constexpr const char* kDustName = "DropDust";
  static constexpr const char* kDustSprite = "roomDust";
  void PlayLoopSound();
  void StopLoopSound();
  void StartAction() { OnTouchDown.raise(); }
  void EndAction() { OnTouchEnded.raise(); }

  [[nodiscard]] engine::SceneObject* initialParent() const { return initParent.get(); }
  /// The box collider on the item's own object (looked up again once the one it had is gone).
  [[nodiscard]] engine::BoxCollider* ownBox();
  [[nodiscard]] int initialSortingOrder() const { return initSortingOrder; }

  static void describe(engine::TypeBuilder<Interactable>& t);

 protected:
  [[nodiscard]] int FindNearestAvailableChildPointInArea(int Index);
  void PlayARandomPlaceOrItemSound(const std::vector<engine::AudioClipRef>& areaSounds, bool isLoop,
                                   engine::AudioSource* source);
  /// Enables the colliders of the item's own active placing areas (its own and its descendants').
  void enableOwnAreaColliders(bool on);
  /// The area listed at `index`, if its collider is `collider` and it carries an enabled area.
  [[nodiscard]] PlacingObjectData* listedArea(int index, const engine::Collider& collider) const;
  /// The base start-time capture, for subclasses that replace start().
  void captureStartState();
  [[nodiscard]] engine::Vec3 position() const;
  /// Whether the item may come to rest on `ground` (characters do not stand on furniture's surfaces).
  [[nodiscard]] bool mayStandOn(const engine::SceneObject& ground) const;
  /// The first ground within `radius` of the item's position, or nullptr.
  [[nodiscard]] engine::SceneObject* groundUnder(float radius) const;
  /// The ground the item falls onto: of the grounds straight below it (their lines nearer than 100), the
  /// highest line at or below the item, else the nearest line above it; nullptr when there is none.
  [[nodiscard]] engine::SceneObject* nearestGroundBelow() const;
  /// Let go standing behind a piece of furniture's front (over its picture, above its foot, below one of
  /// its surfaces): that surface, which the child sees the thing over; else nullptr.
  [[nodiscard]] engine::SceneObject* surfaceAboveFrontOf(const engine::SceneObject& ground) const;

  // The one drop algorithm, which every kind of item runs: the colliders under the item (an area it is
  // listed for takes it; else ground it stands on), then straight down (an area, else the ground it falls
  // to), else back where it came from. The hooks below are what characters, clothes and attachments do
  // differently; the base versions are a plain item's.
  void dropOntoWhatIsUnder();
  /// How far around the item's position the colliders under it are looked for.
  [[nodiscard]] virtual float dropRadius() const;
  /// Whether an object's area is one to try (a plain item only tries enabled ones).
  [[nodiscard]] virtual bool triesArea(const PlacingObjectData* area) const;
  enum class Handled { No, Taken, Passed };
  /// A chance to take an object under the item before it is looked at as an area or ground (clothes put
  /// onto a character). Passed: skip this object.
  virtual Handled dropOntoObject(engine::SceneObject&) { return Handled::No; }
  /// Places the item into the listed area `index`; false when the area cannot take it (full).
  virtual bool placeInto(int index, PlacingObjectData& area, bool byRay);
  /// Whether ground counts at all (an attachment never stands on the floor).
  [[nodiscard]] virtual bool standsOnGround() const { return true; }
  /// Whether the first ground under the item ends the search (rather than the last one found).
  [[nodiscard]] virtual bool firstGroundWins() const { return false; }
  /// Whether a drop outside an area goes straight to ground detection.
  [[nodiscard]] virtual bool goesStraightToGround() const { return !isCheckDownwards; }
  /// Comes to rest on the ground right under it.
  virtual void standOn(engine::SceneObject& ground);
  /// The ray down met ground (the last one met, or the first when `firstGroundWins`): fall onto it.
  virtual void fallOnto(engine::SceneObject& ground);
  /// Nothing took the item: back where it came from.
  virtual void dropNowhere() { ResetMe(); }

  engine::Ref<engine::SceneObject> initParent;
  int initSortingOrder = 0;
  bool initAllowToDrag = true;
  bool initChildOfPAO = false;
  engine::SpriteRef initSprite;

 private:
  engine::Ref<engine::BoxCollider> ownBox_;
  bool snapToPoint(int index, PlacingObjectData& area, bool byRay);
  void putIntoFreeArea(PlacingObjectData& area, bool byRay);
};

}  // namespace game
