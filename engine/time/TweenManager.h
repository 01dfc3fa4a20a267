#pragma once
// Owns every running tween (see Tween.h for the builders and the rules they keep).
//
// The engine calls update() once per frame, after delayed calls and timed sequences. Tweens advance in
// creation order, so tweens that finish in the same frame run their completion callbacks in the order
// they were made.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/time/Easing.h"
#include "engine/time/Tween.h"

namespace engine {

class Context;
class Component;
class SceneObject;
class TweenManager;

// clang-format off
/// What a tween writes. Transform kinds are handled without getter/setter calls.
enum class TweenKind {
  Position, LocalPosition,
  PositionX, PositionY, LocalPositionX, LocalPositionY,
  Rotation, LocalRotation,
  Scale,
  Float, Vector, Colour,  // through a getter/setter pair
};
// clang-format on

/// Up to four channels: a float uses one, a Vec3 three, a Color four.
struct TweenValue {
  float v[4] = {0, 0, 0, 0};
};

/// One tween. Owned by the manager; callers only ever see it through a Tween (weak) handle.
struct TweenState {
  TweenManager* manager = nullptr;
  uint64_t id = 0;
  TweenKind kind = TweenKind::Float;
  int channels = 1;
  Ref<Object> target;                     // the tween dies when this is gone
  const Object* key = nullptr;            // the target, for per-object lookups (compared, never read)
  const SceneObject* onObject = nullptr;  // the scene object the target is, or is a component of
  Component* targetComponent = nullptr;   // the target when it is a component; read only while it lives
  std::function<TweenValue()> get;        // getter/setter kinds only
  std::function<void(const TweenValue&)> set;

  TweenValue start, end;
  TweenValue through;   // where the interpolation heads: `end`, or for a shortest-way rotation the
                        // angles of `end` moved by whole turns to lie within 180 degrees of `start`
  float duration = 0;   // seconds per loop
  float delayLeft = 0;  // seconds
  float elapsed = 0;    // seconds into the current loop
  Ease ease = kDefaultEase;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  int64_t loopsDone = 0;
  RotateMode rotateMode = RotateMode::Shortest;
  bool unscaled = false;
  bool paused = false;
  bool started = false;     // the start value has been taken
  bool startGiven = false;  // from(): the start value was set by the caller
  bool dead = false;        // finished or killed; removed at the end of the update
  uint64_t createdFrame = 0;

  std::function<void()> onComplete;
  Ref<Object> caller;                    // set by onComplete(caller, fn): the tween dies with it
  Component* callerComponent = nullptr;  // the same, for log lines; read only while it lives
  bool hasCaller = false;
};

class TweenManager {
 public:
  explicit TweenManager(Context& engine) : engine_(engine) {}
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  /// Advances every tween by this frame's time (scaled or unscaled, as each asks).
  void update(float scaledDt, float unscaledDt);

  /// Stops and removes every tween. With complete, finite tweens first jump to their end and run their
  /// completion callbacks (tweens those callbacks create survive).
  void killAll(bool complete = false);
  /// The same for the tweens of one target. A scene object also covers the tweens whose target is one of
  /// its components (its sprite's fades). Returns how many were stopped.
  int kill(const Object& target, bool complete = false);
  /// Holds or releases the tweens of one target (same matching as kill); their time does not run while
  /// they are held.
  void pause(const Object& target);
  void resume(const Object& target);
  /// True while a tween of the target (same matching as kill) is running or paused.
  [[nodiscard]] bool isTweening(const Object& target) const;
  /// Tweens that are neither finished nor killed (their targets may be gone since the last update).
  [[nodiscard]] size_t activeCount() const;

  /// Used by the builders: registers a tween of `kind` on `target` and returns its handle.
  Tween create(TweenKind kind, Object& target, const TweenValue& end, float duration,
               std::function<TweenValue()> get = {}, std::function<void(const TweenValue&)> set = {});

  // Used by Tween handles.
  /// Stops one tween; with complete, finite tweens jump to their end and run their callback first.
  void stop(const std::shared_ptr<TweenState>& s, bool complete);
  /// from(): the end becomes the start, and the target's current value the end.
  void reverseToFrom(TweenState& s);
  /// from(value): starts at `start`, applied at once.
  void startFrom(TweenState& s, const TweenValue& start);

 private:
  [[nodiscard]] bool matches(const TweenState& s, const Object& target) const;
  [[nodiscard]] bool targetGone(const TweenState& s) const;
  void advance(TweenState& s, float dt);
  void begin(TweenState& s);
  void finish(TweenState& s, bool runCallback);
  void applyAt(TweenState& s, float eased);
  [[nodiscard]] static bool usesAccessors(const TweenState& s);
  [[nodiscard]] TweenValue read(const TweenState& s) const;
  void write(TweenState& s, const TweenValue& v);
  void removeDead();

  Context& engine_;
  std::vector<std::shared_ptr<TweenState>> tweens_;
  uint64_t nextId_ = 1;
  int updating_ = 0;  // while above 0, dead tweens stay in the list until the update ends
};

}  // namespace engine
