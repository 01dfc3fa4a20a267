/*
 * Checks the physics world's queries (point, circle, collider and ray) against scenes built by
 * hand, with positions chosen so that a wrong transform, order or filter changes the answer. Each
 * test places objects through the shared fixture, queries, and compares names or counts, mostly on
 * values that can be worked out on paper. New colliders, layer changes, disabling and destruction
 * are expected in the very next query. Moved transforms and rewritten collider fields are checked
 * only after a step or a frame, so that call has to stay between the write and the query.
 */
#include "PhysicsTestSupport.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Layers.h"

using namespace engine;
using physics_test::names;
using physics_test::PhysicsFixture;

namespace {

// Adds nothing to the fixture; TEST_F takes the suite's name from a class, so this one keeps these
// tests apart from others built on PhysicsFixture.
class PhysicsQueryTest : public PhysicsFixture {};

TEST_F(PhysicsQueryTest, RotatedAndScaledBoxesCoverTheRightPoints) {
  // A 2 x 0.2 plank, offset 1 to the right, on a child turned 90 degrees under a parent scaled 2 and
  // moved to (1, 1): in the world it stands upright, 0.4 wide and 4 tall, its centre at (1, 3).
  SceneObject* parent = object("Parent", {1, 1});
  parent->transform().setLocalScale({2, 2, 1});
  SceneObject* plank = object("Plank", {0, 0}, parent);
  plank->transform().setLocalEulerAngles({0, 0, 90});
  BoxCollider* c = box(plank, {2, 0.2f});
  // The offset is in the plank's own space, so it turns and scales with it: (1, 0) turned 90
  // degrees is (0, 1), doubled by the parent is (0, 2), and added to (1, 1) gives the centre (1,
  // 3).
  c->offset = {1, 0};
  struct Probe {
    Vec2 point;
    bool inside;
  };
  // The upright plank covers x 0.8 to 1.2 and y 1 to 5, and the probes sit 0.05 to 0.1 on either
  // side of those edges. The last one, (3, 1), is where the centre would be if the rotation were
  // ignored.
  const Probe probes[] = {
      {{1, 3}, true},     {{1, 4.9f}, true},  {{1, 1.1f}, true},   {{1.15f, 3}, true},
      {{1, 5.1f}, false}, {{1, 0.9f}, false}, {{1.25f, 3}, false}, {{3, 1}, false},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(testing::Message() << "(" << p.point.x << ", " << p.point.y << ")");
    EXPECT_EQ(physics().overlapPoint(p.point).size(), p.inside ? 1u : 0u);
  }
  Vec2 center = *physics().colliderCenter(*plank);
  EXPECT_NEAR(center.x, 1, 1e-5);
  EXPECT_NEAR(center.y, 3, 1e-5);

  // A mirrored object mirrors its offset too.
  plank->transform().setLocalEulerAngles({});
  plank->transform().setLocalScale({-1, 1, 1});
  steps();
  // Mirrored, the centre is 1 - 2 = -1 and the plank spans x -3 to 1. With the offset left
  // unmirrored it would span 1 to 5 and hold the second point instead.
  EXPECT_EQ(physics().overlapPoint({-2.5f, 1}).size(), 1u);
  EXPECT_TRUE(physics().overlapPoint({4.5f, 1}).empty());
}

TEST_F(PhysicsQueryTest, CircleQueryListsNearestFirstThenByCreationAndHonoursLayers) {
  Layers& layers = e.layers();
  int items = layers.define("InteractableObject");
  SceneObject* far = object("Far", {0.55f, 0});  // edge 0.05 from the query point
  box(far, {0.1f, 0.1f});
  SceneObject* inside = object("Inside", {0, 0});
  box(inside, {1, 1}, true);  // triggers count
  SceneObject* twin = object("Twin", {0, 0});
  twin->addComponent<CircleCollider>()->radius = 0.2f;
  SceneObject* out = object("Out", {0.7f, 0});
  box(out, {0.1f, 0.1f});
  SceneObject* off = object("Off", {0, 0});
  box(off, {1, 1})->setEnabled(false);
  far->setLayer(items);
  // On the filtered layer but with its edge 0.65 from the origin, so a matching layer alone must
  // not bring it into the results.
  out->setLayer(items);

  // Inside and Twin both contain the centre, so both are at distance 0 and creation order decides.
  // Far comes last although it was created first; its edge is exactly 0.5 away, so touching the
  // circle counts.
  EXPECT_EQ(names(physics().overlapCircle({0, 0}, 0.5f)),
            (std::vector<std::string>{"Inside", "Twin", "Far"}));
  EXPECT_EQ(names(physics().overlapCircle({0, 0}, 0.5f, 1u << items)), (std::vector<std::string>{"Far"}));
  // From (0.45, 0) Twin's edge is 0.25 away and Out's is 0.2, both beyond 0.1; Inside reaches to x
  // = 0.5 and so contains the point.
  EXPECT_EQ(names(physics().overlapCircle({0.45f, 0}, 0.1f)), (std::vector<std::string>{"Inside", "Far"}));
  EXPECT_EQ(names(physics().overlapPoint({0.1f, 0.1f})), (std::vector<std::string>{"Inside", "Twin"}));
  EXPECT_TRUE(physics().overlapCircle({0, 0}, -1).empty());
  EXPECT_TRUE(physics().overlapCircle({NAN, 0}, 1).empty());

  // Destroyed this frame: gone from results at once.
  e.world().destroy(inside);
  EXPECT_EQ(names(physics().overlapPoint({0.1f, 0.1f})), (std::vector<std::string>{"Twin"}));
}

TEST_F(PhysicsQueryTest, OverlapColliderFindsTouchingAndOverlappingOthersInCreationOrder) {
  SceneObject* item = object("Item", {0, 0});
  BoxCollider* mine = box(item, {2, 2});
  SceneObject* touching = object("Touching", {1.5f, 0});  // its left edge on our right edge
  box(touching, {1, 1});
  SceneObject* above = object("Above", {0, 1.2f});
  above->addComponent<CapsuleCollider>()->size = {0.5f, 1};
  // Half the diagonal of a 0.5 square is about 0.354, so the tip reaches x = 0.946, past our edge
  // at 1. Unturned, the box would stop at 1.05 and be missed.
  SceneObject* corner = object("Corner", {1.3f, 0.8f});  // a diamond whose left tip pokes in
  corner->transform().setLocalEulerAngles({0, 0, 45});
  box(corner, {0.5f, 0.5f}, true);
  SceneObject* clear = object("Clear", {1.4f, 0.8f});  // its tip stops 0.05 short
  clear->transform().setLocalEulerAngles({0, 0, 45});
  box(clear, {0.5f, 0.5f});

  // The queried collider is not in its own results, and triggers such as Corner count as others
  // do.
  EXPECT_EQ(names(physics().overlapCollider(*mine)),
            (std::vector<std::string>{"Touching", "Above", "Corner"}));
  mine->setEnabled(false);
  EXPECT_TRUE(physics().overlapCollider(*mine).empty());
}

TEST_F(PhysicsQueryTest, RayCastsReturnEveryHitNearestFirst) {
  auto at = [&](const char* name, Vec2 p) { return object(name, p); };
  box(at("Start", {0, 0}), {1, 1});  // the ray starts inside it
  box(at("Near", {0, 3}), {1, 1}, true);
  at("Round", {0, 6})->addComponent<CircleCollider>()->radius = 0.5f;
  box(at("Twin", {0, 6}), {1, 1});  // same distance as Round: creation order decides
  SceneObject* far = at("Far", {0, 500});
  box(far, {1, 1});
  box(at("Aside", {3, 3}), {1, 1});

  // The direction has length 5 on purpose: distances must come out in world units, not in
  // multiples of the direction vector. Near's lower edge is at 2.5, which would read 0.5 if the
  // vector were used as it is.
  std::vector<RaycastHit> hits = physics().raycast({0, 0}, {0, 5});
  ASSERT_EQ(hits.size(), 5u);
  std::vector<std::string> order;
  for (auto& h : hits) order.push_back(h.collider->object().name());
  EXPECT_EQ(order, (std::vector<std::string>{"Start", "Near", "Round", "Twin", "Far"}));
  EXPECT_FLOAT_EQ(hits[0].distance, 0);
  EXPECT_NEAR(hits[1].distance, 2.5f, 1e-4);
  EXPECT_NEAR(hits[1].point.y, 2.5f, 1e-4);
  EXPECT_NEAR(hits[1].normal.y, -1.0f, 1e-4);
  EXPECT_NEAR(hits[4].distance, 499.5f, 1e-3);

  // A limit of 4 keeps Start at 0 and Near at 2.5, and cuts off Round and Twin at 5.5.
  EXPECT_EQ(physics().raycast({0, 0}, {0, 1}, 4).size(), 2u);
  // Cast downwards, the ray first meets the tops of Round and Twin at y = 6.5, and 10 - 6.5 = 3.5.
  EXPECT_NEAR(physics().raycast({0, 10}, {0, -1}).front().distance, 3.5f, 1e-4);
  far->setLayer(3);
  EXPECT_EQ(physics().raycast({0, 0}, {0, 1}, PhysicsWorld::kUnlimited, 1u << 3).size(), 1u);
  // A direction of no length, a NaN or a negative limit gives an empty result, not an error.
  EXPECT_TRUE(physics().raycast({0, 0}, {0, 0}).empty());
  EXPECT_TRUE(physics().raycast({0, 0}, {NAN, 1}).empty());
  EXPECT_TRUE(physics().raycast({0, 0}, {0, 1}, -1).empty());
}

TEST_F(PhysicsQueryTest, QueriesSeeMovesFromTheNextFrameAndNewCollidersAtOnce) {
  SceneObject* item = object("Item", {0, 0});
  box(item, {1, 1});
  EXPECT_EQ(physics().overlapPoint({0, 0}).size(), 1u) << "found in the frame it was added";
  item->transform().setPosition({5, 0, 0});
  e.frame(1.0f / 60);
  EXPECT_EQ(physics().overlapPoint({5, 0}).size(), 1u);
  EXPECT_TRUE(physics().overlapPoint({0, 0}).empty());

  // An object without a collider and one whose collider is disabled both give an empty optional,
  // so callers must test it before reading a centre.
  EXPECT_FALSE(physics().colliderCenter(*e.world().createObject("Bare")).has_value());
  item->getComponent<BoxCollider>()->setEnabled(false);
  EXPECT_FALSE(physics().colliderCenter(*item).has_value());
}

TEST_F(PhysicsQueryTest, ARoomAtRestStillSeesFieldsWrittenInCodeAndMovesAmongManyStaticColliders) {
  // More colliders than one shared static body holds, standing still for a few frames first, so that
  // nothing but the fields written below can tell the physics world anything changed.
  std::vector<SceneObject*> crowd;
  for (int i = 0; i < 80; ++i) {
    crowd.push_back(object("Crowd" + std::to_string(i), {i * 2.0f, 10}));
    box(crowd.back(), {1, 1});
  }
  auto* square = box(object("Square", {0, 0}), {1, 1});
  auto* round = object("Round", {0, 3})->addComponent<CircleCollider>();
  auto* pill = object("Pill", {0, 6})->addComponent<CapsuleCollider>();
  auto* shifted = box(object("Shifted", {0, -3}), {1, 1});
  steps(3);
  // Each write is stored as a function and run inside the loop, after the point has been seen
  // empty; run any earlier, it would spoil that first check.
  struct Case {
    const char* what;
    std::function<void()> write;
    Vec2 newlyInside;
  };
  // Each point lies just within the new shape: the box 3 wide reaches x = 1.5, the circle covers
  // 1.2 from its centre, the capsule 3 tall ends at y = 7.5, and the offset moves the last box
  // onto (4, -3).
  const Case cases[] = {
      {"a box's size",
       [&] {
         square->size = {3, 1};
       },
       {1.2f, 0}},
      {"a circle's radius", [&] { round->radius = 1.5f; }, {1.2f, 3}},
      {"a capsule's size",
       [&] {
         pill->size = {0.5f, 3};
       },
       {0, 7.3f}},
      {"an offset",
       [&] {
         shifted->offset = {4, 0};
       },
       {4, -3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(physics().overlapPoint(c.newlyInside).empty());
    c.write();
    steps();
    EXPECT_EQ(physics().overlapPoint(c.newlyInside).size(), 1u);
  }
  pill->direction = CapsuleCollider::Direction::Horizontal;
  steps();
  EXPECT_TRUE(physics().overlapPoint({0, 7.3f}).empty()) << "turned on its side";

  // Moves, removals and rotations among colliders that share a static body.
  crowd[40]->transform().setPosition({-20, -20, 0});
  e.world().destroy(crowd[41]);
  crowd[42]->transform().setLocalEulerAngles({0, 0, 45});
  steps();
  EXPECT_EQ(names(physics().overlapPoint({-20, -20})), std::vector<std::string>{"Crowd40"});
  EXPECT_TRUE(physics().overlapPoint({80, 10}).empty());
  EXPECT_TRUE(physics().overlapPoint({82, 10}).empty()) << "destroyed";
  // Crowd42 stands at x = 84. Turned 45 degrees, its corners reach 0.707 along the axes, so 0.65
  // to the side is now inside, while (0.45, 0.45), inside the unturned box, is now outside.
  EXPECT_EQ(physics().overlapPoint({84 + 0.65f, 10}).size(), 1u) << "a corner turned out to the side";
  EXPECT_TRUE(physics().overlapPoint({84 + 0.45f, 10.45f}).empty()) << "a corner turned away";
  // Crowd39 and Crowd43, the neighbours on either side of the three changed colliders, must have
  // stayed where they were.
  EXPECT_EQ(physics().overlapPoint({78, 10}).size(), 1u);
  EXPECT_EQ(physics().overlapPoint({86, 10}).size(), 1u);
}

}  // namespace
