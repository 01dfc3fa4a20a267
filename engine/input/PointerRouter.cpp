/*
 * Follows each finger from press to lift, ranks what is drawn on top under a point, and sends the
 * primary pointer's down, drag and up to the object it pressed. On a press, dispatch() first asks
 * the registered probes for an owner, then takes the topmost collider; later frames keep feeding
 * that same object until end(). The finger records are refreshed by sync(), once per input frame
 * on first use, so holds and claims read current state even before dispatch() has run.
 */
#include "engine/input/PointerRouter.h"

#include <algorithm>
#include <limits>

#include "engine/core/Context.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// A finger as the router follows it: shared with the holds taken on it, which see it end.
struct PointerRouter::Hold::Finger {
  int id = 0;
  bool down = true;
  Vec2 screen;
  Ref<Component> claimedBy;
};

namespace {
// Draw keys pack (layer, order, creation) the way the renderer sorts them: 8 bits of layer, 32 of
// order, 23 of creation serial (serials past 2^23 tie on creation, which only matters between equal
// orders).
constexpr int kSerialBits = 23;
// With the 8 layer bits this makes 63, so a key never turns negative and stays above kNothingDrawn
// (-1).
constexpr int kOrderBits = 32;
constexpr uint64_t kSerialMax = (uint64_t{1} << kSerialBits) - 1;

long long drawKeyOf(const RenderWorld& render, const SpriteRenderer& sr) {
  // The clamp keeps the layer inside its 8 bits. Layer 1 adds 2^55, more than order and serial can
  // reach together, so it beats layer 0 at any order.
  uint64_t layer =
      static_cast<uint64_t>(std::clamp(render.sortingLayers().index(sr.sortingLayerName), 0, 255));
  // Shifts the signed order to start at zero, so negative orders still compare correctly as
  // unsigned bits: -1 becomes 2147483647 and 0 becomes 2147483648.
  uint64_t order = static_cast<uint64_t>(static_cast<int64_t>(sr.sortingOrder) - INT32_MIN);
  uint64_t serial = std::min(sr.creationSerial(), kSerialMax);
  return static_cast<long long>((layer << (kOrderBits + kSerialBits)) | (order << kSerialBits) | serial);
}

bool drawn(const SpriteRenderer& sr) {
  return sr.isActiveAndEnabled() && sr.color.a > 0;
}

bool carriesCollider(const SceneObject& o) {
  return o.getComponent<Collider>() != nullptr;
}
}  // namespace

// The finger is kept weakly: the router's list owns the record, and dropping it there ends the
// holds on it.
PointerRouter::Hold::Hold(std::shared_ptr<Finger> finger, Component* owner, const PointerRouter* router)
    : finger_(finger), owner_(owner), router_(router) {}

bool PointerRouter::Hold::live() const {
  // Without this, a hold asked before dispatch() would still see the finger as it was last frame.
  if (router_) router_->sync();
  auto f = finger_.lock();
  return f && f->down && owner_.get();
}

int PointerRouter::Hold::pointerId() const {
  auto f = finger_.lock();
  return f ? f->id : Input::kNoTouch;
}

PointerEvent PointerRouter::Hold::event() const {
  if (router_) router_->sync();
  auto f = finger_.lock();
  if (!f || !router_) return {};
  return router_->eventAt(f->screen, f->id);
}

PointerRouter::PointerRouter(Context& context, Input& input, const Camera& camera, PhysicsWorld& physics,
                             RenderWorld& render)
    : context_(context), input_(input), camera_(camera), physics_(physics), render_(render) {}

PointerRouter::~PointerRouter() = default;

void PointerRouter::sync() const {
  if (syncedFrame_ == input_.frame()) return;
  syncedFrame_ = input_.frame();
  // A finger that lifted (or was cancelled) is gone from here on, with every hold and claim on it; a new
  // press, even with a number an earlier finger had, is a new finger.
  for (auto& f : fingers_) {
    // Taken as lifted until a touch with its id shows it still down. Began does not count, because
    // it belongs to a new press reusing the id.
    f->down = false;
    for (const Touch& t : input_.touches())
      if (t.id == f->id && t.phase != TouchPhase::Began && t.phase != TouchPhase::Ended &&
          t.phase != TouchPhase::Canceled) {
        f->down = true;
        f->screen = t.position;
      }
    if (!f->down)
      for (const Touch& t : input_.touches())
        if (t.id == f->id) f->screen = t.position;  // where it lifted
  }
  // Old records go before new ones are added, so finger() finds the new press when an id is
  // reused.
  std::erase_if(fingers_, [](const auto& f) { return !f->down; });
  for (const Touch& t : input_.touches())
    if (t.phase == TouchPhase::Began) {
      auto f = std::make_shared<Hold::Finger>();
      f->id = t.id;
      f->screen = t.position;
      fingers_.push_back(std::move(f));
    }
}

