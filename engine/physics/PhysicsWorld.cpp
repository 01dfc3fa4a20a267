#include "engine/physics/PhysicsWorld.h"

// Notes on how the scene meets Box2D.
//
// - A collider that no rigid body carries has its fixtures in the world frame on one of a few shared
//   static bodies; a rigid body's colliders (on its object and its children) are fixtures of the rigid
//   body's body, placed in its frame. Fixtures are rebuilt when what they were built from changes (size,
//   offset, scale, trigger flag, carrier, and for a static one its place), and only then: rebuilding is
//   what a scale tween or a static collider's move costs.
// - Box2D makes contacts only where a dynamic body takes part, so kinematic rigid bodies run as dynamic
//   bodies without gravity whose collision responses are switched off (ContactFilter::PreSolve): that
//   way they meet static colliders and each other, which a Box2D kinematic body never does.
// - Bodies never sleep: a sleeping body misses a sensor that was teleported onto it.
// - Trigger contacts are not taken from BeginContact/EndContact (those also fire inside DestroyFixture
//   and CreateFixture, i.e. inside our own calls and the game's); after each step the touching pairs are
//   read from the contact list and compared with the previous step's. A fixture rebuilt during a scale
//   tween is therefore no exit and enter, just a stay.
// - Queries measure against the exact shapes: polygons without Box2D's skin radius.

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/Clock.h"
#include "engine/core/Context.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

constexpr float kScaleEpsilon = 1e-6f;  // below this a scale axis counts as zero
constexpr float kShapeEpsilon =
    1e-5f;  // shape changes smaller than this (world units, radians) keep the fixture
constexpr float kTouchEpsilon = 1e-5f;  // overlap queries: closer than this counts as touching
constexpr float kFriction = 0.4f;
constexpr Vec2 kDefaultGravity{0, -9.81f};

bool finite(float f) {
  return std::isfinite(f);
}
bool finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
b2Vec2 toB2(Vec2 v) {
  return {v.x, v.y};
}
Vec2 fromB2(b2Vec2 v) {
  return {v.x, v.y};
}

Collider* colliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}
Rigidbody* rigidbodyOf(b2Body* b) {
  return reinterpret_cast<Rigidbody*>(b->GetUserData().pointer);
}

bool near(float a, float b) {
  return std::abs(a - b) <= kShapeEpsilon;
}
bool near(Vec2 a, Vec2 b) {
  return near(a.x, b.x) && near(a.y, b.y);
}

bool sameShapes(const std::vector<ColliderShape>& a, const std::vector<ColliderShape>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const ColliderShape &x = a[i], &y = b[i];
    if (x.kind != y.kind || !near(x.center, y.center) || !near(x.halfExtents, y.halfExtents) ||
        !near(x.angle, y.angle) || !near(x.radius, y.radius))
      return false;
  }
  return true;
}

/// The exact outline of a fixture's shape for distance tests (no polygon skin).
b2DistanceProxy exactProxy(const b2Fixture& f) {
  b2DistanceProxy p;
  p.Set(f.GetShape(), 0);
  if (f.GetShape()->GetType() == b2Shape::e_polygon) p.m_radius = 0;
  return p;
}

b2DistanceProxy pointProxy(b2Vec2 point) {
  b2DistanceProxy p;
  p.m_buffer[0] = point;
  p.m_vertices = p.m_buffer;
  p.m_count = 1;
  p.m_radius = 0;
  return p;
}

float distanceBetween(const b2DistanceProxy& a, const b2Transform& xa, const b2DistanceProxy& b,
                      const b2Transform& xb) {
  b2DistanceInput in;
  in.proxyA = a;
  in.proxyB = b;
  in.transformA = xa;
  in.transformB = xb;
  in.useRadii = true;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  return out.distance;
}

float pointDistance(const b2Fixture& f, b2Vec2 point) {
  b2Transform identity;
  identity.SetIdentity();
  return distanceBetween(exactProxy(f), f.GetBody()->GetTransform(), pointProxy(point), identity);
}

