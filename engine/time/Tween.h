#pragma once
// Tweens: a value of a target moves from where it is to an end value over a duration.
//
//   engine::tween::moveLocal(handle, {3.72f, -2.63f, 0}, 0.8f)
//       .ease(engine::Ease::Linear)
//       .onComplete(this, [this] { startCutting(); });
//   engine::tween::rotate(wheel, {0, 0, 720}, 1).ease(engine::Ease::Linear)
//       .rotateMode(engine::RotateMode::Beyond360).loops(-1);
//   engine::tween::to(sprite, [s = sprite] { return s->alpha(); }, [s = sprite](float a) { s->setAlpha(a); },
//                     0.0f, 0.5f);
//
// Rules that callers may rely on:
// - The tween manager owns every tween; a Tween is only a weak handle. It never dangles: once its tween
//   has finished or was killed, the handle reads as inactive and every call on it does nothing.
// - A tween is keyed by its target (the object it moves, or the owner of a getter/setter pair). When the
//   target is gone, the tween dies silently: no more writes, no completion callback. A tween whose
//   completion was given a caller (onComplete(caller, fn)) dies the same way when the caller is gone.
// - The start value is read when the tween starts, that is after its delay. Time counts from the frame
//   after the one that created the tween, as for delayed calls; so a tween made in a completion callback
//   starts next frame, and a 0.5 s tween finishes in the same frame as a 0.5 s delayed call made with it.
// - Scaled time by default: a time scale of 0 freezes the tween. unscaled() runs it in real time (menus
//   that must move while the game is paused).
// - Default easing is a quadratic ease-out (kDefaultEase); one loop; no delay.
// - Completion callbacks run at the callback boundary (Engine::guard): an error in one ends only that
//   callback, with a log line, and the other tweens go on.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/time/Easing.h"

namespace engine {

class Component;
class SceneObject;
struct TweenState;

enum class LoopType {
  Restart,  // each loop starts again from the start value
  Yoyo,     // every second loop runs backwards, from the end value to the start value
};

enum class RotateMode {
  Shortest,   // each angle takes the shorter way round (at most 180 degrees)
  Beyond360,  // from the current angle (read in 0..360) straight to the end value: 0 -> 720 is two turns
};

/// A weak handle to one tween, and its builder: each setter returns the handle so settings chain.
/// Settings given after the tween has started still apply, except from(), which only works before.
class Tween {
 public:
  Tween() = default;

  // Settings.
  Tween& duration(float seconds);
  Tween& ease(Ease curve);
  /// Seconds to wait before starting (in the tween's own time: scaled, or unscaled with unscaled()).
  Tween& delay(float seconds);
  /// `count` whole loops, each one duration long; -1 loops without end (the tween never completes).
  /// With Yoyo each direction is one loop: loops(2, Yoyo) goes there and back.
  Tween& loops(int count, LoopType type = LoopType::Restart);
  /// Runs in unscaled (real) time, so it moves while the time scale is 0.
  Tween& unscaled(bool on = true);
  /// Rotations only; Shortest by default.
  Tween& rotateMode(RotateMode mode);
  /// Called once, after the last loop. It runs at the callback boundary.
  Tween& onComplete(std::function<void()> fn);
  /// The same, naming the component whose code the callback is: log lines name it, and the tween dies
  /// silently (without its callback) when that component is gone.
  Tween& onComplete(Component* caller, std::function<void()> fn);
  /// Makes this a "from" tween: the value given as the end becomes the start and is applied at once, and
  /// the tween goes to the value the target had when from() was called.
  Tween& from();
  /// Starts from `value` (applied at once) instead of the target's current value. The value must be of the
  /// tween's kind: a float for one axis or a getter/setter pair of floats (a uniform float also serves a
  /// scale), a Vec3 for positions, rotations and scales, a Color for colours. Another kind is logged and
  /// ignored.
  Tween& from(float value);
  Tween& from(Vec3 value);
  Tween& from(Color value);

  // Control.
  void pause();
  void resume();
  /// Stops the tween at once. With complete, it first jumps to its final value and runs its completion
  /// callback (not for endless loops, which never complete: they are only stopped).
  void kill(bool complete = false);

  /// Not finished, not killed, and its target is still there.
  [[nodiscard]] bool isActive() const;
  /// Active and not paused.
  [[nodiscard]] bool isPlaying() const;
  /// Loops finished so far.
  [[nodiscard]] int completedLoops() const;
  /// 0 for an empty handle; unique per engine run otherwise.
  [[nodiscard]] uint64_t id() const;

  explicit Tween(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}

 private:
  [[nodiscard]] TweenState* live() const;
  std::weak_ptr<TweenState> state_;
};

/// The builders. Each creates a tween in the target's engine and returns its handle; a gone target (or an
/// empty getter or setter) gives an empty handle and no tween. Positions in world units, angles in Euler
/// degrees, durations in seconds.
namespace tween {

Tween move(SceneObject& target, Vec3 to, float duration);
Tween moveLocal(SceneObject& target, Vec3 to, float duration);
/// One axis; the other axes stay free (another tween may move them at the same time).
Tween moveX(SceneObject& target, float to, float duration);
Tween moveY(SceneObject& target, float to, float duration);
Tween moveLocalX(SceneObject& target, float to, float duration);
Tween moveLocalY(SceneObject& target, float to, float duration);

/// World and local Euler angles; the shortest way unless rotateMode(RotateMode::Beyond360) is set.
Tween rotate(SceneObject& target, Vec3 to, float duration, RotateMode mode = RotateMode::Shortest);
Tween rotateLocal(SceneObject& target, Vec3 to, float duration, RotateMode mode = RotateMode::Shortest);

/// Local scale; a float scales all three axes alike.
Tween scale(SceneObject& target, Vec3 to, float duration);
Tween scale(SceneObject& target, float to, float duration);

/// Any value through a getter and a setter; the tween is keyed by and dies with `owner` (a component
/// such as a sprite renderer, or a scene object). Colour and fill tweens of the render and ui modules are
/// thin wrappers over these.
Tween to(Ref<Object> owner, std::function<float()> getter, std::function<void(float)> setter, float end,
         float duration);
Tween to(Ref<Object> owner, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
         float duration);
Tween to(Ref<Object> owner, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
         float duration);

}  // namespace tween

}  // namespace engine
