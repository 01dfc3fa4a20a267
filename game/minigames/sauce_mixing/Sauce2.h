#pragma once
// The sauce-mixing scene, last of chain 2: five cream bowls are poured one after the other into the
// mixing bowl, the beater mixes them, and the spoon carries the sauce into the bottle in four scoops;
// then the bottle is capped and the play button returns to the selection screen with chain 3 open.
//
// Only the thing that may be dragged next carries a Sauce2drag: Sauce2 adds it when that thing's turn
// comes and removes it, with the thing's box collider, when it has done its job. The spoon gets a fresh
// handle after each pour from the closing event of its pouring clip (AnimationEventsScript), so the scene
// gives the spoon one box collider per scoop.
#include <functional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class Sauce2 : public engine::Component {
 public:
  static constexpr int kCreams = 5;
  static constexpr int kScoops = 4;

  std::vector<engine::Ref<engine::SceneObject>> SideBowls;       // 0 white, 1 brown, 2 pink, 3 blue, 4 yellow
  std::vector<engine::Ref<engine::SceneObject>> MaterialInBowl;  // the poured creams in the mixing bowl
  engine::Ref<engine::SceneObject> PopUp;          // the hint popup; child i is the hint for bowl i
  engine::Ref<engine::SceneObject> Beater;         // "Beeter"
  engine::Ref<engine::SceneObject> Bowl;           // the mixing bowl; its animation runs while beating
  engine::Ref<engine::SceneObject> MixtureInBowl;  // the mixed sauce
  engine::Ref<engine::SceneObject> SauceBottle;
  engine::Ref<engine::SceneObject> Spoon;  // "Spoon"; child 0 is the scoop on it
  engine::Ref<engine::SceneObject> PlayButton;
  engine::Ref<engine::SceneObject> SauceCap;
  engine::Ref<engine::SceneObject> CircleIndication;  // circling hint on the beater
  engine::Ref<engine::SceneObject> ArrowIndication;   // clips "ArrowPointingMaterial", "ArrowPointingBottle"
  engine::Ref<engine::SceneObject> YouDidit;          // end banner; child 0 grows in
  engine::Ref<engine::SceneObject> BowlIndication;    // marks the mixing bowl while a cream bowl is carried
  int TimerCounter = 0;                               // beating progress, 0 to 10
  engine::AudioClipRef uhOhSound;       // a bowl pressed out of its turn answers with a wiggle and this
  engine::AudioClipRef glideBackSound;  // a cream bowl let go beside the mixing bowl slides home to this

  // Scene start, and every frame: a press on a bowl whose turn has not come.
  void start() override;
  /// The first step, once the rate prompt (if the start opened it) is closed.
  void beginMixing();
  void update() override;

  // The pour sequences of bowls 0 to 4, called by a bowl's handle when it reaches the mixing bowl.
  void WhiteCream();
  void BrownCream();
  void PinkCream();
  void BlueCream();
  void YellowCream();
  void pourCream(int bowl);
  /// The steps of a pour, in order.
  enum class PourStep { TiltPlace, Tilt, CreamOut, CreamIn, TiltBack, Rest, NextTurn };
  void pourStep(int bowl, PourStep step);

  /// Clears the table after the beating and brings in the spoon and the bottle.
  void MixingTwoPasts();
  /// After the fourth scoop: the finale starts a little later.
  void PackingBottle();
  void SpoonRemoved();
  void PlayButtonFunction();
  void ChangeScene();

  /// Shows the popup growing in with the hint for bowl `i`; `then` runs when it has grown.
  void popUpHint(int i, std::function<void()> then = nullptr);
  /// Shows or hides a hint together with its animation player.
  static void setHint(engine::SceneObject& hint, bool on);
  /// Selects the arrow's clip and plays it.
  void pointArrow(const char* clip);
  void setBowlAnimation(bool on);
  /// Shows or hides the circling hint on the spoon where it rests, while it can still be lifted.
  void showSpoonHint(bool on);
  /// Gives `thing` a fresh drag handle; it keeps the thing's position at this moment.
  void addHandle(engine::SceneObject& thing);
  /// Takes `thing` out of play: its drag handle and one box collider go (either may be gone already).
  void removeHandle(engine::SceneObject& thing);
  [[nodiscard]] engine::SceneObject& sideBowl(int i) const;

  static void describe(engine::TypeBuilder<Sauce2>& t);

 private:
  /// The bowl shakes its head: a quick wiggle about its place.
  void wiggle(engine::SceneObject& bowl);
  engine::Vec3 spoonRest_{};                                // where the spoon hangs when it is not held
  std::vector<engine::Ref<engine::SceneObject>> wiggling_;  // bowls in the middle of a wiggle
};

}  // namespace game