class FixtureCollector : public b2QueryCallback {
 public:
  explicit FixtureCollector(std::vector<b2Fixture*>& out) : out_(out) {}
  bool ReportFixture(b2Fixture* fixture) override {
    out_.push_back(fixture);
    return true;
  }

 private:
  std::vector<b2Fixture*>& out_;
};

class RayCollector : public b2RayCastCallback {
 public:
  struct Hit {
    b2Fixture* fixture;
    float fraction;
  };
  explicit RayCollector(std::vector<Hit>& out) : out_(out) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float fraction) override {
    out_.push_back({fixture, fraction});
    return 1.0f;  // keep the whole ray: every hit is wanted
  }

 private:
  std::vector<Hit>& out_;
};

struct Candidate {
  Collider* collider;
  float distance;
  Vec2 point, normal;
};

/// One entry per collider (its smallest distance), then nearest first, ties by creation order.
void keepNearestPerCollider(std::vector<Candidate>& list) {
  std::sort(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) {
    if (a.collider->serial() != b.collider->serial()) return a.collider->serial() < b.collider->serial();
    return a.distance < b.distance;
  });
  list.erase(std::unique(list.begin(), list.end(),
                         [](const Candidate& a, const Candidate& b) { return a.collider == b.collider; }),
             list.end());
  std::stable_sort(list.begin(), list.end(),
                   [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
}

}  // namespace

class PhysicsWorld::ContactFilter : public b2ContactListener {
 public:
  void PreSolve(b2Contact* contact, const b2Manifold*) override {
    // Kinematic bodies are dynamic bodies in disguise: nothing may push them or be pushed by them.
    if (kinematic(contact->GetFixtureA()->GetBody()) || kinematic(contact->GetFixtureB()->GetBody()))
      contact->SetEnabled(false);
  }

 private:
  static bool kinematic(b2Body* b) {
    const Rigidbody* rb = rigidbodyOf(b);
    return rb && rb->isKinematic;
  }
};

PhysicsWorld::PhysicsWorld(Context& engine)
    : engine_(engine),
      filter_(std::make_unique<ContactFilter>()),
      world_(std::make_unique<b2World>(toB2(kDefaultGravity))) {
  world_->SetAllowSleeping(false);
  world_->SetContactListener(filter_.get());
}

PhysicsWorld::~PhysicsWorld() {
  // Anything still registered must not reach into the world being freed.
  for (Collider* c : colliders_) {
    c->world_ = nullptr;
    c->body_ = nullptr;
    c->host_ = -1;
    c->fixtures_.clear();
    c->built_.clear();
  }
  for (Rigidbody* rb : bodies_) {
    rb->world_ = nullptr;
    rb->body_ = nullptr;
  }
  world_->SetContactListener(nullptr);
}

Vec2 PhysicsWorld::gravity() const {
  return fromB2(world_->GetGravity());
}
void PhysicsWorld::setGravity(Vec2 g) {
  if (finite(g)) world_->SetGravity(toB2(g));
}

// ---- registration ----

void PhysicsWorld::addCollider(Collider& c) {
  if (c.world_ == this) return;
  c.world_ = this;
  auto at = std::lower_bound(colliders_.begin(), colliders_.end(), &c,
                             [](const Collider* a, const Collider* b) { return a->serial() < b->serial(); });
  colliders_.insert(at, &c);
  // At once, so a collider added in code is found by queries in the same frame.
  syncCollider(c);
}

void PhysicsWorld::forgetCollider(Collider& c) {
  destroyFixtures(c);
  leaveHost(c);
  c.body_ = nullptr;
  c.world_ = nullptr;
  std::erase(colliders_, &c);
  std::erase_if(pairs_, [&](const Pair& p) { return p.a == &c || p.b == &c; });
}

void PhysicsWorld::removeCollider(Collider& c) {
  if (c.world_ != this) return;
  std::vector<Pair> ended;
  for (const Pair& p : pairs_)
    if ((p.a == &c || p.b == &c) && p.announced) ended.push_back(p);
  forgetCollider(c);
  if (c.alive()) {
    // Disabled or hidden: the exits go out after the next step, with the others.
    for (const Pair& p : ended) pendingExits_.push_back({Ref<Collider>(p.a), Ref<Collider>(p.b)});
    return;
  }
  // Destroyed: this is the last moment its memory may be handed to the other side.
  for (const Pair& p : ended) {
    Collider& other = p.a == &c ? *p.b : *p.a;
    deliver(other, c, Moment::Exit);
  }
}

