#include "game/minigames/drag_handle/GestureHand.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/minigames/drag_handle/ZoneGlow.h"
#include "game/shell/HintFor.h"

namespace game {

using engine::SceneObject;
using engine::Vec2;

namespace {

// The hand comes in from below right of the spot, as a finger reaching in.
constexpr Vec2 kApproach{0.45f, -0.55f};
constexpr float kPressedScale = 0.88f;

float smooth(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}
float ramp(float t, float from, float to) {
  return std::clamp((t - from) / (to - from), 0.0f, 1.0f);
}

}  // namespace

float GestureHand::cycleSeconds(const std::string& gesture) {
  if (gesture == "drag") return 2.2f;
  if (gesture == "stir") return 2.8f;
  return 1.7f;
}

// Every gesture: the hand fades in beside the spot and reaches it (0 to 0.3 s), does its move, lifts and
// fades out, then waits for the rest of its showing.
GestureHand::Pose GestureHand::poseAt(const std::string& gesture, float t, Vec2 from, Vec2 to,
                                      Vec2 stirCentre) {
  Pose p;
  const Vec2 start = from + kApproach;
  p.at = lerp(start, from, smooth(ramp(t, 0, 0.3f)));
  if (gesture == "drag") {
    p.at = lerp(p.at, to, smooth(ramp(t, 0.45f, 1.45f)));
    p.down = t >= 0.35f && t < 1.6f;
    p.alpha = ramp(t, 0, 0.2f) * (1 - ramp(t, 1.65f, 1.95f));
  } else if (gesture == "stir") {
    // Down at the spot, one and a half turns about the circle's middle, up on the far side.
    const float turn = smooth(ramp(t, 0.45f, 2.05f)) * 3 * std::numbers::pi_v<float>;
    if (t >= 0.45f) {
      const Vec2 arm = from - (from + stirCentre);  // from the middle to the spot
      const float c = std::cos(turn), s = std::sin(turn);
      p.at = from + stirCentre + Vec2{arm.x * c - arm.y * s, arm.x * s + arm.y * c};
    }
    p.down = t >= 0.35f && t < 2.15f;
    p.alpha = ramp(t, 0, 0.2f) * (1 - ramp(t, 2.2f, 2.5f));
  } else {
    // Two taps.
    p.down = (t >= 0.35f && t < 0.5f) || (t >= 0.75f && t < 0.9f);
    p.alpha = ramp(t, 0, 0.2f) * (1 - ramp(t, 1.15f, 1.45f));
  }
  return p;
}

void GestureHand::start() {
  hint_ = object().getComponent<HintFor>();
  if (SceneObject* h = hand.get()) {
    handRest_ = h->transform().localPosition();
    handScale_ = h->transform().localScale();
  }
}

void GestureHand::onEnable() {
  t_ = 0;
  wasSeen_ = false;
  target_ = nullptr;
}

std::string GestureHand::gestureFor(const SceneObject& target) const {
  for (const auto& s : stirred)
    if (s.get() == &target) return "stir";
  const std::string& asked = hint_->kindFor(target);
  if (asked.find('|') == std::string::npos) return asked;
  // Taken one way at one step and the other at the next: show the one it takes now.
  std::string taken = hint_->gestureTakenBy(target);
  return taken.empty() ? asked.substr(0, asked.find('|')) : taken;
}

bool GestureHand::destinationOf(const SceneObject& target, Vec2& to) const {
  for (size_t i = 0; i < toward.size() && i < hint_->targets.size(); ++i)
    if (hint_->targets[i].get() == &target)
      if (const SceneObject* place = toward[i].get()) {
        const engine::Vec3 p = place->transform().position();
        to = {p.x, p.y};
        return true;
      }
  const engine::Vec3 at = object().transform().position();
  float best = std::numeric_limits<float>::max();
  bool found = false;
  for (ZoneGlow* zone : engine().world().findComponents<ZoneGlow>()) {
    if (!zone->object().activeInHierarchy() || !zone->lists(target)) continue;
    const Vec2 c = zone->centre();
    const float d = engine::distance(engine::Vec3{c.x, c.y, 0}, at);
    if (d < best) {
      best = d;
      to = c;
      found = true;
    }
  }
  return found;
}

void GestureHand::update() {
  SceneObject* h = hand.get();
  if (!hint_ || !h) return;
  const bool seen = hint_->seen();
  const SceneObject* target = seen ? hint_->targetAtSpot() : nullptr;
  if (!seen || !target) {
    wasSeen_ = false;
    gesture_.clear();
    showGhost(nullptr);
    return;
  }
  // A thing taken one way and then the other ("drag|press") may change while the hint stays on it: the
  // plate is a place to drop onto until the burger is built, then a thing to carry.
  std::string asked = gestureFor(*target);
  if (!wasSeen_ || target != target_ || asked != asked_) {
    // A new showing, the hint moved on to the next thing, or the thing now takes another gesture: the move
    // starts over.
    wasSeen_ = true;
    target_ = target;
    t_ = 0;
    asked_ = asked;
    gesture_ = std::move(asked);
    Vec2 to;
    if (gesture_ == "drag" && !destinationOf(*target, to)) gesture_ = "hold";
    to_ = to;
    if (auto* picture = target->getComponentInChildren<engine::SpriteRenderer>(); picture && ghostAlpha > 0) {
      const engine::Vec3 p = picture->object().transform().position(), spot = object().transform().position();
      ghostOffset_ = {p.x - spot.x, p.y - spot.y};
      SceneObject* g = ghost_.get();
      if (!g) {
        g = engine().world().createObject(object().name() + " ghost", &object());
        g->addComponent<engine::SpriteRenderer>();
        ghost_ = g;
      }
      auto& copy = g->requireComponent<engine::SpriteRenderer>();
      copy.sprite = picture->sprite;
      copy.flipX = picture->flipX;
      copy.flipY = picture->flipY;
      if (auto* handPicture = h->getComponent<engine::SpriteRenderer>()) {
        copy.sortingLayerName = handPicture->sortingLayerName;
        copy.sortingOrder = handPicture->sortingOrder - 1;
      }
      const engine::Vec3 theirs = picture->object().transform().lossyScale();
      const engine::Vec3 ours = object().transform().lossyScale();
      auto ratio = [](float a, float b) { return b != 0 ? a / b : a; };
      g->transform().setLocalScale({ratio(theirs.x, ours.x), ratio(theirs.y, ours.y), 1});
      g->transform().setLocalEulerAngles(picture->object().transform().eulerAngles());
    }
  } else {
    t_ += engine().clock().deltaTime();
  }
  if (gesture_ == "hold") {  // a hold's ring is the hint's own clip
    showGhost(nullptr);
    return;
  }
  const float cycle = cycleSeconds(gesture_);
  const float t = std::fmod(t_, cycle);
  const engine::Vec3 spot = object().transform().position();
  const Pose pose = poseAt(gesture_, t, {spot.x, spot.y}, to_, stirCentre);
  SceneObject* parent = h->parent();
  const engine::Vec3 world{pose.at.x, pose.at.y, 0};
  engine::Vec3 local = parent ? parent->transform().inverseTransformPoint(world) : world;
  local.z = handRest_.z;
  h->transform().setLocalPosition(local);
  const float k = pose.down ? kPressedScale : 1;
  h->transform().setLocalScale({handScale_.x * k, handScale_.y * k, handScale_.z});
  if (auto* picture = h->getComponent<engine::SpriteRenderer>()) picture->color.a = pose.alpha;
  showGhost(gesture_ == "drag" && pose.down ? &pose : nullptr);
}

void GestureHand::showGhost(const Pose* pose) {
  SceneObject* g = ghost_.get();
  if (!g) return;
  auto& copy = g->requireComponent<engine::SpriteRenderer>();
  copy.color.a = pose ? ghostAlpha * pose->alpha : 0;
  if (!pose) return;
  const engine::Vec3 world{pose->at.x + ghostOffset_.x, pose->at.y + ghostOffset_.y, 0};
  g->transform().setLocalPosition(object().transform().inverseTransformPoint(world));
}

void GestureHand::describe(engine::TypeBuilder<GestureHand>& t) {
  t.field("hand", &GestureHand::hand)
      .field("toward", &GestureHand::toward)
      .field("stirred", &GestureHand::stirred)
      .field("stirCentre", &GestureHand::stirCentre)
      .field("ghostAlpha", &GestureHand::ghostAlpha);
}

}  // namespace game
