#pragma once
// The one reader of the pointer for the game. Everything that reacts to a finger asks the router:
//
// - the primary pointer of this frame (primary()), as an event that carries its finger, its screen point
//   and its world point;
// - what is on top under a finger, by one rule (drawnKey(), pick()): the interface first (a press it
//   takes never reaches the world), then the thing whose picture is drawn on top under the finger, by
//   the renderer's own sort (sorting layer, then order, then creation), so an object in a higher layer
//   wins over a higher order in a lower one, and a part of an object away from the finger does not lift
//   it above what covers the finger;
// - who owns a press: things that take presses through the scene's touch events register a probe
//   (addPressTarget); at each primary press the router asks every probe and hands the press to the one
//   drawn on top (event.owner), so one press never lifts one thing and opens another behind it;
// - sessions on a finger (hold(), claim()) that end by themselves when that finger lifts or is cancelled,
//   or when their owner goes with its scene: nobody releases them by hand.
//
// dispatch() runs once per frame, after the user interface has claimed the pointers that land on it: it
// settles the press owner and sends down, drag and up to every component of the object whose collider is
// on top under the primary pointer (drag every frame while held, wherever the finger is). Only the
// primary pointer is routed; a second finger never reaches what the first one holds.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerEvent.h"

namespace engine {

class Context;
class Input;
class Camera;
class PhysicsWorld;
class RenderWorld;
class Collider;
class Component;
class SceneObject;

class PointerRouter {
 public:
  /// Draw keys: higher is drawn later (on top). Below every picture: a thing with nothing drawn.
  static constexpr long long kNothingDrawn = -1;

  /// The primary pointer this frame.
  struct Primary {
    bool down = false;   // went down this frame
    bool held = false;   // down now (the frame it went down included)
    bool moved = false;  // held and moved since the last frame
    bool up = false;     // lifted (or was cancelled) this frame
    bool canceled = false;
    bool overUi = false;  // over an element of the user interface (set before the router runs)
    PointerEvent event;   // its finger and position (the last one when none is down); owner on a press
  };

  /// A hold on one finger: live from the press until that finger lifts or is cancelled, or the
  /// component that took it is gone (a scene change). An empty hold is never live.
  class Hold {
   public:
    Hold() = default;
    [[nodiscard]] bool live() const;
    [[nodiscard]] int pointerId() const;
    /// Where the finger is now; the last place it was once the hold has ended.
    [[nodiscard]] PointerEvent event() const;

   private:
    friend class PointerRouter;
    struct Finger;
    Hold(std::shared_ptr<Finger> finger, Component* owner, const PointerRouter* router);
    std::weak_ptr<Finger> finger_;
    Ref<Component> owner_;
    const PointerRouter* router_ = nullptr;
  };

  /// Says whether the owner would take a press now, and how high its picture is drawn under the finger
  /// (drawnKey()); nothing when it would not take it.
  using PressProbe = std::function<std::optional<long long>(const PointerEvent&)>;
  /// What counts as a thing of its own when a parent's picture is measured: its subtree is skipped.
  using ThingTest = std::function<bool(const SceneObject&)>;

  PointerRouter(Context& context, Input& input, const Camera& camera, PhysicsWorld& physics,
                RenderWorld& render);
  ~PointerRouter();

  void dispatch();

  [[nodiscard]] Primary primary() const;
  /// An event for a screen point, converted with the main camera now.
  [[nodiscard]] PointerEvent eventAt(Vec2 screen, int pointerId) const;
  /// While a collider's pointer handler runs: the event it is being sent. Otherwise the primary's.
  [[nodiscard]] const PointerEvent& current() const;

  /// How high `thing` is drawn at `world`: the highest draw key among the drawn pictures (active,
  /// enabled, not fully transparent) of the thing and its descendants, skipping descendants that are
  /// things of their own (by default: that carry a collider). Pictures whose box holds the point count
  /// first; without any, the highest of them all (a collider wider than its picture); kNothingDrawn
  /// when nothing is drawn.
  [[nodiscard]] long long drawnKey(const SceneObject& thing, Vec2 world, const ThingTest& isThing = {}) const;
  /// Of the colliders within `radius` of `world` on `layerMask` that `accept` takes, the one whose
  /// object is drawn on top (drawnKey); on equal keys (nothing drawn) the nearer. nullptr when none.
  [[nodiscard]] Collider* pick(Vec2 world, float radius, uint32_t layerMask,
                               const std::function<bool(Collider&)>& accept = {},
                               const ThingTest& isThing = {}) const;
  /// The object a press at this screen point would go down on, by the same rule dispatch() uses (the
  /// collider drawn on top under it); nullptr when there is none. The interface is not asked: a point
  /// the interface takes never reaches a collider (UiSystem::raycast tells).
  [[nodiscard]] SceneObject* objectAt(Vec2 screen);

  /// Registers a press target (see PressProbe); it takes part while `owner` lives. Returns an id for
  /// removePressTarget(), never 0.
  int addPressTarget(Component& owner, PressProbe probe);
  void removePressTarget(int id);

  /// A hold on the finger of `event` for `owner` (an empty one when that finger is not down).
  [[nodiscard]] Hold hold(const PointerEvent& event, Component& owner);
  /// Marks the finger as taken by `owner` until it lifts (or the owner is gone): a finger can be taken
  /// by one thing only. claimedBy() tells who has it.
  void claim(int pointerId, Component& owner);
  [[nodiscard]] Component* claimedBy(int pointerId) const;

 private:
  [[nodiscard]] Collider* topmostAt(Vec2 worldPoint) const;
  void send(SceneObject& object, void (Component::*handler)(), const char* moment);
  void end();
  void sync() const;
  [[nodiscard]] std::shared_ptr<Hold::Finger> finger(int pointerId) const;
  Component* arbitrate(const PointerEvent& press);

  struct PressTarget {
    int id;
    Ref<Component> owner;
    PressProbe probe;
  };

  Context& context_;
  Input& input_;
  const Camera& camera_;
  PhysicsWorld& physics_;
  RenderWorld& render_;
  Ref<Collider> collider_;  // the collider the pointer went down on
  Ref<SceneObject> object_;
  int routedId_ = -1;  // the finger it went down with
  std::vector<PressTarget> pressTargets_;
  int nextTargetId_ = 1;
  Ref<Component> pressOwner_;                                   // the owner of this frame's primary press
  unsigned long long pressFrame_ = ~0ull;                       // the input frame pressOwner_ belongs to
  mutable std::vector<std::shared_ptr<Hold::Finger>> fingers_;  // the fingers down, by press order
  mutable unsigned long long syncedFrame_ = ~0ull;
  PointerEvent sending_;
  bool isSending_ = false;
  mutable PointerEvent primaryEvent_;
};

}  // namespace engine