void PhysicsWorld::addBody(Rigidbody& rb) {
  if (rb.world_ == this) return;
  rb.world_ = this;
  const Transform& t = rb.transform();
  Vec2 p = t.position().xy();
  float deg = t.rotationZ();
  if (!finite(p) || !finite(deg)) p = {}, deg = 0;
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = toB2(p);
  def.angle = deg * kDegToRad;
  def.allowSleep = false;
  def.linearVelocity = toB2(rb.velocity_);
  def.angularVelocity = rb.angularVelocity_ * kDegToRad;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb.body_ = world_->CreateBody(&def);
  rb.syncedPosition_ = p;
  rb.syncedAngle_ = deg;
  rb.appliedMass_ = 0;
  bodies_.push_back(&rb);
  dirty_ = true;
}

void PhysicsWorld::forgetBody(Rigidbody& rb) {
  if (!rb.body_) return;
  rb.velocity_ = fromB2(rb.body_->GetLinearVelocity());
  rb.angularVelocity_ = rb.body_->GetAngularVelocity() * kRadToDeg;
  // Its colliders' fixtures go with the body; they find a new carrier at the next sync.
  for (Collider* c : colliders_)
    if (c->body_ == &rb) {
      c->fixtures_.clear();
      c->built_.clear();
      c->body_ = nullptr;
    }
  world_->DestroyBody(rb.body_);
  rb.body_ = nullptr;
  rb.world_ = nullptr;
  std::erase(bodies_, &rb);
  dirty_ = true;
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
  if (rb.world_ == this) forgetBody(rb);
}

// ---- keeping Box2D in step with the scene ----

Rigidbody* PhysicsWorld::carrierOf(const Collider& c) const {
  // A room's thousands of colliders have no body at all: comparing types costs a string comparison each.
  if (bodies_.empty()) return nullptr;
  for (const SceneObject* o = &c.object(); o; o = o->parent())
    for (auto& comp : o->components())
      // Asked for every collider at every step: a type comparison, not a dynamic_cast through the
      // component's hierarchy.
      if (Component& any = *comp; typeid(any) == typeid(Rigidbody))
        if (auto& rb = static_cast<Rigidbody&>(any); rb.world_ == this) return &rb;
  return nullptr;
}

void PhysicsWorld::ensureSynced() {
  uint64_t frame = engine_.clock().frameCount();
  if (!dirty_ && syncedFrame_ == frame) return;
  syncAll();
  syncedFrame_ = frame;
  dirty_ = false;
}

void PhysicsWorld::syncTransforms() {
  syncAll();
  syncedFrame_ = engine_.clock().frameCount();
  dirty_ = false;
}

void PhysicsWorld::syncAll() {
  for (Rigidbody* rb : bodies_) syncBody(*rb);
  // With no transform changed since the last sync (every collider's was read then) and no rigid body
  // come or gone, a collider can only be out of date through its own fields: a room at rest checks
  // those instead of building every collider's shapes again.
  const bool still = !dirty_ && syncedChanges_ == Transform::changeCount();
  for (Collider* c : colliders_)
    if (!still || c->fieldsChanged()) syncCollider(*c);
  for (Rigidbody* rb : bodies_) applyMass(*rb);
  syncedChanges_ = Transform::changeCount();
}

