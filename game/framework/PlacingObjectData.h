#pragma once
// A placing area: a trigger region (a plate, a shelf, a chair, a character's hand) that items are
// dropped into. It holds the anchor points (a point holds at most one item, as its child), the sorting
// order placed items take, the placing sounds, the animation rule of areas that belong to a character,
// and the placed event. The drop handling itself is the item's (Interactable::InteractedWith).
//
// Deriving: an area with extra behaviour (a container's inside, a gadget's slot) derives from this class
// and may override onEnable/start/update, calling the base first; subscribe to OnObjectPlaced instead of
// overriding where that is enough.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/MulticastEvent.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

/// A looping audio source added to `owner`, silent until a clip is played on it: the own source of an
/// item or an area whose placing sound loops.
engine::AudioSource* addLoopSource(engine::SceneObject& owner, float volume);

/// The placed event's handler type: the point the item arrived at.
using ObjectPlacedTo = engine::MulticastEvent<engine::SceneObject*>;

class PlacingObjectData : public engine::Component {
 public:
  bool isTouchedObjectReset = false;  // takes an item only for a moment: it shrinks away and resets
  bool isManualMode = false;          // false: the placing order follows objectForReference_SP
  engine::Ref<engine::SpriteRenderer> objectForReference_SP;
  int sortingOrderOfPlacingObject = 0;
  std::string sortingLayerNameOfPlacingObject;
  bool isAutoGet = false;  // the points are the area object's direct children
  std::vector<engine::Ref<engine::SceneObject>> arrayOfPoints;
  bool ResetHandItemsOnPlace = false;  // a character seated here lets go of what it holds
  bool SetMeAfterPlacing = false;      // re-base the placed item when its snap ends, not when it starts
  bool UseAnimatorOfParent = false;    // the area belongs to a character: placing plays clipToPlay on it
  engine::Ref<engine::AnimationPlayer> MyParent;
  engine::AnimationClipRef clipToPlay;
  std::vector<engine::AudioClipRef> arrayOfObjectPlacedSounds;
  bool isLoopType = false;  // the placing sound loops on the area's own source
  float ClipVolume = 0.5f;
  ObjectPlacedTo OnObjectPlaced;
  engine::Ref<engine::AudioSource> myAudioSource;  // made when the scene starts if isLoopType
  engine::Ref<engine::Collider> myCollider2D;      // the area's collider, taken when the scene starts
  bool ForOnceTimeCalling = true;                  // false while a placed item holds the character's clip

  /// The order placed items are re-based to; follows the reference sprite at every use (+1).
  [[nodiscard]] int getSortingOrderToPlace();
  [[nodiscard]] const std::string& getSortingLayerNameToPlace();
  /// Raises the placed event with the point (nothing happens without subscribers).
  void PlayObjectPlacedEvent(engine::SceneObject* pointObject);
  void StopLoopSound();

  /// The first point, or nullptr when the area has none.
  [[nodiscard]] engine::SceneObject* firstPoint() const;

  void onEnable() override;
  void start() override;
  void update() override;

  static void describe(engine::TypeBuilder<PlacingObjectData>& t);
};

}  // namespace game
