#pragma once
// The hand of a hint acts out the move its step takes, so a child can copy it: for a drag it goes down on
// the thing and carries it along the way to the place it belongs (the place whose ZoneGlow lists the thing,
// or the one named in `toward`), for a stir it goes down and circles, for a tap it taps twice. It sits on
// the hint object beside its HintFor, which says what the hint is on now and which gesture that takes, and
// moves the hint's `hand` child; each showing of the hint starts the move from its beginning. A carried
// thing's faint copy travels under the finger, so the hand is seen taking it along.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class HintFor;

class GestureHand : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> hand;  // the pointing hand's object, a child of the hint
  /// Optional, one per target of the HintFor: where a drag of that target goes (none: the zone that lists
  /// it).
  std::vector<engine::Ref<engine::SceneObject>> toward;
  /// Targets whose drag is a stir about the hint's spot (a spoon, a beater), not a carry to a place.
  std::vector<engine::Ref<engine::SceneObject>> stirred;
  /// The middle of a stir's circle, from the hint's spot (world units); the hand goes round it through the
  /// spot.
  engine::Vec2 stirCentre{0, 0.8f};
  float ghostAlpha = 0.55f;  // a drag carries a faint copy of the thing under the finger (0: none)

  /// Where the hand's fingertip is at `t` seconds into one showing of `gesture` ("drag", "stir", "press"),
  /// from `from` to `to` (world), and whether it is down and how opaque it is.
  struct Pose {
    engine::Vec2 at;
    bool down = false;
    float alpha = 0;
  };
  [[nodiscard]] static Pose poseAt(const std::string& gesture, float t, engine::Vec2 from, engine::Vec2 to,
                                   engine::Vec2 stirCentre);
  /// One showing of `gesture`, seconds; the hand then starts again.
  [[nodiscard]] static float cycleSeconds(const std::string& gesture);

  void start() override;
  void update() override;
  void onEnable() override;

  /// The gesture acted out now ("drag", "stir", "press", "hold" or empty while nothing is shown).
  [[nodiscard]] const std::string& gesture() const { return gesture_; }

  static void describe(engine::TypeBuilder<GestureHand>& t);

 private:
  [[nodiscard]] std::string gestureFor(const engine::SceneObject& target) const;
  [[nodiscard]] bool destinationOf(const engine::SceneObject& target, engine::Vec2& to) const;
  void showGhost(const Pose* pose);
  HintFor* hint_ = nullptr;
  const engine::SceneObject* target_ = nullptr;
  std::string gesture_;
  std::string asked_;  // what the target took when the move started (gesture_ may fall back to "hold")
  engine::Vec2 to_;
  float t_ = 0;
  bool wasSeen_ = false;
  engine::Vec3 handRest_, handScale_{1, 1, 1};
  engine::Ref<engine::SceneObject> ghost_;
  engine::Vec2 ghostOffset_;  // from the finger to the copy's pivot, as the thing lies under the hint
};

}  // namespace game
