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
#include "engine/time/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/state/GameManager.h"

namespace game {

constexpr int kFramesAChildCannotPress = 6;

namespace {
constexpr const char* kPress = "press";
constexpr const char* kDrag = "drag";
constexpr const char* kHold = "hold";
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

/// Whether a component is only a picture, a body or a shape: nothing that hears a finger.
bool hearsNothing(const engine::Component* k) {
  return dynamic_cast<const engine::Collider*>(k) || dynamic_cast<const engine::Rigidbody*>(k) ||
         dynamic_cast<const engine::Renderer*>(k) || dynamic_cast<const engine::AnimationPlayer*>(k) ||
         dynamic_cast<const engine::ParticleEffect*>(k) || dynamic_cast<const engine::AudioSource*>(k) ||
         dynamic_cast<const engine::UiRect*>(k) || dynamic_cast<const engine::Image*>(k) ||
         dynamic_cast<const HintFor*>(k);
}

std::string nameOf(const engine::SceneObject* o) {
  return o ? "\"" + o->name() + "\"" : "nothing";
}

// "drag|press": a target the game takes one way at one step and another at the next.
bool oneOf(const std::string& alternatives, const std::string& g) {
  if (g.empty() || alternatives.find('|') == std::string::npos) return false;
  size_t from = 0;
  for (size_t bar; (bar = alternatives.find('|', from)) != std::string::npos; from = bar + 1)
    if (alternatives.compare(from, bar - from, g) == 0) return true;
  return alternatives.compare(from, std::string::npos, g) == 0;
}

std::string gestureWords(const std::string& g) {
  if (g.find('|') != std::string::npos) return "\"" + g + "\"";
  return g == kDrag ? "a drag" : g == kHold ? "a hold" : g == kPress ? "a tap" : "nothing";
}

}  // namespace

// What a finger going down on an object starts now. An interface object takes a tap on its working
// button. A scene object asks what hears the finger there: a piece that says its gesture (a drag handle, a
// scene reading the pointer itself) is believed; anything else beside the pictures and colliders (a tap
// binding) takes a tap. A leaf whose turn has not come has only its picture and collider: nothing.
std::string HintFor::gestureTakenBy(const engine::SceneObject& o) const {
  for (const engine::SceneObject* p = &o; p; p = p->parent())
    if (const auto* b = p->getComponent<engine::Button>(); b && b->enabled())
      return b->interactable ? kPress : "";
  std::string taken;
  for (const auto& c : o.components()) {
    const engine::Component* k = c.get();
    if (!k->enabled() || hearsNothing(k)) continue;
    if (const auto* g = dynamic_cast<const Gesture*>(k)) {
      if (const char* says = g->gestureOn(o)) return says;
      continue;
    }
    taken = kPress;
  }
  if (!taken.empty()) return taken;
  // A scene that reads the finger itself sits elsewhere (its controller).
  for (const auto& other : engine().world().objects()) {
    if (!other->alive() || !other->activeInHierarchy() || other.get() == &o) continue;
    for (const auto& c : other->components())
      if (const auto* g = dynamic_cast<const Gesture*>(c.get()); g && c->enabled())
        if (const char* says = g->gestureOn(o)) return says;
  }
  return "";
}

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
  // For a place to bring things, or a picture the scene reads itself, a spot on the target is enough:
  // nothing goes down on a collider.
  const bool drop = kind == kDrop || sceneReads;
  std::vector<const engine::SceneObject*> under;
  auto colliders = engine().physics().overlapPoint(engine().camera().screenToWorld(at));
  engine::Vec2 world = engine().camera().screenToWorld(at);
  for (const auto& t : targets) {
    const engine::SceneObject* o = t.get();
    if (!o || !o->activeInHierarchy()) continue;
    bool on = false;
    if (auto r = engine().ui().screenRect(*o)) on = r->contains(at) && (drop || !gestureTakenBy(*o).empty());
    for (const engine::Collider* c : colliders)
      on = on || (inside(&c->object(), o) && (drop || !gestureTakenBy(c->object()).empty()));
    // A place to bring things need not be pressable: its picture is enough.
    if (drop)
      if (const auto* sr = o->getComponent<engine::SpriteRenderer>()) on = on || sr->bounds().contains(world);
    if (on) under.push_back(o);
  }
  return under;
}

const engine::SceneObject* HintFor::targetAtSpot() const {
  auto under = targetsUnder(spot());
  return under.empty() ? nullptr : under.front();
}

