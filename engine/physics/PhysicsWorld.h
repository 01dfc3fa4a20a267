#pragma once
// One Box2D world per engine: colliders, rigid bodies, trigger contacts and queries.
//
// Call order. The frame loop calls step() once per fixed step (0.02 s of scaled time, none while time is
// frozen); the pointer router of engine/input asks overlapPoint() what lies under the finger. Each step first
// brings the physics world up to date with the scene (positions, rotations, scales, sizes, trigger flags,
// rigid bodies added or removed), then simulates, writes the moved bodies back to their transforms, and at
// last sends the trigger contacts, outside the physics library's callbacks, each at the callback boundary:
//   exits (including those of colliders disabled or hidden since the last step), then enters, then stays;
//   each list by the pair's creation order (the older collider of a pair first, then the younger).
// A trigger contact is any overlap of two colliders of which at least one is a trigger and at least one
// is carried by a rigid body; it reaches every component of both objects (onTriggerEnter/Stay/Exit), the
// older collider's object first. A collider that is destroyed sends its exits at once, at destruction.
//
// Queries see each collider where its object stood at this frame's first physics step or first query
// (moves made later in the same frame are seen from the next frame on); a collider enabled since is seen
// where it was enabled. They include triggers and skip colliders destroyed this frame. The Collider
// pointers they return stay valid until the end of the frame (check alive() after calling game code).
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"

class b2World;
class b2Body;
class b2Fixture;

namespace engine {

class Context;
class SceneObject;
class Collider;
class Component;
class Rigidbody;
struct ColliderShape;

class PhysicsWorld {
 public:
  /// A ray this long (world units) stands for an unlimited one.
  static constexpr float kLongRay = 10000.0f;
  static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

  explicit PhysicsWorld(Context& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// One fixed step, then trigger contacts are dispatched.
  void step(float dt);
  /// The world centre of the first enabled collider on `object`, if it has one (scripts aim here).
  [[nodiscard]] std::optional<Vec2> colliderCenter(const SceneObject& object) const;

  // Queries. Layer masks select objects by layer bit (1 << object.layer()).

  /// Colliders containing `point` (edges included), in creation order.
  [[nodiscard]] std::vector<Collider*> overlapPoint(Vec2 point, uint32_t layerMask = Layers::kAll);
  /// Colliders within `radius` world units of `center`: nearest first (distance from the centre to the
  /// collider's outline, 0 inside it), equal distances in creation order.
  [[nodiscard]] std::vector<Collider*> overlapCircle(Vec2 center, float radius,
                                                     uint32_t layerMask = Layers::kAll);
  /// Colliders overlapping or touching `collider` (itself excluded), in creation order. Empty when
  /// `collider` takes part in nothing (disabled, hidden, zero scale).
  [[nodiscard]] std::vector<Collider*> overlapCollider(const Collider& collider,
                                                       uint32_t layerMask = Layers::kAll);
  /// Every collider the ray goes through, one hit each, nearest first, equal distances in creation order.
  /// Colliders containing the origin are hits at distance 0. `direction` need not be unit length; a zero
  /// or invalid direction finds nothing. kUnlimited (or anything beyond kLongRay) means kLongRay.
  [[nodiscard]] std::vector<RaycastHit> raycast(Vec2 origin, Vec2 direction, float maxDistance = kUnlimited,
                                                uint32_t layerMask = Layers::kAll);
  /// Brings the physics world up to date with the scene now (queries do it once per frame themselves).
  void syncTransforms();

  /// World units per second squared.
  [[nodiscard]] Vec2 gravity() const;
  void setGravity(Vec2 g);

  /// Colliders taking part right now (enabled on an active object), and trigger pairs in contact.
  [[nodiscard]] size_t colliderCount() const { return colliders_.size(); }
  [[nodiscard]] size_t triggerContactCount() const { return pairs_.size(); }

  // Called by Collider and Rigidbody from onEnable/onDisable and their destructors.
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void forgetCollider(Collider& c);
  void addBody(Rigidbody& rb);
  void removeBody(Rigidbody& rb);
  void forgetBody(Rigidbody& rb);

 private:
  class ContactFilter;
  struct Pair {
    uint64_t keyA = 0, keyB = 0;  // serials, keyA < keyB
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool announced = false;  // its enter was sent, so an exit is owed
  };
  struct Event {
    Ref<Collider> a, b;
  };
  enum class Moment { Enter, Stay, Exit };

  void ensureSynced();
  void syncAll();
  void syncBody(Rigidbody& rb);
  void syncCollider(Collider& c);
  void applyMass(Rigidbody& rb);
  void destroyFixtures(Collider& c);
  /// The shared static body a collider without a rigid body puts its fixtures on.
  [[nodiscard]] b2Body* hostOf(Collider& c);
  void leaveHost(Collider& c);
  void writeBack();
  void dispatchContacts();
  void deliver(Collider& self, Collider& other, Moment moment);
  [[nodiscard]] Pair* findPair(uint64_t keyA, uint64_t keyB);
  [[nodiscard]] Rigidbody* carrierOf(const Collider& c) const;
  [[nodiscard]] bool acceptable(const Collider& c, uint32_t layerMask) const;

  Context& engine_;
  std::unique_ptr<ContactFilter> filter_;
  std::unique_ptr<b2World> world_;
  std::vector<Collider*> colliders_;  // registered, in creation order
  std::vector<Rigidbody*> bodies_;    // registered, in registration order
  std::vector<Pair> pairs_;           // trigger pairs in contact after the last step, by key
  std::vector<Event> pendingExits_;   // of colliders that left since the last step
  std::vector<ColliderShape> scratch_;
  // Static colliders' fixtures stand in the world frame on a few shared static bodies, a bounded number
  // on each: every step of the physics library visits every body, and a room has thousands of colliders
  // (freeing a fixture walks its body's list, hence the bound).
  static constexpr int kHostCapacity = 32;
  struct Host {
    b2Body* body = nullptr;
    int users = 0;
  };
  std::vector<Host> hosts_;
  size_t openHost_ = 0;  // where to look for room first
  uint64_t syncedFrame_ = UINT64_MAX;
  uint64_t syncedChanges_ = UINT64_MAX;  // Transform::changeCount() at the end of the last sync
  bool dirty_ = true;                    // bodies came or went: the next query syncs again
};

}  // namespace engine
