#pragma once
// A ball of the garden: an item (beside its Interactable) that, once the drop has put it down on the
// lawn or the bench, bounces where it landed and rolls on in the direction it was thrown, turning as it
// goes, until it comes to rest. It never leaves the ground line it came down on: where no ground goes on
// at that height (the bench's end), or at the room's stops, it bounces back. A ball set into a placing
// area (a hand, the pool) stays there.
//
// The motion is the ball's own small integration (gravity, a bounce that keeps a share of the speed,
// rolling drag) rather than a body in the physics world: the drag engine moves items by hand, and a
// dynamic body would fight it at every pick-up.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/Interactable.h"

namespace game {

class GardenBall : public engine::Component {
 public:
  static constexpr float kGravity = 20;           // world units per second squared
  static constexpr float kLeastHop = 2.5f;        // upward speed of the first bounce of a ball set down
  static constexpr float kRestingHop = 0.9f;      // a bounce slower than this ends the bouncing
  static constexpr float kRestingRoll = 0.08f;    // a roll slower than this ends the rolling
  static constexpr float kMostThrow = 9;          // world units per second, the fastest a throw sends it
  static constexpr float kSettleSeconds = 0.1f;   // after the release, before the drop has begun
  static constexpr float kGroundReach = 0.12f;    // how far above or below a ground's box a ball rolls on it
  static constexpr float kMostBounciness = 0.9f;  // a bounce always loses some speed
  static constexpr float kLeastRollDrag =
      0.2f;  // per second: a roll always slows   // how far below it a ball looks for the ground it rolls on

  float radius = 0.4f;       // world units; sets how fast it turns as it rolls
  float bounciness = 0.55f;  // share of its speed a bounce keeps
  float rollDrag = 1.2f;     // per second, slows the roll
  engine::AudioClipRef bounceSound;
  // The picture that turns as it rolls, drawn about its own middle (a child of the ball, whose pivot is
  // at its foot); none: nothing turns.
  engine::Ref<engine::SceneObject> spin;
  bool moving = false;  // bouncing or rolling now
  int bounces = 0;      // bounces since it was last let go

  void start() override;
  void onDestroy() override;
  void update() override;

  static void describe(engine::TypeBuilder<GardenBall>& t);

 private:
  engine::Task afterRelease();
  engine::Task bounceAndRoll(engine::Vec2 throwVelocity, float dropHeight);
  /// Ground goes on under `at` (the height of the line the ball rolls on).
  [[nodiscard]] bool groundAt(engine::Vec2 at);

  engine::Ref<Interactable> item_;
  int downId_ = 0, endedId_ = 0;
  engine::Vec2 lastHeld_;
  engine::Vec2 heldVelocity_;
  float releaseY_ = 0;
  bool held_ = false;
};

}  // namespace game
