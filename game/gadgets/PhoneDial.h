#pragma once
// The toy telephone's keys: each press plays the tone of the key under the finger and nods the key pad.
// After `digitsToCall` presses the telephone rings, its handset shaking on the cradle; lifting the handset
// while it rings answers the call, with a hello and the room's celebration. Unanswered, it stops after
// `ringsBeforeGivingUp` rings and waits for the next number.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class PhoneDial : public engine::Component {
 public:
  static constexpr float kRingGapSeconds = 1.0f;
  static constexpr float kDialToRingSeconds = 0.6f;
  static constexpr float kShakeDegrees = 6;

  std::vector<engine::AudioClipRef> keyTones;  // one per key, left to right and top to bottom
  int columns = 3;                             // keys in a row of the pad (the collider's box)
  int rows = 2;
  int digitsToCall = 3;
  int ringsBeforeGivingUp = 4;
  engine::AudioClipRef ringSound, helloSound;
  engine::Ref<engine::SceneObject> handset;      // an Interactable: lifting it answers
  engine::Ref<engine::SceneObject> celebration;  // shown when a call is answered
  int digitsDialled = 0;                         // since the last call
  bool ringing = false;
  int callsAnswered = 0;

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

  /// The key of the pad at a world point (row by row), or -1 off the pad.
  [[nodiscard]] int keyAt(engine::Vec2 world) const;

  static void describe(engine::TypeBuilder<PhoneDial>& t);

 private:
  void press(int key);
  void answer();
  void stopRinging();
  engine::Task ring();

  int targetId_ = 0;
  int liftId_ = 0;
};

}  // namespace game
