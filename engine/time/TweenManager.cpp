#include "engine/time/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/SceneObject.h"

// Notes on the design.
// - Tweens live in one vector in creation order and are never erased while an update or a kill runs
//   (callbacks may create or kill tweens at any moment); dead ones are swept out afterwards.
// - Transform kinds read and write the transform directly; only getter/setter kinds pay for
//   std::function calls, and those calls run at the callback boundary because they are game code.
// - Time within a loop is measured against the duration with a small tolerance, as delayed calls are, so
//   that 60 frames of 1/60 s finish a 1 s tween in the 60th frame despite float rounding.

namespace engine {
namespace {

constexpr float kTimeEpsilon = 1e-5f;

bool isRotation(TweenKind k) {
  return k == TweenKind::Rotation || k == TweenKind::LocalRotation;
}

float normalizedAngle(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  return a;
}

Vec3 asVec3(const TweenValue& v) {
  return {v.v[0], v.v[1], v.v[2]};
}
TweenValue ofVec3(Vec3 p) {
  return {{p.x, p.y, p.z, 0}};
}
TweenValue ofFloat(float f) {
  return {{f, 0, 0, 0}};
}

int channelsOf(TweenKind k) {
  switch (k) {
    case TweenKind::PositionX:
    case TweenKind::PositionY:
    case TweenKind::LocalPositionX:
    case TweenKind::LocalPositionY:
    case TweenKind::Float:
      return 1;
    case TweenKind::Colour:
      return 4;
    default:
      return 3;
  }
}

}  // namespace

TweenManager::~TweenManager() = default;

Tween TweenManager::create(TweenKind kind, Object& target, const TweenValue& end, float duration,
                           std::function<TweenValue()> get, std::function<void(const TweenValue&)> set) {
  auto s = std::make_shared<TweenState>();
  s->manager = this;
  s->id = nextId_++;
  s->kind = kind;
  s->channels = channelsOf(kind);
  s->target = Ref<Object>(&target);
  s->key = &target;
  if (auto* so = dynamic_cast<SceneObject*>(&target)) {
    s->onObject = so;
  } else if (auto* c = dynamic_cast<Component*>(&target)) {
    s->targetComponent = c;
    s->onObject = &c->object();
  }
  s->get = std::move(get);
  s->set = std::move(set);
  s->end = end;
  s->through = end;
  s->duration = duration > 0 ? duration : 0;  // NaN and negative durations finish at once
  s->createdFrame = engine_.clock().frameCount();
  tweens_.push_back(s);
  return Tween(s);
}

bool TweenManager::targetGone(const TweenState& s) const {
  return !s.target.get() || (s.hasCaller && !s.caller.get());
}

bool TweenManager::matches(const TweenState& s, const Object& target) const {
  return !s.dead && !targetGone(s) && (s.key == &target || s.onObject == &target);
}

bool TweenManager::usesAccessors(const TweenState& s) {
  return s.kind == TweenKind::Float || s.kind == TweenKind::Vector || s.kind == TweenKind::Colour;
}

TweenValue TweenManager::read(const TweenState& s) const {
  if (usesAccessors(s)) return s.get();                   // the caller guards getter kinds
  auto* obj = static_cast<SceneObject*>(s.target.get());  // transform kinds are made on scene objects only
  const Transform& t = obj->transform();
  switch (s.kind) {
    case TweenKind::Position:
      return ofVec3(t.position());
    case TweenKind::LocalPosition:
      return ofVec3(t.localPosition());
    case TweenKind::PositionX:
      return ofFloat(t.position().x);
    case TweenKind::PositionY:
      return ofFloat(t.position().y);
    case TweenKind::LocalPositionX:
      return ofFloat(t.localPosition().x);
    case TweenKind::LocalPositionY:
      return ofFloat(t.localPosition().y);
    case TweenKind::Rotation:
      return ofVec3(t.eulerAngles());
    case TweenKind::LocalRotation:
      return ofVec3(t.localEulerAngles());
    case TweenKind::Scale:
      return ofVec3(t.localScale());
    default:
      return {};
  }
}

void TweenManager::write(TweenState& s, const TweenValue& v) {
  Object* target = s.target.get();
  if (!target) return;
  if (usesAccessors(s)) {
    if (!engine_.guard(s.targetComponent, "tween", [&] { s.set(v); })) s.dead = true;
    return;
  }
  Transform& t = static_cast<SceneObject*>(target)->transform();
  switch (s.kind) {
    case TweenKind::Position:
      t.setPosition(asVec3(v));
      return;
    case TweenKind::LocalPosition:
      t.setLocalPosition(asVec3(v));
      return;
    case TweenKind::PositionX:
    case TweenKind::PositionY: {
      // Only this axis: a tween of the other axis may be running at the same time.
      Vec3 p = t.position();
      (s.kind == TweenKind::PositionX ? p.x : p.y) = v.v[0];
      t.setPosition(p);
      return;
    }
    case TweenKind::LocalPositionX:
    case TweenKind::LocalPositionY: {
      Vec3 p = t.localPosition();
      (s.kind == TweenKind::LocalPositionX ? p.x : p.y) = v.v[0];
      t.setLocalPosition(p);
      return;
    }
    case TweenKind::Rotation:
      t.setEulerAngles(asVec3(v));
      return;
    case TweenKind::LocalRotation:
      t.setLocalEulerAngles(asVec3(v));
      return;
    case TweenKind::Scale:
      t.setLocalScale(asVec3(v));
      return;
    default:
      return;
  }
}

void TweenManager::begin(TweenState& s) {
  s.started = true;
  if (!s.startGiven) {
    if (usesAccessors(s)) {
      if (!engine_.guard(s.targetComponent, "tween", [&] { s.start = s.get(); })) {
        s.dead = true;
        return;
      }
    } else {
      s.start = read(s);
    }
    // A turn beyond 360 degrees starts from the angle as a full circle reads it, so that turning to 360
    // again after a full turn makes another full turn rather than standing still.
    if (isRotation(s.kind) && s.rotateMode == RotateMode::Beyond360)
      for (int i = 0; i < 3; ++i) s.start.v[i] = normalizedAngle(s.start.v[i]);
  }
  s.through = s.end;
  if (isRotation(s.kind) && s.rotateMode == RotateMode::Shortest)
    for (int i = 0; i < 3; ++i) s.through.v[i] = s.start.v[i] + wrapAngle(s.end.v[i] - s.start.v[i]);
}

void TweenManager::applyAt(TweenState& s, float eased) {
  // Both ends are written exactly (a finished move sits on its end value, a shortest-way rotation ends
  // on the angle that was asked for, not on one a turn away).
  if (eased == 0) return write(s, s.start);
  if (eased == 1) return write(s, s.end);
  TweenValue v;
  for (int i = 0; i < s.channels; ++i) v.v[i] = s.start.v[i] + (s.through.v[i] - s.start.v[i]) * eased;
  write(s, v);
}

void TweenManager::advance(TweenState& s, float dt) {
  if (s.delayLeft > 0) {
    s.delayLeft -= dt;
    if (s.delayLeft > kTimeEpsilon) return;
    dt = std::max(0.0f, -s.delayLeft);
    s.delayLeft = 0;
  }
  if (!s.started) {
    begin(s);
    if (s.dead) return;
  }
  if (s.duration <= 0) {
    if (s.loops >= 0) return finish(s, true);
    return applyAt(s, 1);
  }
  s.elapsed += dt;
  if (s.elapsed + kTimeEpsilon >= s.duration) {
    auto passes = static_cast<int64_t>(std::floor((s.elapsed + kTimeEpsilon) / s.duration));
    if (s.loops >= 0 && s.loopsDone + passes >= s.loops) return finish(s, true);
    s.loopsDone += passes;
    s.elapsed = std::max(0.0f, s.elapsed - static_cast<float>(passes) * s.duration);
  }
  float t = s.elapsed / s.duration;
  bool backward = s.loopType == LoopType::Yoyo && s.loopsDone % 2 == 1;
  applyAt(s, evaluateEase(s.ease, backward ? 1 - t : t));
}

void TweenManager::finish(TweenState& s, bool runCallback) {
  if (s.dead) return;
  if (s.loops < 0 || targetGone(s)) {
    s.dead = true;
    return;
  }
  if (!s.started) begin(s);
  if (s.dead) return;
  bool endsBackward = s.loopType == LoopType::Yoyo && (s.loops - 1) % 2 == 1;
  applyAt(s, endsBackward ? 0 : 1);
  if (s.dead) return;  // its setter failed
  s.loopsDone = s.loops;
  s.dead = true;
  if (!runCallback || !s.onComplete) return;
  // Moved out first: the callback may kill every tween, this one's state included.
  auto fn = std::move(s.onComplete);
  const Component* who = s.hasCaller ? s.callerComponent : s.targetComponent;
  engine_.guard(who, "tween completion", fn);
}

void TweenManager::update(float scaledDt, float unscaledDt) {
  ++updating_;
  const uint64_t now = engine_.clock().frameCount();
  // Tweens created by callbacks during this loop join the end of the list and wait for the next frame.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenState& s = *tweens_[i];  // stays valid: nothing is erased while updating_ is raised
    if (s.dead) continue;
    if (targetGone(s)) {
      s.dead = true;
      continue;
    }
    if (s.paused || s.createdFrame == now) continue;
    float dt = s.unscaled ? unscaledDt : scaledDt;
    if (!(dt > 0)) continue;
    advance(s, dt);
  }
  --updating_;
  removeDead();
}

