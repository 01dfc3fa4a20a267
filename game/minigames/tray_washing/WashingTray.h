#pragma once
// The tray-washing scene: the dirty grill tray on the stall is pressed, a washing panel slides in with
// the tray, and three tools come one after the other: the soap bottle lays soap lines, the brush turns
// them into bubbles, the cloth wipes the bubbles off. Each tool counts only while it is moved inside the
// tray's area (WashingTrayDrag); the progress shows as the opacity of two layers over the tray. After the
// cloth the panel leaves, the stall's tray is clean, and the play button ends chain 3.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleEffect.h"

namespace game {

class WashingTray : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> GrillWashingMiniGame;  // the washing layer, hidden at first
  engine::Ref<engine::SceneObject> PopUpMiniGame;         // the washing panel, slid in and out
  engine::Ref<engine::SceneObject> Grill;                 // the tray in the panel, hidden at first
  engine::Ref<engine::SceneObject> DishWaterBottle;       // "DishWaterBottle"
  engine::Ref<engine::SceneObject> Brush;                 // "Brush"
  engine::Ref<engine::SceneObject> Cloth;                 // "Cloth"
  engine::Ref<engine::SceneObject> Dust;                  // the tray's dirt, hidden after brushing
  engine::Ref<engine::SceneObject> YouDidIt;              // the end panel; its first child grows in
  engine::Ref<engine::SceneObject> ItemsGrill;            // the stall's tray; child 0 is its dirt
  engine::Ref<engine::SceneObject> CircleIndication;      // the press hint round ItemsGrill
  engine::Ref<engine::SceneObject> SwapIndication;        // the rubbing hint while a tool is held
  engine::Ref<engine::SceneObject> PlayButton;
  engine::Ref<engine::SceneObject> SoapLineLayer;      // its opacity shows the soap
  engine::Ref<engine::SceneObject> Dustlayer;          // no operation reads it
  engine::Ref<engine::SceneObject> BubbleLayer;        // hidden at first; its opacity shows the bubbles
  engine::Ref<engine::ParticleEffect> BottleParticle;  // the soap stream while the bottle is held
  int TimerCounter = 0;                                // progress of the soap stage
  int TimerCounter2 = 0;                               // progress of the brush stage, then of the cloth stage
  int TimerCounter3 = 0;                               // no operation reads it

  // Scene start.
  void start() override;

  // Presses bound in the scene content.
  void GrillClick();
  void PlayButtonFunction();

  // Called by the tools' drag handles when a stage is done.
  void SoapApplied();
  void BrushApplied();
  void ClothApplied();

  // Delayed call.
  void ChangeScene();

  static void describe(engine::TypeBuilder<WashingTray>& t);

 private:
  void takeToolAway(engine::SceneObject& tool);
  void bringTool(engine::SceneObject& tool, float x);
  void showToolHand(engine::SceneObject& tool, bool show);
  void closePanel();
};

}  // namespace game