void PhysicsWorld::syncBody(Rigidbody& rb) {
  b2Body* body = rb.body_;
  const Transform& t = rb.transform();
  Vec2 p = t.position().xy();
  float deg = t.rotationZ();
  if (finite(p) && finite(deg) && (p != rb.syncedPosition_ || deg != rb.syncedAngle_)) {
    // Game code moved the object: teleport, keeping the velocity.
    body->SetTransform(toB2(p), deg * kDegToRad);
    rb.syncedPosition_ = p;
    rb.syncedAngle_ = deg;
  }
  auto orZero = [](float v) { return finite(v) ? v : 0.0f; };
  body->SetGravityScale(rb.isKinematic ? 0.0f : (finite(rb.gravityScale) ? rb.gravityScale : 1.0f));
  body->SetLinearDamping(rb.isKinematic ? 0.0f : std::max(0.0f, orZero(rb.linearDrag)));
  body->SetAngularDamping(rb.isKinematic ? 0.0f : std::max(0.0f, orZero(rb.angularDrag)));
  if (body->IsFixedRotation() != rb.freezeRotation) {
    body->SetFixedRotation(rb.freezeRotation);
    rb.appliedMass_ = 0;
  }
}

void PhysicsWorld::applyMass(Rigidbody& rb) {
  float m = rb.effectiveMass();
  if (rb.appliedMass_ == m) return;
  // Box2D derives mass from area; keep its distribution (centre, inertia) but give it the asked mass.
  b2Body* body = rb.body_;
  body->ResetMassData();
  b2MassData md;
  body->GetMassData(&md);
  float ratio = md.mass > 0 ? m / md.mass : 0.0f;
  md.I = md.I * ratio;
  md.mass = m;
  if (!(md.I > 0) || !finite(md.I)) md.I = 0;
  body->SetMassData(&md);
  rb.appliedMass_ = m;
}

void PhysicsWorld::destroyFixtures(Collider& c) {
  for (b2Fixture* f : c.fixtures_) f->GetBody()->DestroyFixture(f);
  if (!c.fixtures_.empty() && c.body_) c.body_->appliedMass_ = 0;
  c.fixtures_.clear();
  c.built_.clear();
}

b2Body* PhysicsWorld::hostOf(Collider& c) {
  if (c.host_ >= 0) return hosts_[static_cast<size_t>(c.host_)].body;
  size_t i = openHost_;
  while (i < hosts_.size() && hosts_[i].body && hosts_[i].users >= kHostCapacity) ++i;
  if (i == hosts_.size()) hosts_.emplace_back();
  Host& h = hosts_[i];
  if (!h.body) {
    b2BodyDef def;
    def.type = b2_staticBody;
    h.body = world_->CreateBody(&def);
  }
  ++h.users;
  openHost_ = i;
  c.host_ = static_cast<int>(i);
  return h.body;
}

void PhysicsWorld::leaveHost(Collider& c) {
  if (c.host_ < 0) return;
  const auto i = static_cast<size_t>(c.host_);
  c.host_ = -1;
  Host& h = hosts_[i];
  if (--h.users == 0) {
    world_->DestroyBody(h.body);
    h.body = nullptr;
  }
  openHost_ = std::min(openHost_, i);
}

void PhysicsWorld::syncCollider(Collider& c) {
  Rigidbody* carrier = carrierOf(c);
  const Transform& t = c.transform();
  Vec2 pos = t.position().xy();
  float deg = t.rotationZ();
  Vec3 s = t.lossyScale();
  bool usable = finite(pos) && finite(deg) && finite(s.x) && finite(s.y) && std::abs(s.x) > kScaleEpsilon &&
                std::abs(s.y) > kScaleEpsilon;
  scratch_.clear();
  if (usable) c.buildShapes({s.x, s.y}, scratch_);

  if (carrier) {
    // Into the carrying body's frame (the body stands where its object's transform says).
    const Transform& bt = carrier->transform();
    Vec2 bodyPos = bt.position().xy();
    float bodyDeg = bt.rotationZ();
    if (!finite(bodyPos) || !finite(bodyDeg)) {
      scratch_.clear();
    } else if (&carrier->object() != &c.object()) {
      Vec2 rel = rotate(pos - bodyPos, -bodyDeg);
      float relDeg = deg - bodyDeg;
      for (ColliderShape& sh : scratch_) {
        sh.center = rel + rotate(sh.center, relDeg);
        sh.angle += relDeg * kDegToRad;
      }
    }
  } else {
    // Static: into the world frame of the shared host body (most stand unturned).
    for (ColliderShape& sh : scratch_) {
      sh.center = pos + (deg == 0 ? sh.center : rotate(sh.center, deg));
      sh.angle += deg * kDegToRad;
    }
  }

  c.noteFieldsSynced();
  bool carrierChanged = carrier != c.body_;
  if (carrierChanged || c.isTrigger != c.builtTrigger_ || !sameShapes(scratch_, c.built_)) {
    destroyFixtures(c);
    if (carrier) leaveHost(c);
    c.body_ = carrier;
    b2Body* target = carrier ? carrier->body_ : nullptr;
    if (!carrier && !scratch_.empty()) target = hostOf(c);
    if (target) {
      for (const ColliderShape& sh : scratch_) {
        b2PolygonShape box;
        b2CircleShape circle;
        b2FixtureDef def;
        if (sh.kind == ColliderShape::Kind::Box) {
          box.SetAsBox(sh.halfExtents.x, sh.halfExtents.y, toB2(sh.center), sh.angle);
          def.shape = &box;
        } else {
          circle.m_p = toB2(sh.center);
          circle.m_radius = sh.radius;
          def.shape = &circle;
        }
        def.isSensor = c.isTrigger;
        def.density = 1.0f;
        def.friction = kFriction;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        c.fixtures_.push_back(target->CreateFixture(&def));
      }
      if (carrier) carrier->appliedMass_ = 0;
    }
    c.built_ = scratch_;
    c.builtTrigger_ = c.isTrigger;
  }
}

