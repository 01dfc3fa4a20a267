/*
 * Builds tweens and steers them through weak handles. A builder packs its end value into a
 * four-channel TweenValue, and make finds the TweenManager of the target's engine, which creates
 * and keeps the state. The handle's methods then lock that state and either set a field, which the
 * manager reads when it next advances the tween, or hand the work to the manager, as from and kill
 * do. On an empty handle or a dead tween the setters do nothing and still return the handle, so a
 * chain needs no checks.
 */
#include "engine/time/Tween.h"

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/time/TweenManager.h"

namespace engine {
namespace {

// NaN fails the comparison too and becomes 0.
float nonNegative(float seconds) {
  return seconds > 0 ? seconds : 0;
}

TweenValue ofVec3(Vec3 p) {
  return {{p.x, p.y, p.z, 0}};
}
TweenValue ofColor(Color c) {
  return {{c.r, c.g, c.b, c.a}};
}

/// The engine that owns `target` (a test may run more than one engine at a time).
Context* engineOf(Object& target) {
  if (auto* so = dynamic_cast<SceneObject*>(&target)) return &so->world().context();
  if (auto* c = dynamic_cast<Component*>(&target)) return &c->context();
  // Other kinds of object carry no context here, so the current one serves, which may be null.
  return Context::currentOrNull();
}

Tween make(TweenKind kind, Object* target, const TweenValue& end, float duration,
           std::function<TweenValue()> get = {}, std::function<void(const TweenValue&)> set = {}) {
  // Builders pass on what Ref::get returned, so a null target arrives here and ends as an empty
  // handle.
  if (!target || !target->alive()) return {};
  Context* e = engineOf(*target);
  TweenManager* tweens = e ? e->findSystem<TweenManager>() : nullptr;
  if (!tweens) return {};
  return tweens->create(kind, *target, end, duration, std::move(get), std::move(set));
}

}  // namespace

// A dead state can stay in the manager's list until the sweep, so a successful lock is not enough
// and the flag is checked as well. Use the result at once and do not store it.
TweenState* Tween::live() const {
  auto s = state_.lock();
  // The manager holds the state until its next sweep, so the raw pointer outlives this call.
  return s && !s->dead ? s.get() : nullptr;
}

// On a running tween the elapsed seconds stay and the share is worked out anew: 0.5 s into a 1 s
// tween, duration(2) takes t from 0.5 back to 0.25.
Tween& Tween::duration(float seconds) {
  if (auto* s = live()) s->duration = nonNegative(seconds);
  return *this;
}

Tween& Tween::ease(Ease curve) {
  if (auto* s = live()) s->ease = curve;
  return *this;
}

Tween& Tween::delay(float seconds) {
  // Ignored once started: the manager counts delayLeft down before anything else, so a late delay
  // would halt a moving tween.
  if (auto* s = live(); s && !s->started) s->delayLeft = nonNegative(seconds);
  return *this;
}

// Any negative count means endless, and 0 is raised to 1. The type is written on every call, so a
// later loops(3) turns Yoyo back to Restart.
Tween& Tween::loops(int count, LoopType type) {
  if (auto* s = live()) {
    s->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
    s->loopType = type;
  }
  return *this;
}

Tween& Tween::unscaled(bool on) {
  if (auto* s = live()) s->unscaled = on;
  return *this;
}

Tween& Tween::rotateMode(RotateMode mode) {
  // The way round is settled when the tween starts.
  if (auto* s = live(); s && !s->started) s->rotateMode = mode;
  return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
  if (auto* s = live()) s->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::onComplete(Component* caller, std::function<void()> fn) {
  if (auto* s = live()) {
    s->onComplete = std::move(fn);
    s->caller = Ref<Object>(caller);
    s->callerComponent = caller;
    // Tells "no caller named" from "caller gone", since the Ref yields null in both cases; only
    // the second ends the tween.
    s->hasCaller = caller != nullptr;
  }
  return *this;
}

// With x at 2, moveX(target, 5, 1).from() puts the target at 5 at once and moves it back to 2.
Tween& Tween::from() {
  if (auto* s = live()) s->manager->reverseToFrom(*s);
  return *this;
}

Tween& Tween::from(float value) {
  if (auto* s = live()) {
    // The channel count decides the fit: one-axis and float tweens have 1. Scale has 3 and takes
    // the float for all axes; positions and rotations are refused.
    if (s->channels == 1)
      s->manager->startFrom(*s, {{value, 0, 0, 0}});
    else if (s->kind == TweenKind::Scale)
      s->manager->startFrom(*s, {{value, value, value, 0}});
    else
      log("tween: a float start value does not fit this tween; it starts from where it is");
  }
  return *this;
}

Tween& Tween::from(Vec3 value) {
  if (auto* s = live()) {
    if (s->channels == 3)
      s->manager->startFrom(*s, ofVec3(value));
    else
      log("tween: a Vec3 start value does not fit this tween; it starts from where it is");
  }
  return *this;
}

Tween& Tween::from(Color value) {
  if (auto* s = live()) {
    if (s->channels == 4)
      s->manager->startFrom(*s, ofColor(value));
    else
      log("tween: a colour start value does not fit this tween; it starts from where it is");
  }
  return *this;
}

void Tween::pause() {
  if (auto* s = live()) s->paused = true;
}

void Tween::resume() {
  if (auto* s = live()) s->paused = false;
}

void Tween::kill(bool complete) {
  auto s = state_.lock();  // held: completing may run a callback that kills everything
  if (s && !s->dead) s->manager->stop(s, complete);
}

bool Tween::isActive() const {
  auto* s = live();
  // Asks the target and caller directly, because the manager marks such a tween dead only at a
  // later update.
  return s && s->target.get() && !(s->hasCaller && !s->caller.get());
}

bool Tween::isPlaying() const {
  return isActive() && !live()->paused;
}

// Reads the state even when dead, so a finished tween reports its loops until the state is
// released, and 0 from then on.
int Tween::completedLoops() const {
  auto s = state_.lock();
  return s ? static_cast<int>(s->loopsDone) : 0;
}

uint64_t Tween::id() const {
  auto s = state_.lock();
  return s ? s->id : 0;
}

namespace tween {

Tween move(SceneObject& target, Vec3 to, float duration) {
  return make(TweenKind::Position, &target, ofVec3(to), duration);
}
Tween moveLocal(SceneObject& target, Vec3 to, float duration) {
  return make(TweenKind::LocalPosition, &target, ofVec3(to), duration);
}
Tween moveX(SceneObject& target, float to, float duration) {
  return make(TweenKind::PositionX, &target, {{to, 0, 0, 0}}, duration);
}
// The end value goes in channel 0 for Y as well; the kind selects the axis.
Tween moveY(SceneObject& target, float to, float duration) {
  return make(TweenKind::PositionY, &target, {{to, 0, 0, 0}}, duration);
}
Tween moveLocalX(SceneObject& target, float to, float duration) {
  return make(TweenKind::LocalPositionX, &target, {{to, 0, 0, 0}}, duration);
}
Tween moveLocalY(SceneObject& target, float to, float duration) {
  return make(TweenKind::LocalPositionY, &target, {{to, 0, 0, 0}}, duration);
}

Tween rotate(SceneObject& target, Vec3 to, float duration, RotateMode mode) {
  // The mode is set before the tween can start, as it must be; on an empty handle the call does
  // nothing.
  return make(TweenKind::Rotation, &target, ofVec3(to), duration).rotateMode(mode);
}
Tween rotateLocal(SceneObject& target, Vec3 to, float duration, RotateMode mode) {
  return make(TweenKind::LocalRotation, &target, ofVec3(to), duration).rotateMode(mode);
}

Tween scale(SceneObject& target, Vec3 to, float duration) {
  return make(TweenKind::Scale, &target, ofVec3(to), duration);
}
Tween scale(SceneObject& target, float to, float duration) {
  return make(TweenKind::Scale, &target, {{to, to, to, 0}}, duration);
}

Tween to(Ref<Object> owner, std::function<float()> getter, std::function<void(float)> setter, float end,
         float duration) {
  // Calling an empty std::function throws, so this is refused before a tween exists.
  if (!getter || !setter) return {};
  // The lambdas adapt the typed accessors to TweenValue, so the manager handles every accessor
  // kind alike; a float travels in channel 0.
  return make(
      TweenKind::Float, owner.get(), {{end, 0, 0, 0}}, duration,
      [g = std::move(getter)] {
        return TweenValue{{g(), 0, 0, 0}};
      },
      [s = std::move(setter)](const TweenValue& v) { s(v.v[0]); });
}

Tween to(Ref<Object> owner, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
         float duration) {
  if (!getter || !setter) return {};
  return make(
      TweenKind::Vector, owner.get(), ofVec3(end), duration, [g = std::move(getter)] { return ofVec3(g()); },
      [s = std::move(setter)](const TweenValue& v) {
        s({v.v[0], v.v[1], v.v[2]});
      });
}

Tween to(Ref<Object> owner, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
         float duration) {
  if (!getter || !setter) return {};
  return make(
      TweenKind::Colour, owner.get(), ofColor(end), duration,
      [g = std::move(getter)] { return ofColor(g()); },
      [s = std::move(setter)](const TweenValue& v) {
        // All four channels are interpolated, alpha included, so the getter should return the full
        // colour.
        s({v.v[0], v.v[1], v.v[2], v.v[3]});
      });
}

}  // namespace tween
}  // namespace engine
