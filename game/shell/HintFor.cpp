#include "game/shell/HintFor.h"

#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAsset.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/state/GameManager.h"

namespace game {

constexpr int kFramesAChildCannotPress = 6;

namespace {
constexpr const char* kPress = "press";
constexpr const char* kArea = "area";
constexpr const char* kDrop = "drop";
constexpr const char* kBackdrop = "dimmer";  // the picture behind every popup
}  // namespace

namespace {

bool inside(const engine::SceneObject* o, const engine::SceneObject* root) {
  for (const engine::SceneObject* p = o; p; p = p->parent())
    if (p == root) return true;
  return false;
}

/// The button a tap on this interface object belongs to: the first enabled one on it or above it.
const engine::SceneObject* buttonOf(const engine::SceneObject* hit) {
  for (const engine::SceneObject* p = hit; p; p = p->parent())
    if (const auto* b = p->getComponent<engine::Button>(); b && b->enabled()) return p;
  return nullptr;
}

/// Whether a press on this object does something now: an interface object with a working button, or a
/// scene object with something besides its pictures, body and colliders to hear the press (a drag handle,
/// a tap binding). A leaf whose turn has not come has only its picture and collider.
bool takesPressNow(const engine::SceneObject& o) {
  for (const engine::SceneObject* p = &o; p; p = p->parent())
    if (const auto* b = p->getComponent<engine::Button>(); b && b->enabled()) return b->interactable;
  for (const auto& c : o.components()) {
    const engine::Component* k = c.get();
    if (!k->enabled() || dynamic_cast<const engine::Collider*>(k) ||
        dynamic_cast<const engine::Rigidbody*>(k) || dynamic_cast<const engine::Renderer*>(k) ||
        dynamic_cast<const engine::AnimationPlayer*>(k) || dynamic_cast<const engine::ParticleEffect*>(k) ||
        dynamic_cast<const engine::AudioSource*>(k) || dynamic_cast<const engine::UiRect*>(k) ||
        dynamic_cast<const engine::Image*>(k))
      continue;
    return true;
  }
  return false;
}

std::string nameOf(const engine::SceneObject* o) {
  return o ? "\"" + o->name() + "\"" : "nothing";
}

}  // namespace

engine::Vec2 HintFor::spot() const {
  const engine::SceneObject& at = spotAt ? *spotAt : object();
  if (auto r = engine().ui().screenRect(at)) {
    // The picture's pivot is the point it shows (a hand's fingertip), wherever its rectangle hangs.
    engine::Vec2 pivot{0.5f, 0.5f};
    std::vector<const engine::SceneObject*> todo{&at};
    for (size_t i = 0; i < todo.size(); ++i) {
      if (const auto* im = todo[i]->getComponent<engine::Image>(); im && im->sprite) {
        pivot = im->sprite->pivot;
        if (auto own = engine().ui().screenRect(*todo[i])) r = own;
        break;
      }
      for (const engine::SceneObject* c : todo[i]->children()) todo.push_back(c);
    }
    return {r->min.x + r->size().x * pivot.x, r->min.y + r->size().y * pivot.y};
  }
  return engine().camera().worldToScreen(at.transform().position().xy());
}

bool HintFor::underPopup() const {
  for (const auto& o : engine().world().objects()) {
    if (!o->alive() || !o->activeInHierarchy()) continue;
    const auto* im = o->getComponent<engine::Image>();
    if (!im || !im->enabled() || !im->sprite || im->sprite->name != kBackdrop) continue;
    // A hint inside the popup (beside its backdrop) is that popup's own.
    if (!o->parent() || !inside(&object(), o->parent())) return true;
  }
  return false;
}

std::vector<const engine::SceneObject*> HintFor::targetsUnder(engine::Vec2 at) const {
  const bool drop = kind != kPress;  // a spot on the target is enough: nothing goes down on a collider
  std::vector<const engine::SceneObject*> under;
  auto colliders = engine().physics().overlapPoint(engine().camera().screenToWorld(at));
  engine::Vec2 world = engine().camera().screenToWorld(at);
  for (const auto& t : targets) {
    const engine::SceneObject* o = t.get();
    if (!o || !o->activeInHierarchy()) continue;
    bool on = false;
    if (auto r = engine().ui().screenRect(*o)) on = r->contains(at) && (drop || takesPressNow(*o));
    for (const engine::Collider* c : colliders)
      on = on || (inside(&c->object(), o) && (drop || takesPressNow(c->object())));
    // A place to bring things need not be pressable: its picture is enough.
    if (drop)
      if (const auto* sr = o->getComponent<engine::SpriteRenderer>()) on = on || sr->bounds().contains(world);
    if (on) under.push_back(o);
  }
  return under;
}

bool HintFor::reaches(std::string& found) const {
  engine::Vec2 at = spot();
  auto under = targetsUnder(at);
  if (under.empty()) {
    found = kind != kPress ? "a spot on none of its targets"
                           : "a spot where none of its targets takes a press now";
    return false;
  }
  if (kind == kDrop) return true;
  if (kind == kArea) {
    const engine::SceneObject* hit = engine().ui().raycast(at);
    found = "a press there taken by " + nameOf(hit);
    return hit == nullptr;
  }
  auto isTarget = [&](const engine::SceneObject* o) {
    for (const engine::SceneObject* t : under)
      if (o && inside(o, t)) return true;
    return false;
  };
  if (const engine::SceneObject* hit = engine().ui().raycast(at)) {
    const engine::SceneObject* taker = buttonOf(hit);
    if (!taker) taker = hit;
    found = "a press there reaches " + nameOf(taker);
    return isTarget(taker);
  }
  const engine::SceneObject* pressed = engine().pointer().objectAt(at);
  found = "a press there reaches " + nameOf(pressed);
  return isTarget(pressed);
}

void HintFor::lateUpdate() {
  if (!checking(context()) || reported_) return;
  if (kind != kPress && kind != kArea && kind != kDrop) {
    reported_ = true;
    failures(context()).push_back(engine().scenes().currentName() + ": hint \"" + object().name() +
                                  "\" has the kind \"" + kind + "\" (press, area or drop)");
    return;
  }
  // Under an open popup the hint is not the thing to press; a finger already down is busy with a drag.
  if (GameManager::Instance(context())->ForUI || engine().pointer().primary().held || underPopup()) return;
  if (object().transform().lossyScale().x == 0) return;
  std::string found;
  if (reaches(found)) {
    missedFrames_ = 0;
    return;
  }
  // A hint and its target are often switched on by one step and armed by the next frame's start; no child
  // presses within a tenth of a second, so only a hint that stays wrong longer than that counts.
  if (++missedFrames_ < kFramesAChildCannotPress) return;
  reported_ = true;
  std::string listed;
  for (const auto& t : targets) listed += (listed.empty() ? "" : ", ") + nameOf(t.get());
  engine::Vec2 world = engine().camera().screenToWorld(spot());
  char where[64];
  std::snprintf(where, sizeof where, " (at %.2f s, world %.2f, %.2f; under it:", engine().clock().time(),
                world.x, world.y);
  std::string under;
  for (const engine::Collider* c : engine().physics().overlapPoint(world))
    under += " " + nameOf(&c->object());
  under += ")";
  failures(context()).push_back(engine().scenes().currentName() + ": hint \"" + object().name() + "\" (for " +
                                listed + ") shows " + found + where + under);
}

void HintFor::describe(engine::TypeBuilder<HintFor>& t) {
  t.field("targets", &HintFor::targets).field("kind", &HintFor::kind).field("spotAt", &HintFor::spotAt);
}

}  // namespace game