void PhysicsWorld::writeBack() {
  for (Rigidbody* rb : bodies_) {
    b2Body* body = rb->body_;
    Vec2 p = fromB2(body->GetPosition());
    float deg = body->GetAngle() * kRadToDeg;
    if (!finite(p) || !finite(deg)) continue;
    Transform& t = rb->transform();
    bool moved = p != rb->syncedPosition_;
    bool turned = std::abs(deg - rb->syncedAngle_) > 1e-4f;
    if (!moved && !turned) continue;
    if (moved) t.setPosition(Vec3(p, t.position().z));
    if (turned) {
      Vec3 e = t.eulerAngles();
      t.setEulerAngles({e.x, e.y, deg});
    }
    // What the transform reads back, so the next sync does not take rounding for a teleport.
    rb->syncedPosition_ = t.position().xy();
    rb->syncedAngle_ = t.rotationZ();
  }
}

// ---- stepping and trigger contacts ----

void PhysicsWorld::step(float dt) {
  if (!(dt > 0) || !finite(dt)) return;
  syncTransforms();
  for (Rigidbody* rb : bodies_) {
    if (rb->pendingForce_ != Vec2{} && !rb->isKinematic)
      rb->body_->ApplyForceToCenter(toB2(rb->pendingForce_), true);
    rb->pendingForce_ = {};
  }
  world_->Step(dt, 8, 3);
  writeBack();
  dispatchContacts();
}

PhysicsWorld::Pair* PhysicsWorld::findPair(uint64_t keyA, uint64_t keyB) {
  auto it =
      std::lower_bound(pairs_.begin(), pairs_.end(), std::pair{keyA, keyB}, [](const Pair& p, auto key) {
        return std::pair{p.keyA, p.keyB} < key;
      });
  if (it == pairs_.end() || it->keyA != keyA || it->keyB != keyB) return nullptr;
  return &*it;
}

