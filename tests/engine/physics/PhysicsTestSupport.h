/*
 * Tests place objects in a private engine, advance it one fixed physics step at a time and compare
 * the strings that a recording component has collected. Builders create the object first and then
 * attach a collider or body to it, so a test decides which sides carry what. Callbacks funnel into
 * one ordered list per recorder, and an optional hook runs afterwards to let a test react in the
 * middle of dispatch. The builders return raw pointers that the world can invalidate by destroying
 * the object.
 */
#pragma once
// A fresh engine per test, helpers to build objects with colliders, and a component that writes down
// every trigger and pointer call it gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"

namespace physics_test {

/// Records "enter:other", "stay:other", "exit:other", "down", "drag", "up".
class Probe : public engine::Component {
 public:
  std::vector<std::string> events;
  // Hooks run after the event is stored. A hook that destroys the other object therefore still
  // leaves the event in the list, with the name already copied into the string.
  std::function<void(const std::string& kind, engine::Collider& other)> onTrigger;
  std::function<void(const std::string& kind)> onPointer;

  void onTriggerEnter(engine::Collider& o) override { record("enter", o); }
  void onTriggerStay(engine::Collider& o) override { record("stay", o); }
  void onTriggerExit(engine::Collider& o) override { record("exit", o); }
  void onPointerDown() override { pointer("down"); }
  void onPointerDrag() override { pointer("drag"); }
  void onPointerUp() override { pointer("up"); }

  int count(const std::string& e) const {
    return static_cast<int>(std::count(events.begin(), events.end(), e));
  }

 private:
  void record(const std::string& kind, engine::Collider& o) {
    events.push_back(kind + ":" + o.object().name());
    if (onTrigger) onTrigger(kind, o);
  }
  void pointer(const std::string& kind) {
    events.push_back(kind);
    if (onPointer) onPointer(kind);
  }
};

inline engine::EngineConfig testConfig() {
  engine::EngineConfig c;
  c.seed = 1;
  return c;
}

class PhysicsFixture : public ::testing::Test {
 protected:
  engine::Engine e{testConfig()};

  // With a parent, pos is local to it; without one it is a world position. A child at {0, 1} under
  // a parent at {6, 0} ends up at {6, 1}.
  engine::SceneObject* object(const std::string& name, engine::Vec2 pos,
                              engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = e.world().createObject(name, parent);
    if (parent)
      o->transform().setLocalPosition(engine::Vec3(pos));
    else
      o->transform().setPosition(engine::Vec3(pos));
    return o;
  }
  engine::BoxCollider* box(engine::SceneObject* o, engine::Vec2 size, bool trigger = false) {
    auto* c = o->addComponent<engine::BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return c;
  }
  // Gravity is off by default, so a dynamic body stays where the test put it unless the test
  // passes a scale.
  engine::Rigidbody* body(engine::SceneObject* o, bool kinematic, float gravityScale = 0) {
    auto* rb = o->addComponent<engine::Rigidbody>();
    rb->isKinematic = kinematic;
    rb->gravityScale = gravityScale;
    return rb;
  }
  /// One frame of exactly one physics step.
  void steps(int n = 1) {
    for (int i = 0; i < n; ++i) e.frame(engine::Clock::kFixedStep);
  }
  engine::PhysicsWorld& physics() { return e.physics(); }
};

// Keeps the order and the duplicates of the input. Entries must not be null, because each one is
// dereferenced.
inline std::vector<std::string> names(const std::vector<engine::Collider*>& cs) {
  std::vector<std::string> out;
  for (auto* c : cs) out.push_back(c->object().name());
  return out;
}

}  // namespace physics_test
