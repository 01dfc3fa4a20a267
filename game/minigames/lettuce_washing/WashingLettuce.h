#pragma once
// The lettuce-washing scene: a bowl of lettuce slides in under the tap, the tap fills it, the player
// shakes the bowl until the water is dirty, taps the bowl to pour the water away, and then sorts the
// five leaves one by one, fresh ones onto the tray and bad ones into the dustbin. The controller hands a
// WashingDrag to the bowl and to each leaf only when that item's turn comes; the two GameManager flags
// TrayController and DustbinController say which drop area takes the current leaf.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteAsset.h"

namespace game {

class WashingLettuce : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> Bowl;  // "Bowl": collider, animation player with the bowl clips
  engine::Ref<engine::SceneObject> Tap;   // box collider takes the tap; child 0 is its handle
  engine::Ref<engine::SceneObject> Indication;
  engine::Ref<engine::SceneObject> WaterInBowlLayer;  // inactive at first; child 0 is the clean-water shine
  engine::Ref<engine::SceneObject> BowlDragIndication;
  engine::Ref<engine::SceneObject> WaterDraIndication;
  engine::Ref<engine::SceneObject> Stain;      // its opacity grows while the bowl is shaken
  engine::Ref<engine::SceneObject> SinkWater;  // scene dressing; the logic leaves it alone
  engine::Ref<engine::SceneObject> Tray;       // children 0, 1, 2: the placed fresh leaves, hidden at first
  engine::Ref<engine::SceneObject> Dustbin;    // child 0 is its front part
  engine::Ref<engine::SceneObject> PlayButton;
  engine::Ref<engine::SceneObject> Medal;  // optional: the medal that pops up with the play button
  engine::Ref<engine::SceneObject> ArrowIndication;
  int BowlCounter = 0;  // washing progress, 0 to 10
  engine::Ref<engine::ParticleEffect> waterparticle;
  engine::Ref<engine::ParticleEffect> WinningParticle1;
  engine::SpriteRef StainWaterLayer;                          // dirty-water picture for the water layer
  bool BowlClick = false;                                     // the bowl may be tapped to pour the water away
  std::vector<engine::Ref<engine::SceneObject>> LettuceLeaf;  // the five leaves in playing order

  static constexpr int kWashedCount = 10;

  // Scene start.
  void start() override;

  // Taps bound in the scene.
  void TapClick();
  void BowlClickForWaterRemoved();
  void PlaybuttonFunction();

  // Steps called by the drag handles.
  void LettuceRemovedFromBowl();
  void RemoveDustbinAndTray();

  // Delayed calls.
  void WaterLayerActivation();
  void LettuceDrag();
  void ChangeScene();

  /// Shows a hint object and plays its animation from the start (its selected or default clip).
  static void showHint(engine::SceneObject& hint);
  /// Stops a hint's animation and hides it.
  static void hideHint(engine::SceneObject& hint);
  /// The hint for the leaf whose turn it is: the hand lifts it and carries it to the tray (a fresh leaf,
  /// while the tray takes one) or to the dustbin, and the arrow marks that place before the leaf is lifted.
  void showLeafHint();
  /// The arrow over the tray (`fresh`) or the dustbin.
  void pointArrow(bool fresh);
  /// Gives `leaf` a fresh drag handle; it keeps the leaf's position at this moment.
  void addHandle(engine::SceneObject& leaf);
  /// Takes `leaf` out of play: its drag handle and its collider go.
  void removeHandleAndCollider(engine::SceneObject& leaf);

  static void describe(engine::TypeBuilder<WashingLettuce>& t);

 private:
  engine::Task pourSoundAfterTilt();
};

}  // namespace game