void PhysicsWorld::dispatchContacts() {
  std::vector<Pair> now;
  for (b2Contact* contact = world_->GetContactList(); contact; contact = contact->GetNext()) {
    if (!contact->IsTouching()) continue;
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (!fa->IsSensor() && !fb->IsSensor()) continue;
    Collider* a = colliderOf(fa);
    Collider* b = colliderOf(fb);
    if (a == b) continue;
    if (a->serial() > b->serial()) std::swap(a, b);
    now.push_back({a->serial(), b->serial(), a, b, false});
  }
  auto byKey = [](const Pair& x, const Pair& y) {
    return std::pair{x.keyA, x.keyB} < std::pair{y.keyA, y.keyB};
  };
  std::sort(now.begin(), now.end(), byKey);
  now.erase(std::unique(now.begin(), now.end(),
                        [](const Pair& x, const Pair& y) { return x.keyA == y.keyA && x.keyB == y.keyB; }),
            now.end());

  std::vector<Event> exits = std::move(pendingExits_);
  pendingExits_.clear();
  std::vector<std::pair<uint64_t, uint64_t>> enters, stays;
  size_t i = 0, j = 0;
  while (i < pairs_.size() || j < now.size()) {
    if (j == now.size() || (i < pairs_.size() && byKey(pairs_[i], now[j]))) {
      if (pairs_[i].announced) exits.push_back({Ref<Collider>(pairs_[i].a), Ref<Collider>(pairs_[i].b)});
      ++i;
    } else if (i == pairs_.size() || byKey(now[j], pairs_[i])) {
      enters.emplace_back(now[j].keyA, now[j].keyB);
      ++j;
    } else {
      now[j].announced = pairs_[i].announced;
      if (now[j].announced)
        stays.emplace_back(now[j].keyA, now[j].keyB);
      else
        enters.emplace_back(now[j].keyA, now[j].keyB);
      ++i, ++j;
    }
  }
  pairs_ = std::move(now);

  // Handlers may enable, disable, create and destroy anything: each event is checked as it comes.
  for (Event& e : exits) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) continue;
    deliver(*a, *b, Moment::Exit);
    deliver(*b, *a, Moment::Exit);
  }
  auto run = [&](const std::vector<std::pair<uint64_t, uint64_t>>& keys, Moment moment) {
    for (auto [ka, kb] : keys) {
      Pair* p = findPair(ka, kb);
      if (!p || !p->a->alive() || !p->b->alive()) continue;
      p->announced = true;
      Collider* a = p->a;
      Collider* b = p->b;
      deliver(*a, *b, moment);
      deliver(*b, *a, moment);
    }
  };
  run(enters, Moment::Enter);
  run(stays, Moment::Stay);
}

void PhysicsWorld::deliver(Collider& self, Collider& other, Moment moment) {
  if (!self.alive()) return;
  SceneObject& o = self.object();
  if (!o.alive() || !o.activeInHierarchy()) return;
  // Handlers may add components: go over the ones there now (memory lives to the end of the frame).
  std::vector<Component*> targets;
  targets.reserve(o.components().size());
  for (auto& c : o.components()) targets.push_back(c.get());
  for (Component* c : targets) {
    if (!c->alive()) continue;
    switch (moment) {
      case Moment::Enter:
        engine_.guard(c, "onTriggerEnter", [&] { c->onTriggerEnter(other); });
        break;
      case Moment::Stay:
        engine_.guard(c, "onTriggerStay", [&] { c->onTriggerStay(other); });
        break;
      case Moment::Exit:
        engine_.guard(c, "onTriggerExit", [&] { c->onTriggerExit(other); });
        break;
    }
  }
}

// ---- queries ----

bool PhysicsWorld::acceptable(const Collider& c, uint32_t layerMask) const {
  return c.alive() && c.world_ == this && (layerMask & (1u << (c.object().layer() & 31))) != 0;
}

std::vector<Collider*> PhysicsWorld::overlapPoint(Vec2 point, uint32_t layerMask) {
  std::vector<Collider*> out = overlapCircle(point, 0, layerMask);
  std::sort(out.begin(), out.end(),
            [](const Collider* a, const Collider* b) { return a->serial() < b->serial(); });
  return out;
}

std::vector<Collider*> PhysicsWorld::overlapCircle(Vec2 center, float radius, uint32_t layerMask) {
  if (!finite(center) || !finite(radius) || radius < 0) return {};
  ensureSynced();
  std::vector<b2Fixture*> fixtures;
  FixtureCollector collect(fixtures);
  b2AABB box;
  box.lowerBound = toB2(center - Vec2{radius, radius});
  box.upperBound = toB2(center + Vec2{radius, radius});
  world_->QueryAABB(&collect, box);
  std::vector<Candidate> found;
  for (b2Fixture* f : fixtures) {
    Collider* c = colliderOf(f);
    if (!acceptable(*c, layerMask)) continue;
    float d = pointDistance(*f, toB2(center));
    if (d <= radius + kTouchEpsilon) found.push_back({c, d, {}, {}});
  }
  keepNearestPerCollider(found);
  std::vector<Collider*> out;
  out.reserve(found.size());
  for (auto& f : found) out.push_back(f.collider);
  return out;
}

