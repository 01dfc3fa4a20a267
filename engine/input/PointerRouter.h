#pragma once
// Routes the primary pointer to scene objects: down to every component of the object whose collider is
// top-most under the finger (as drawn: sorting layer, order, then depth), drag every frame while held,
// wherever the finger is, and up at release. The frame loop calls dispatch() once per frame, after the
// user interface has claimed the pointers that land on it.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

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
  PointerRouter(Context& context, Input& input, const Camera& camera, PhysicsWorld& physics,
                RenderWorld& render)
      : context_(context), input_(input), camera_(camera), physics_(physics), render_(render) {}

  void dispatch();
  /// The object a press at this screen point would go down on, by the same rule dispatch() uses (the
  /// top-most drawn collider under it); nullptr when there is none. The interface is not asked: a point
  /// the interface takes never reaches a collider (UiSystem::raycast tells).
  [[nodiscard]] SceneObject* objectAt(Vec2 screen);

 private:
  [[nodiscard]] Collider* topmostAt(Vec2 worldPoint);
  void send(SceneObject& object, void (Component::*handler)(), const char* moment);
  void end();

  Context& context_;
  Input& input_;
  const Camera& camera_;
  PhysicsWorld& physics_;
  RenderWorld& render_;
  Ref<Collider> collider_;  // the collider the pointer went down on
  Ref<SceneObject> object_;
};

}  // namespace engine
