#pragma once
// A character: a draggable item with voices (one of the first three plays when it is lifted), dresses and
// shoes to change, two hand areas that hold items, an animator whose state is remembered across hiding,
// and a drop handling of its own: seated on a point (a chair, a bed), put into an area, stood on the
// ground, or sent back where it came from, the character panel included.
//
// Deriving: characters with more to them (an animal that eats, a baby that sleeps) override
// InteractedWith and call CharacterManager::InteractedWith for the placing itself; ResetMyCharacter is the
// one way back and always ends with the drag lock cleared.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/AnimationClip.h"
#include "game/framework/Interactable.h"

namespace game {

class CharacterManager : public Interactable {
 public:
  static constexpr const char* kLeftHand = "PlacingObjectForLeftHand";
  static constexpr const char* kRightHand = "PlacingObjectForRightHand";
  static constexpr const char* kCharacterLayer = "Character_Layer";
  /// A character lifted at or below this height came from the panel strip at the bottom of the screen.
  static constexpr float kPanelLiftY = -5.14f;

  std::vector<engine::AudioClipRef> CharacterVoices;  // at least three
  bool isInCharacterBar = true;
  bool willChangeDress = true;
  std::vector<engine::Ref<engine::SceneObject>> arrayOfDress;
  std::vector<engine::Ref<engine::SceneObject>> arrayOfShoes;
  engine::Ref<engine::SceneObject> Smile, Sad, Surprise, Normal;
  bool AutoGetParts = false;  // find the hand areas by their names when the scene starts
  std::vector<engine::Ref<engine::SceneObject>> arrayOfHands{2};  // [0] left hand area, [1] right
  int currentDressNumber = -1;
  int currentShoesNumber = -1;

  void awake() override;
  void onEnable() override;
  void start() override;

  void SetMyAnimationName(const engine::AnimationClipRef& clip);
  void GetActiveDressNumber();
  void GetActiveShoesNumber();
  void ChangeMyDressTo(int index);
  void ChangeMyShoesTo(int index);
  void InteractedWith() override;
  void OnLifted() override;
  /// The character's own ground detection: it becomes a child of the ground it stands on.
  void DetectNearestGround(bool onGround) override;
  void ResetMyCharacter();
  // Hooks of the animation clips.
  void ChangeLeftHandSorting(int orderNumber);
  void ChangeRightHandSorting(int orderNumber);
  void ResetMyAnimatorEventValues();

  [[nodiscard]] const std::string& clipOnDisable() const { return MyClipOnDisable; }

  static void describe(engine::TypeBuilder<CharacterManager>& t);

 private:
  bool placeCharacter(int index, PlacingObjectData& area, bool byRay);
  void emptyHands(bool byRay);
  void handSorting(int orderNumber);
  /// The landing sound, except for the settling where the scene put the character: nobody dropped it.
  void playLanding();

  bool stopRecursion = false;
  bool stopAnimationEvent = false;
  bool settlingAtStart = false;
  std::string MyClipOnDisable;
};

}  // namespace game