void TweenManager::stop(const std::shared_ptr<TweenState>& s, bool complete) {
  if (!s || s->dead) return;
  ++updating_;
  if (complete)
    finish(*s, true);
  else
    s->dead = true;
  --updating_;
  removeDead();
}

void TweenManager::killAll(bool complete) {
  ++updating_;
  auto snapshot = tweens_;
  for (auto& s : snapshot) {
    if (complete)
      finish(*s, true);
    else
      s->dead = true;
  }
  --updating_;
  removeDead();
}

int TweenManager::kill(const Object& target, bool complete) {
  ++updating_;
  int stopped = 0;
  auto snapshot = tweens_;
  for (auto& s : snapshot) {
    if (!matches(*s, target)) continue;
    ++stopped;
    if (complete)
      finish(*s, true);
    else
      s->dead = true;
  }
  --updating_;
  removeDead();
  return stopped;
}

void TweenManager::pause(const Object& target) {
  for (auto& s : tweens_)
    if (matches(*s, target)) s->paused = true;
}

void TweenManager::resume(const Object& target) {
  for (auto& s : tweens_)
    if (matches(*s, target)) s->paused = false;
}

bool TweenManager::isTweening(const Object& target) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& s) { return matches(*s, target); });
}

size_t TweenManager::activeCount() const {
  return static_cast<size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& s) { return !s->dead; }));
}

void TweenManager::reverseToFrom(TweenState& s) {
  if (s.started || s.dead || targetGone(s)) return;
  TweenValue current;
  if (usesAccessors(s)) {
    if (!engine_.guard(s.targetComponent, "tween", [&] { current = s.get(); })) {
      s.dead = true;
      return;
    }
  } else {
    current = read(s);
  }
  TweenValue start = s.end;
  s.end = current;
  startFrom(s, start);
}

void TweenManager::startFrom(TweenState& s, const TweenValue& start) {
  if (s.started || s.dead || targetGone(s)) return;
  s.start = start;
  s.startGiven = true;
  write(s, start);
}

void TweenManager::removeDead() {
  if (updating_ > 0) return;
  std::erase_if(tweens_, [](const auto& s) { return s->dead; });
}

}  // namespace engine