std::shared_ptr<PointerRouter::Hold::Finger> PointerRouter::finger(int pointerId) const {
  sync();
  for (auto& f : fingers_)
    if (f->id == pointerId) return f;
  return nullptr;
}

PointerEvent PointerRouter::eventAt(Vec2 screen, int pointerId) const {
  PointerEvent e;
  e.pointerId = pointerId;
  e.screen = screen;
  e.world = camera_.screenToWorld(screen);
  return e;
}

PointerRouter::Primary PointerRouter::primary() const {
  Primary p;
  p.down = input_.pointerDown();
  p.held = input_.pointerHeld();
  p.up = input_.pointerUp();
  p.canceled = input_.pointerCanceled();
  p.overUi = input_.pointerOverUi();
  for (const Touch& t : input_.touches())
    if (t.id == input_.pointerId()) p.moved = t.phase == TouchPhase::Moved;
  p.event = eventAt(input_.pointerPosition(), input_.pointerId());
  // The owner is given only in the frame of the press. Until dispatch() has handled that press,
  // pressFrame_ differs and the event carries none.
  if (p.down && pressFrame_ == input_.frame()) p.event.owner = pressOwner_;
  return p;
}

const PointerEvent& PointerRouter::current() const {
  // Both branches return a reference to a member that a later send or call overwrites, so a caller
  // that needs the event for longer must copy it.
  if (isSending_) return sending_;
  primaryEvent_ = primary().event;
  return primaryEvent_;
}

long long PointerRouter::drawnKey(const SceneObject& thing, Vec2 world, const ThingTest& isThing) const {
  long long under = kNothingDrawn, any = kNothingDrawn;
  auto visit = [&](auto& self, const SceneObject& o) -> void {
    for (SpriteRenderer* sr : o.getComponents<SpriteRenderer>()) {
      if (!drawn(*sr)) continue;
      long long key = drawKeyOf(render_, *sr);
      any = std::max(any, key);
      if (sr->bounds().contains(world)) under = std::max(under, key);
    }
    for (const SceneObject* child : o.children()) {
      // Only descendants are tested: `thing` itself is measured even though it usually carries the
      // collider being ranked.
      if (isThing ? isThing(*child) : carriesCollider(*child)) continue;
      self(self, *child);
    }
  };
  visit(visit, thing);
  // With pictures keyed 40 and 90 and the point inside the first only, the result is 40; with the
  // point outside both it is 90.
  return under != kNothingDrawn ? under : any;
}

Collider* PointerRouter::pick(Vec2 world, float radius, uint32_t layerMask,
                              const std::function<bool(Collider&)>& accept, const ThingTest& isThing) const {
  Collider* best = nullptr;
  long long bestKey = std::numeric_limits<long long>::min();
  for (Collider* c : physics_.overlapCircle(world, radius, layerMask)) {
    if (accept && !accept(*c)) continue;
    long long key = drawnKey(c->object(), world, isThing);
    // overlapCircle() lists the nearest first, so the strict comparison leaves a tie with the
    // nearer collider.
    if (!best || key > bestKey) {
      best = c;
      bestKey = key;
    }
  }
  return best;
}

Collider* PointerRouter::topmostAt(Vec2 worldPoint) const {
  Collider* best = nullptr;
  long long bestKey = 0;
  for (Collider* c : physics_.overlapPoint(worldPoint)) {
    long long key = drawnKey(c->object(), worldPoint);
    // overlapPoint lists by creation order, so a later collider wins a tie.
    if (!best || key >= bestKey) {
      best = c;
      bestKey = key;
    }
  }
  return best;
}

SceneObject* PointerRouter::objectAt(Vec2 screen) {
  Collider* top = topmostAt(camera_.screenToWorld(screen));
  return top ? &top->object() : nullptr;
}

