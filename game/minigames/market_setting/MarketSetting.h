#pragma once
// The market-setting scene: twelve items come out of a pop-up box in three groups of four and are dragged,
// one at a time and in a fixed order, onto dotted outlines of their own shape on the stall. When the box
// has gone the grill on the stall is pressed and a repair opens on a pan: two nails out with the
// screwdriver, the broken handle fades away, the right handle ("Handles1") is dragged from a pop-up onto
// its outline, two nails in. Then the whole repair is mirrored and the other side is repaired the same
// way; the stall shows the repaired grill, a win effect and the play button to "TrayWashing".
//
// The three item lists are parallel: PopupBoxItems[i] (offered), DottedItems[i] (outline, same name) and
// Items[i] (placed on the stall). Entry 7 is the grill: Items[7] is the Grill pressed later.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteAsset.h"

namespace game {

class MarketSetting : public engine::Component {
 public:
  static constexpr int kItems = 12;
  static constexpr float kPickHintY = 1.93f;  // world y of the pick hint over the pop-up box

  /// One row of the picking order: which entry is next, where the pick hint goes when it becomes next and
  /// when a release sends the hint back to it, and whether the hint is tinted red (group 3).
  struct PickStep {
    int entry;
    float hintX;
    float repointX;
    bool red;
  };
  static const PickStep kPickingOrder[kItems];

  std::vector<engine::Ref<engine::SceneObject>> DottedItems;  // outlines on the stall, named as their items
  std::vector<engine::Ref<engine::SceneObject>>
      PopupBoxItems;                                    // offered items; only entry 0's collider is on
  std::vector<engine::Ref<engine::SceneObject>> Items;  // placed items, hidden until placed
  engine::Ref<engine::SceneObject> PopupBox;
  engine::Ref<engine::SceneObject> PanRepairMinigame;  // the repair layer, hidden at first
  engine::Ref<engine::SceneObject> PopUpMinigame;      // the repair panel, slid in and out and mirrored
  engine::Ref<engine::SceneObject> Pan;
  engine::Ref<engine::SceneObject> RemoveScrewDriver;
  engine::Ref<engine::SceneObject> AttachedScrewDriver;
  engine::Ref<engine::SceneObject>
      RemovedNail;  // children 0, 1: nails with colliders; child 2 placed on the flip
  engine::Ref<engine::SceneObject> AttachedNail;  // the same for the nails put in
  engine::Ref<engine::SceneObject> DamageHandle;  // the broken handle; its children fade out and in
  engine::Ref<engine::SceneObject> HandlePopup;   // children: the handles on offer, the right one "Handles1"
  engine::Ref<engine::SceneObject> DottedHandle;  // the outline the new handle goes on
  engine::Ref<engine::SceneObject> CorrectHandle;
  // Optional: side 1's fitted handle as seen after the flip, at the pan's other end; it stays in sight
  // while side 2 is repaired.
  engine::Ref<engine::SceneObject> FirstFixedHandle;
  engine::Ref<engine::SceneObject> Grill;  // Items[7]; box collider, and child 0 shown when repaired
  engine::Ref<engine::SceneObject> AfterClickIndication;   // destination hint, one clip per item
  engine::Ref<engine::SceneObject> BeforeClickIndication;  // pick and press hint, clip "IdleAnimation"
  engine::Ref<engine::SceneObject> PlayButton;
  engine::Ref<engine::SceneObject> Medal;  // optional: the medal that pops up with the play button
  int ItemCounterDrag = 0;          // placed items, with a step of one at each group reveal (see update)
  bool LefthandleDetector = false;  // false for the first side, true after the flip
  engine::SpriteRef RepairGrillSprite;
  int count = 0;  // items placed, 0 to 12
  engine::Ref<engine::ParticleEffect> winningParticle;

  // Scene start and every frame.
  void start() override;
  void update() override;

  // Presses bound in the scene content.
  void GrillClick();
  void NailRemovedClick();
  void NailAttachedclick();
  void PlayButtonFunction();

  // Called by the handle's drag handle when "Handles1" reaches its outline.
  void SettingCorrectHandle();

  // Delayed calls and tween completions.
  void Showindication();
  void NailRemovedClickNail2ColliderActivate();
  void NailAttachedclickNail2ColliderActivate();
  void RemoveHandle();
  void ScrewDriverRemoved();
  void AssignDragToHandlePopUp();
  void RepairSecondhandle();
  void RemoveRightHandStuff();
  void FlipMiniGame();
  void ChangeScene();

  /// Moves the pick hint to world (x, kPickHintY), optionally tints it red, shows it and plays its idle clip.
  void pointPickHint(float x, bool red);
  /// Moves the pick hint to a world point in white, shows it and plays its idle clip.
  void pointHint(engine::Vec3 world);
  /// Hides the destination hint, stops its animation player and clears its clip.
  void resetDestinationHint();
  /// Lights the outline where the offered item `entry` goes, together with the hand on the item: the
  /// child sees where it goes before lifting it, not only once it is dragged.
  void previewDestination(int entry);
  /// The destination hint's arrow stands above its ring; over the outlines of the row under the shelf it
  /// would point at the shelf's items instead, so there only the ring shows the place.
  void fitDestinationArrow(engine::Vec3 at);
  void showHandleHint(bool show);

  static void describe(engine::TypeBuilder<MarketSetting>& t);

 private:
  void ShowFixedTrayMiniGame();
  void revealGroup(int first);
  void sendBoxAway();
};

}  // namespace game
