#include "game/gadgets/GardenBall.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/time/TweenManager.h"
#include "game/framework/ItemMover.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kHeldSmoothing = 0.35f;  // share of the newest frame in the held velocity
}  // namespace

void GardenBall::start() {
  item_ = &object().requireComponent<Interactable>();
  downId_ = item_->OnTouchDown.add(this, [this] {
    stopAllCoroutines();
    moving = false;
    held_ = true;
    lastHeld_ = transform().position().xy();
    heldVelocity_ = {};
  });
  endedId_ = item_->OnTouchEnded.add(this, [this] {
    held_ = false;
    releaseY_ = transform().position().y;
    startCoroutine(afterRelease());
  });
}

void GardenBall::onDestroy() {
  if (Interactable* i = item_.get()) {
    if (downId_) i->OnTouchDown.remove(downId_);
    if (endedId_) i->OnTouchEnded.remove(endedId_);
  }
}

void GardenBall::update() {
  if (!held_) return;
  const float dt = engine().clock().deltaTime();
  if (dt <= 0) return;
  const engine::Vec2 at = transform().position().xy();
  const engine::Vec2 v{(at.x - lastHeld_.x) / dt, (at.y - lastHeld_.y) / dt};
  heldVelocity_ = {heldVelocity_.x + (v.x - heldVelocity_.x) * kHeldSmoothing,
                   heldVelocity_.y + (v.y - heldVelocity_.y) * kHeldSmoothing};
  lastHeld_ = at;
}

engine::Task GardenBall::afterRelease() {
  // The drop handling runs 0.05 s after the release and may glide the ball down: wait until it rests.
  co_await engine::wait(kSettleSeconds);
  while (engine().tweens().isTweening(object()) || ItemMover::selectedItem(context()).get() == &object())
    co_await engine::waitFrames(1);
  if (item_->ChildOfPAO) co_return;
  const float drop = std::max(0.0f, releaseY_ - transform().position().y);
  const engine::Vec2 thrown{std::clamp(heldVelocity_.x, -kMostThrow, kMostThrow), 0};
  startCoroutine(bounceAndRoll(thrown, drop));
}

bool GardenBall::groundAt(engine::Vec2 at) {
  // A thing let go near a ground stands where it was let go, up to a tenth above or below its box: look
  // that far up and down, right under the ball's middle.
  for (const engine::RaycastHit& hit :
       engine().physics().raycast({at.x, at.y + kGroundReach}, {0, -1}, 2 * kGroundReach))
    if (hit.collider->alive() && hit.collider->object().compareTag(Interactable::kGroundTag)) return true;
  return false;
}

engine::Task GardenBall::bounceAndRoll(engine::Vec2 throwVelocity, float dropHeight) {
  float left = -1e9f, right = 1e9f;
  const engine::Vec3 start = transform().position();
  const bool grounded = groundAt(start.xy());  // without ground under it, it only bounces in place
  if (ItemMover* mover = ItemMover::instance(context()).get()) {
    if (mover->leftStop) left = std::max(left, mover->leftStop->transform().position().x);
    if (mover->rightStop) right = std::min(right, mover->rightStop->transform().position().x);
  }
  // Values from the scene that would never let the ball come to rest (a bounce that gains speed, a roll
  // that speeds up) or turn it by a division by nothing are held to ones that do.
  const float keep = std::clamp(bounciness, 0.0f, kMostBounciness);
  const float drag = std::max(rollDrag, kLeastRollDrag);
  const float r = std::max(radius, 0.01f);
  left += r;
  right -= r;
  moving = true;
  bounces = 0;
  const float ground = start.y;
  float x = start.x, height = 0;
  float vx = throwVelocity.x;
  float vy = std::max(kLeastHop, std::sqrt(2 * kGravity * dropHeight) * keep);
  bool bouncing = true;
  while (bouncing || std::fabs(vx) > kRestingRoll) {
    co_await engine::waitFrames(1);
    const float dt = engine().clock().deltaTime();
    if (bouncing) {
      vy -= kGravity * dt;
      height += vy * dt;
      if (height <= 0) {
        height = 0;
        vy = -vy * keep;
        ++bounces;
        if (bounceSound)
          if (SoundManager* s = SoundManager::instance(context()).get()) s->PlayEffect(bounceSound);
        if (vy < kRestingHop) bouncing = false;
        vx *= keep + (1 - keep) * 0.6f;  // a bounce also takes some of the roll
      }
    } else {
      vx *= std::exp(-drag * dt);
    }
    const float before = x;
    x += vx * dt;
    if (!grounded || left > right) {
      x = before;
      vx = 0;
    } else if (x < left || x > right || !groundAt({x, ground})) {
      x = std::clamp(before, left, right);
      vx = -vx * keep;
    }
    if (engine::SceneObject* picture = spin.get()) {
      engine::Vec3 angles = picture->transform().localEulerAngles();
      angles.z -= (x - before) / r * kRadiansToDegrees;
      picture->transform().setLocalEulerAngles(angles);
    }
    transform().setPosition({x, ground + height, start.z});
  }
  moving = false;
  item_->ChangeMySortingOrderAccordingToWorld();
}

void GardenBall::describe(engine::TypeBuilder<GardenBall>& t) {
  t.field("radius", &GardenBall::radius)
      .field("bounciness", &GardenBall::bounciness)
      .field("rollDrag", &GardenBall::rollDrag)
      .field("bounceSound", &GardenBall::bounceSound)
      .field("spin", &GardenBall::spin)
      .field("moving", &GardenBall::moving)
      .field("bounces", &GardenBall::bounces);
}

}  // namespace game