int PointerRouter::addPressTarget(Component& owner, PressProbe probe) {
  pressTargets_.push_back({nextTargetId_, Ref<Component>(&owner), std::move(probe)});
  return nextTargetId_++;
}

void PointerRouter::removePressTarget(int id) {
  std::erase_if(pressTargets_, [id](const PressTarget& t) { return t.id == id; });
}

Component* PointerRouter::arbitrate(const PointerEvent& press) {
  std::erase_if(pressTargets_, [](const PressTarget& t) { return !t.owner.get(); });
  // Probes only look; a copy keeps the walk safe if one of them registers or removes a target anyway.
  std::vector<PressTarget> targets = pressTargets_;
  Component* best = nullptr;
  long long bestKey = 0;
  for (const PressTarget& t : targets) {
    Component* owner = t.owner.get();
    // Asked for each target in turn, because an earlier probe may have destroyed or disabled this
    // owner. A disabled one stays registered for later presses.
    if (!owner || !owner->alive() || !owner->isActiveAndEnabled()) continue;
    std::optional<long long> key;
    context_.guard(owner, "press target", [&] { key = t.probe(press); });
    // The one drawn on top takes it; on equal keys the one that registered first.
    if (key && (!best || *key > bestKey)) {
      best = owner;
      bestKey = *key;
    }
  }
  return best;
}

PointerRouter::Hold PointerRouter::hold(const PointerEvent& event, Component& owner) {
  auto f = finger(event.pointerId);
  if (!f) return {};
  return Hold(f, &owner, this);
}

void PointerRouter::claim(int pointerId, Component& owner) {
  // A finger that is not down takes no claim. The mark sits in the finger's record, so a later
  // press with the same id starts unclaimed.
  if (auto f = finger(pointerId)) f->claimedBy = Ref<Component>(&owner);
}

Component* PointerRouter::claimedBy(int pointerId) const {
  auto f = finger(pointerId);
  return f ? f->claimedBy.get() : nullptr;
}

void PointerRouter::send(SceneObject& object, void (Component::*handler)(), const char* moment) {
  // Handlers may change the component list, so the walk uses a copy and asks alive() before each
  // call.
  std::vector<Component*> targets;
  for (auto& c : object.components()) targets.push_back(c.get());
  // Filled in before the handlers run, since current() returns it while isSending_ is set. The
  // press owner is carried on into drag and up.
  sending_ = eventAt(input_.pointerPosition(), routedId_);
  sending_.owner = pressOwner_;
  isSending_ = true;
  for (Component* c : targets)
    if (c->alive()) context_.guard(c, moment, [&] { (c->*handler)(); });
  isSending_ = false;
}

void PointerRouter::end() {
  collider_.reset();
  object_.reset();
  routedId_ = -1;
}

void PointerRouter::dispatch() {
  sync();
  if (input_.pointerDown()) {
    end();
    // Cleared and stamped before the interface check, so a press the interface takes, or a probe
    // that asks primary(), sees no owner instead of the previous press's.
    pressOwner_.reset();
    pressFrame_ = input_.frame();
    if (input_.pointerOverUi()) return;
    PointerEvent press = eventAt(input_.pointerPosition(), input_.pointerId());
    pressOwner_ = Ref<Component>(arbitrate(press));
    // Independent of the press owner: a press can have either one without the other. routedId_
    // must be set before send(), which puts it in the event.
    if (Collider* top = topmostAt(press.world)) {
      collider_ = Ref<Collider>(top);
      object_ = Ref<SceneObject>(&top->object());
      routedId_ = press.pointerId;
      send(top->object(), &Component::onPointerDown, "onPointerDown");
    }
    return;
  }
  Collider* c = collider_.get();
  SceneObject* o = object_.get();
  if (!c || !o) return end();
  // The collider was destroyed, disabled or hidden meanwhile: the drag ends without a release.
  if (!c->registered() || !o->activeInHierarchy()) return end();
  // Another finger has become the primary one, so the drag ends without a release. In the frame of
  // an up the ids may differ and the release still goes out.
  if (input_.pointerId() != routedId_ && !input_.pointerUp()) return end();
  if (input_.pointerHeld()) {
    send(*o, &Component::onPointerDrag, "onPointerDrag");
    return;
  }
  if (input_.pointerUp()) send(*o, &Component::onPointerUp, "onPointerUp");
  end();
}

}  // namespace engine
