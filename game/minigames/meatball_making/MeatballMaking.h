#pragma once
// The meatball-making scene: press and hold the bowl to roll a meatball, let go while it is the right
// size, drag it onto the tray; four times, then the bowl leaves, the tray comes to the middle and the
// play button ends chain 1.
//
// The controller reads the raw primary pointer every frame rather than a collider, because the press area
// is the picture of BowlCopy2, which lies under the meatball's own collider.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/shell/HintFor.h"

namespace game {

class MeatballMaking : public engine::Component, public HintFor::Gesture {
 public:
  // The right-size window is open strictly between these sizes; growth stops above kMaxScale.
  static constexpr float kWindowMin = 0.9f, kWindowMax = 1.1f, kMaxScale = 1.4f;
  static constexpr float kGrowPerSecond = 0.5f, kShrinkPerSecond = 1.0f;
  static constexpr int kMeatballs = 4;

  engine::Ref<engine::SceneObject> WhiteCircle;  // ring round the growing meatball; its colour shows the size
  engine::Ref<engine::SceneObject> meatball;     // "Meetball", at (0, 0.49) in the bowl
  engine::Ref<engine::SceneObject> Bowl;         // carries the clip "BowlShakeAnim"
  engine::Ref<engine::SceneObject> BowlCopy2;    // its picture's bounds are the press area
  engine::Ref<engine::SceneObject> Tray;
  engine::Ref<engine::SceneObject> PlayButton;
  engine::Ref<engine::SceneObject> CircleIndication;  // press hint, with an animation player
  engine::Ref<engine::SceneObject> YouDidIt;          // end badge; child 0 grows in
  engine::Ref<engine::SceneObject> ArrowIndication;   // hint towards the tray
  bool scaling = false;                               // the finger is down on the bowl and the meatball grows
  bool decisionDone = false;                          // presses are accepted
  std::vector<engine::Ref<engine::SceneObject>> TrayMeatballs;  // the four on the tray, in filling order
  float scaleValue = 0;                                         // the meatball's local scale in x and y
  int MeatballCounter = 0;                                      // meatball being made, 1 to 4; 5 when done

  // Scene start and every frame.
  void start() override;
  /// The first step, once the rate prompt (if the start opened it) is closed.
  void beginMaking();
  void update() override;

  // Called by the meatball's drag handle when the meatball reaches the tray area.
  void PlacingMeatballInTray();
  // Bound to the play button.
  void PlayButtonFunction();
  // Named operation: the hand-over after the play button's short pause.
  void ChangeScene();

  /// Shows the press hint and (re)starts its animation if it is not already running.
  void showCircleIndication();
  void hideCircleIndication();

  /// A finger kept on the bowl's picture rolls the meatball: a hold, while presses are accepted.
  [[nodiscard]] const char* gestureOn(const engine::SceneObject& target) const override;

  static void describe(engine::TypeBuilder<MeatballMaking>& t);

 private:
  void onPointerReleased();
  void grow(float dt);
  void fail();
  void setCircleColor(engine::Color c);
  engine::Task resetSequence();
  void startEndSequence();
};

}  // namespace game