std::vector<Collider*> PhysicsWorld::overlapCollider(const Collider& collider, uint32_t layerMask) {
  ensureSynced();
  if (collider.world_ != this || !collider.alive()) return {};
  std::vector<Collider*> out;
  std::vector<b2Fixture*> fixtures;
  for (b2Fixture* mine : collider.fixtures_) {
    fixtures.clear();
    FixtureCollector collect(fixtures);
    world_->QueryAABB(&collect, mine->GetAABB(0));
    b2DistanceProxy mineProxy = exactProxy(*mine);
    for (b2Fixture* f : fixtures) {
      Collider* c = colliderOf(f);
      if (c == &collider || !acceptable(*c, layerMask)) continue;
      if (std::find(out.begin(), out.end(), c) != out.end()) continue;
      float d = distanceBetween(mineProxy, mine->GetBody()->GetTransform(), exactProxy(*f),
                                f->GetBody()->GetTransform());
      if (d <= kTouchEpsilon) out.push_back(c);
    }
  }
  std::sort(out.begin(), out.end(),
            [](const Collider* a, const Collider* b) { return a->serial() < b->serial(); });
  return out;
}

std::vector<RaycastHit> PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float maxDistance,
                                              uint32_t layerMask) {
  float len = direction.length();
  if (!finite(origin) || !finite(len) || len < 1e-6f || std::isnan(maxDistance) || maxDistance < 0) return {};
  ensureSynced();
  Vec2 dir = direction / len;
  float reach = std::min(maxDistance, kLongRay);
  std::vector<Candidate> found;

  // Colliders around the origin: Box2D's ray casts do not report the shape a ray starts in.
  std::vector<b2Fixture*> fixtures;
  FixtureCollector collect(fixtures);
  b2AABB box;
  box.lowerBound = toB2(origin - Vec2{kTouchEpsilon, kTouchEpsilon});
  box.upperBound = toB2(origin + Vec2{kTouchEpsilon, kTouchEpsilon});
  world_->QueryAABB(&collect, box);
  for (b2Fixture* f : fixtures) {
    Collider* c = colliderOf(f);
    if (acceptable(*c, layerMask) && pointDistance(*f, toB2(origin)) <= kTouchEpsilon)
      found.push_back({c, 0.0f, origin, -dir});
  }

  if (reach > 0) {
    std::vector<RayCollector::Hit> hits;
    RayCollector rays(hits);
    world_->RayCast(&rays, toB2(origin), toB2(origin + dir * reach));
    for (auto& h : hits) {
      Collider* c = colliderOf(h.fixture);
      if (!acceptable(*c, layerMask)) continue;
      // Measured again over a short ray: a fraction of a very long one is coarse.
      float rough = h.fraction * reach;
      float shortReach = std::min(reach, rough + 1.0f);
      b2RayCastInput in;
      in.p1 = toB2(origin);
      in.p2 = toB2(origin + dir * shortReach);
      in.maxFraction = 1.0f;
      b2RayCastOutput outHit;
      float distance = rough;
      Vec2 normal;
      if (h.fixture->RayCast(&outHit, in, 0)) {
        distance = outHit.fraction * shortReach;
        normal = fromB2(outHit.normal);
      } else {
        normal = -dir;
      }
      found.push_back({c, distance, origin + dir * distance, normal});
    }
  }
  keepNearestPerCollider(found);
  std::vector<RaycastHit> out;
  out.reserve(found.size());
  for (auto& f : found) out.push_back({f.collider, f.point, f.normal, f.distance});
  return out;
}

std::optional<Vec2> PhysicsWorld::colliderCenter(const SceneObject& object) const {
  for (Collider* c : object.getComponents<Collider>())
    if (c->isActiveAndEnabled()) return c->worldCenter();
  return std::nullopt;
}

}  // namespace engine