bool HintFor::reaches(std::string& found) const {
  engine::Vec2 at = spot();
  auto under = targetsUnder(at);
  if (under.empty()) {
    found = kind == kDrop || sceneReads ? "a spot on none of its targets"
                                        : "a spot where none of its targets takes a press now";
    return false;
  }
  if (kind == kDrop) return true;
  // The gesture the hint shows must be the one the step takes.
  auto sameGesture = [&](const engine::SceneObject& taker) {
    const std::string taken = gestureTakenBy(taker);
    const std::string& asked = kindFor(taker);
    if (taken == asked || oneOf(asked, taken)) return true;
    found = gestureWords(asked) + " shown where " + nameOf(&taker) + " takes " + gestureWords(taken);
    return false;
  };
  if (sceneReads) {
    const engine::SceneObject* hit = engine().ui().raycast(at);
    found = "a press there taken by " + nameOf(hit);
    return hit == nullptr && sameGesture(*under.front());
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
    return isTarget(taker) && sameGesture(*taker);
  }
  const engine::SceneObject* pressed = engine().pointer().objectAt(at);
  found = "a press there reaches " + nameOf(pressed);
  return isTarget(pressed) && sameGesture(*pressed);
}

bool HintFor::covered() const {
  return GameManager::Instance(context())->ForUI || underPopup();
}

bool HintFor::seen() const {
  return object().activeInHierarchy() && (again <= 0 || !resting_);
}

// The pictures of the hint go off between showings: the renderers this hint switched off are the ones it
// switches on again, so a picture the scene keeps off stays off.
void HintFor::showPictures(bool on) {
  if (on) {
    for (auto& r : hidden_)
      if (engine::Component* k = r.get()) k->setEnabled(true);
    hidden_.clear();
    return;
  }
  std::vector<engine::SceneObject*> todo{&object()};
  for (size_t i = 0; i < todo.size(); ++i) {
    for (const auto& c : todo[i]->components())
      if (engine::Component* k = c.get();
          k->enabled() && (dynamic_cast<engine::Renderer*>(k) || dynamic_cast<engine::Image*>(k))) {
        k->setEnabled(false);
        hidden_.emplace_back(k);
      }
    for (engine::SceneObject* c : todo[i]->children()) todo.push_back(c);
  }
}

void HintFor::update() {
  if (again <= 0) return;
  if (!started_) {
    started_ = true;
    resting_ = true;
    restFor_ = again;  // the first showing starts as soon as nothing covers the screen
    showPictures(false);
  }
  const float dt = engine().clock().deltaTime();
  // A popup only delays the hint (the tap that closes it is no work on the step); a finger on the screen
  // otherwise is the child at work: the hint waits for them to stop.
  const bool popup = covered();
  const bool touched = !popup && engine().input().pointerHeld();
  if (popup || touched) {
    if (!resting_) showPictures(false);
    resting_ = true;
    if (touched) restFor_ = 0;
    return;
  }
  if (resting_) {
    restFor_ += dt;
    if (restFor_ < again) return;
    resting_ = false;
    shownFor_ = 0;
    showPictures(true);
    // The gesture is shown from its beginning: the hand comes in, does the move, and goes.
    if (auto* player = object().getComponent<engine::AnimationPlayer>()) {
      if (player->currentClip())
        player->restart();
      else
        player->play();
    }
    return;
  }
  shownFor_ += dt;
  if (shownFor_ < showSeconds) return;
  resting_ = true;
  restFor_ = 0;
  showPictures(false);
}

void HintFor::onDisable() {
  // Hidden by the scene: it starts afresh the next time it is shown, with its pictures as the scene left
  // them.
  showPictures(true);
  started_ = false;
  resting_ = false;
  missedFrames_ = 0;
}

const std::string& HintFor::kindFor(const engine::SceneObject& o) const {
  if (kinds.size() != targets.size()) return kind;
  for (size_t i = 0; i < targets.size(); ++i)
    if (targets[i] && inside(&o, targets[i].get())) return kinds[i];
  return kind;
}

void HintFor::lateUpdate() {
  if (!checking(context()) || reported_) return;
  auto known = [](const std::string& k) {
    return k == kPress || k == kDrag || k == kHold || k == kDrop || oneOf(k, kPress) || oneOf(k, kDrag) ||
           oneOf(k, kHold);
  };
  std::string wrong = known(kind) ? "" : kind;
  for (const std::string& k : kinds)
    if (!known(k)) wrong = k;
  if (!wrong.empty() || (!kinds.empty() && kinds.size() != targets.size())) {
    reported_ = true;
    failures(context()).push_back(engine().scenes().currentName() + ": hint \"" + object().name() +
                                  (wrong.empty()
                                       ? "\" has not one kind per target"
                                       : "\" has the kind \"" + wrong + "\" (press, drag, hold or drop)"));
    return;
  }
  if (!seen()) return;
  // Under an open popup the hint is not the thing to press; a finger already down is busy with a drag.
  if (covered() || engine().pointer().primary().held) return;
  if (object().transform().lossyScale().x == 0) return;
  // A thing let go beside its place glides home under its hint: it is judged once it has arrived.
  for (const auto& t : targets)
    if (t && engine().tweens().isTweening(*t)) return;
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
  t.field("targets", &HintFor::targets)
      .field("kind", &HintFor::kind)
      .field("kinds", &HintFor::kinds)
      .field("sceneReads", &HintFor::sceneReads)
      .field("spotAt", &HintFor::spotAt)
      .field("again", &HintFor::again)
      .field("showSeconds", &HintFor::showSeconds);
}

}  // namespace game
