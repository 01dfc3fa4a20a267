#pragma once
// A balloon on a string, driven by the touch controller: a press grabs it with a squeak, it follows the
// finger as far as its string reaches from the knot, and let go it floats back to where it was tied and
// bobs there. The string itself is a LineDraw from the knot to the balloon's tail.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class ToyBalloon : public engine::Component {
 public:
  static constexpr float kFloatHomeSeconds = 1.2f;
  static constexpr float kBobSeconds = 1.1f;
  static constexpr float kBobHeight = 0.12f;
  static constexpr float kMaxTilt = 14;  // degrees the balloon leans while carried sideways

  engine::Ref<engine::SceneObject> knot;  // where the string is tied
  float stringLength = 4;                 // world units from the knot the balloon may be carried
  engine::AudioClipRef pressSound, letGoSound;
  bool held = false;  // read by playthrough scripts

  void start() override;
  void onEnable() override;
  void onDisable() override;

  static void describe(engine::TypeBuilder<ToyBalloon>& t);

 private:
  void grab();
  void follow();
  void letGo();
  void bob();

  engine::Vec3 rest_{};
  int targetId_ = 0;
};

}  // namespace game
