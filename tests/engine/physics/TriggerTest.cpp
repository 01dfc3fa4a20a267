/*
 * Checks which collider pairs produce enter, stay and exit events, and that those events stay
 * correct while objects teleport, toggle, rescale or get destroyed. Scenes are built through the
 * shared fixture, stepped a known number of times, and the recorded strings are compared in order.
 * Expected counts follow from the steps: the first overlapping step gives an enter, later ones
 * give stays, and the step after separation gives an exit. Changes made between steps are
 * therefore checked after another step.
 */
#include "PhysicsTestSupport.h"

using namespace engine;
using physics_test::PhysicsFixture;
using physics_test::Probe;

namespace {

class TriggerTest : public PhysicsFixture {};

enum class Carrier { None, Dynamic, Kinematic };

TEST_F(TriggerTest, ContactsNeedARigidBodyOnOneSideKinematicOnesMeetEverything) {
  struct Case {
    const char* name;
    Carrier a, b;
    bool meets;
  };
  // The last row is the negative case: with no body on either side the pair overlaps but reports
  // nothing. The mixed rows put the body once on the trigger's side and once on the other.
  const Case cases[] = {
      {"dynamic-static", Carrier::Dynamic, Carrier::None, true},
      {"kinematic-static", Carrier::Kinematic, Carrier::None, true},
      {"static-kinematic", Carrier::None, Carrier::Kinematic, true},
      {"kinematic-kinematic", Carrier::Kinematic, Carrier::Kinematic, true},
      {"dynamic-dynamic", Carrier::Dynamic, Carrier::Dynamic, true},
      {"static-static", Carrier::None, Carrier::None, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* a = object(std::string("A-") + c.name, {0, 0});
    // The boxes are 1 wide and 5 apart, so A ends at 0.5 and B starts at 4.5: no contact before
    // the teleport.
    SceneObject* b = object(std::string("B-") + c.name, {5, 0});
    box(a, {1, 1}, true);
    // A alone is a trigger, yet both probes are expected to hear about the contact.
    box(b, {1, 1}, false);
    if (c.a != Carrier::None) body(a, c.a == Carrier::Kinematic);
    if (c.b != Carrier::None) body(b, c.b == Carrier::Kinematic);
    auto* pa = a->addComponent<Probe>();
    auto* pb = b->addComponent<Probe>();
    steps();
    EXPECT_TRUE(pa->events.empty());

    // Teleported on top of each other: a sensor must notice without either side moving by physics.
    b->transform().setPosition({0.5f, 0.2f, 0});
    // Three overlapping steps give one enter and two stays. The separate step after moving B away
    // gives the exit.
    steps(3);
    b->transform().setPosition({5, 0, 0});
    steps();
    std::vector<std::string> expectA, expectB;
    if (c.meets) {
      std::string na = a->name(), nb = b->name();
      expectA = {"enter:" + nb, "stay:" + nb, "stay:" + nb, "exit:" + nb};
      expectB = {"enter:" + na, "stay:" + na, "stay:" + na, "exit:" + na};
    }
    EXPECT_EQ(pa->events, expectA);
    EXPECT_EQ(pb->events, expectB);
    // Later cases reuse the same positions, so this pair is destroyed and a step is run before the
    // next one is built.
    e.world().destroy(a);
    e.world().destroy(b);
    steps();
  }
}

TEST_F(TriggerTest, LaunchedBurgerFallsIntoTheTriggerBelowWhichDestroysIt) {
  SceneObject* destroyer = object("Destroyer", {0, -8});
  box(destroyer, {40, 1}, true);
  auto* probe = destroyer->addComponent<Probe>();
  // Acts on "enter" alone. The destruction itself brings an "exit" through this same hook, and
  // that must not ask for a second destroy.
  probe->onTrigger = [&](const std::string& kind, Collider& other) {
    if (kind == "enter") e.world().destroy(&other.object());
  };

  SceneObject* burger = object("Burger", {0, -3});
  box(burger, {1, 1}, true);
  auto* rb = burger->addComponent<Rigidbody>();
  // The impulse changes the velocity at once, before any step: 13 in gives 13 out, so the body's
  // mass counts as 1 here.
  rb->addImpulse({0, 13});
  EXPECT_FLOAT_EQ(rb->velocity().y, 13.0f);
  // The reference turns false when the object is destroyed, which ends the loop below without
  // touching a dead pointer. The 400 steps are a cap for the case where that never happens.
  Ref<SceneObject> ref(burger);

  float highest = -100;
  for (int i = 0; i < 400 && ref; ++i) {
    steps();
    if (ref) highest = std::max(highest, ref->transform().position().y);
  }
  EXPECT_FALSE(ref) << "the burger never reached the trigger";
  // Starting at -3, the burger has to climb more than 7 units before it falls back to the trigger
  // at -8.
  EXPECT_GT(highest, 4.0f) << "the impulse should have thrown it up first";
  // The exit comes at destruction, so the destroyer learns the burger is gone.
  EXPECT_EQ(probe->events, (std::vector<std::string>{"enter:Burger", "exit:Burger"}));
  EXPECT_EQ(physics().triggerContactCount(), 0u);
}

TEST_F(TriggerTest, BladeTogglingEveryOtherFrameLetsOverlappingBurgersEnterAgain) {
  // A knife with a kinematic body; its blade child is the trigger. Burgers have no rigid body.
  SceneObject* knife = object("Knife", {0, 0});
  body(knife, true);
  // The position is local to the knife, which stands at the origin, so the blade is at world {0,
  // 1}, in the middle of the burger.
  SceneObject* blade = object("Blade", {0, 1}, knife);
  BoxCollider* edge = box(blade, {2, 0.2f}, true);
  auto* bladeProbe = blade->addComponent<Probe>();
  SceneObject* burger = object("Burger", {0, 1});
  box(burger, {1, 1}, true);
  auto* burgerProbe = burger->addComponent<Probe>();

  steps();
  EXPECT_EQ(bladeProbe->events, (std::vector<std::string>{"enter:Burger"}));
  // One step passes while the collider is off, so the exit is delivered before the new enter. The
  // burger has not moved at all in between.
  edge->setEnabled(false);
  steps();
  edge->setEnabled(true);
  steps();
  EXPECT_EQ(bladeProbe->events, (std::vector<std::string>{"enter:Burger", "exit:Burger", "enter:Burger"}));
  EXPECT_EQ(burgerProbe->events, (std::vector<std::string>{"enter:Blade", "exit:Blade", "enter:Blade"}));

  // Hiding the object ends the contact; the hidden side hears nothing.
  burgerProbe->events.clear();
  // Both lists are emptied so that the next checks show just what hiding the blade causes.
  bladeProbe->events.clear();
  blade->setActive(false);
  steps();
  EXPECT_EQ(burgerProbe->events, (std::vector<std::string>{"exit:Blade"}));
  EXPECT_TRUE(bladeProbe->events.empty());

  // Moving the knife carries the blade off the burger.
  blade->setActive(true);
  steps();
  // The blade follows to {6, 1} and spans x from 5 to 7, while the burger ends at 0.5.
  knife->transform().setPosition({6, 0, 0});
  steps();
  EXPECT_EQ(bladeProbe->events, (std::vector<std::string>{"enter:Burger", "exit:Burger"}));
}

TEST_F(TriggerTest, HandlersMayCreateDestroyAndToggleCollidersFreely) {
  SceneObject* zone = object("Zone", {0, 0});
  BoxCollider* zoneBox = box(zone, {2, 2}, true);
  auto* probe = zone->addComponent<Probe>();
  std::vector<SceneObject*> made;
  // The first enter changes the world in four ways while contacts are still being dispatched: it
  // disables the receiving collider, adds a new collider, adds a new body and destroys the
  // visitor.
  probe->onTrigger = [&](const std::string& kind, Collider& other) {
    if (kind != "enter") return;
    zoneBox->setEnabled(false);  // leaves the world inside our own dispatch
    SceneObject* extra = e.world().createObject("Extra");
    auto* c = extra->addComponent<CircleCollider>();
    c->isTrigger = true;
    body(extra, true);
    made.push_back(extra);
    e.world().destroy(&other.object());
  };
  for (int i = 0; i < 3; ++i) {
    // Visitors stand at x = 0, 0.1 and 0.2, all inside the 2 x 2 zone, so three contacts are due
    // in the same step.
    SceneObject* visitor = object("Visitor" + std::to_string(i), {0.1f * i, 0});
    box(visitor, {1, 1});
    body(visitor, false);
  }
  steps();
  EXPECT_EQ(probe->count("enter:Visitor0"), 1);
  // The other two visitors overlap as well, but their enters must not reach a collider that was
  // switched off during the same step.
  EXPECT_EQ(probe->events.size(), 1u) << "the zone was disabled by the first enter";
  steps(2);
  EXPECT_EQ(made.size(), 1u);
  EXPECT_EQ(e.world().find("Visitor0"), nullptr);
  // Visitor1 was never reported and still exists, so enabling the zone again has to produce its
  // first enter.
  zoneBox->setEnabled(true);
  steps();
  EXPECT_EQ(probe->count("enter:Visitor1"), 1);
}

TEST_F(TriggerTest, ScaleChangesKeepTheContactAndZeroScaleTakesPartInNothing) {
  SceneObject* zone = object("Zone", {0, 0});
  box(zone, {1, 1}, true);
  auto* probe = zone->addComponent<Probe>();
  // The zone reaches x = 0.5 and the mover starts at 0.6 - 0.25 = 0.35, an overlap of 0.15 at
  // scale 1.
  SceneObject* mover = object("Mover", {0.6f, 0});
  box(mover, {0.5f, 0.5f});
  body(mover, true);

  steps();
  ASSERT_EQ(probe->events, (std::vector<std::string>{"enter:Mover"}));
  // A growing tween rebuilds the shape every step: still one contact.
  for (int i = 1; i <= 5; ++i) {
    // The scale goes 1.2, 1.4 and so on up to 2. The zone only grows, so the overlap never breaks;
    // the five steps must give five stays and no exit.
    zone->transform().setLocalScale({1 + 0.2f * i, 1 + 0.2f * i, 1});
    steps();
  }
  EXPECT_EQ(probe->count("stay:Mover"), 5);
  EXPECT_EQ(probe->count("exit:Mover"), 0);

  // Zero scale on either axis (or on a parent) ends the contact and never trips the physics library.
  zone->transform().setLocalScale({0, 1, 1});
  steps();
  EXPECT_EQ(probe->count("exit:Mover"), 1);
  // The mover begins at x = 0.35, so the zone is the one collider that could have covered the
  // origin.
  EXPECT_TRUE(physics().overlapPoint({0, 0}).empty());
  zone->transform().setLocalScale({1, 1, 0});  // a zero depth is still a flat 2D shape
  steps();
  EXPECT_EQ(probe->count("enter:Mover"), 2);

  SceneObject* parent = object("Parent", {3, 3});
  // The child's own scale is untouched; its three colliders vanish through the parent's zero scale
  // alone. The body is dynamic with gravity, so the steps also cover a moving body that has no
  // usable shape.
  parent->transform().setLocalScale({0, 0, 0});
  SceneObject* child = object("Child", {0, 0}, parent);
  box(child, {1, 1}, true);
  child->addComponent<CircleCollider>();
  child->addComponent<CapsuleCollider>();
  body(child, false, 1);
  steps(2);
  EXPECT_TRUE(physics().overlapCircle({3, 3}, 1).empty());
  parent->transform().setLocalScale({1, 1, 1});
  steps();
  // Box, circle and capsule all come back after a single step, without being added again.
  EXPECT_EQ(physics().overlapCircle({3, 3}, 1).size(), 3u);
}

TEST_F(TriggerTest, DynamicBodiesLandOnStaticFloors) {
  SceneObject* floor = object("Floor", {0, -2});
  box(floor, {20, 1});
  SceneObject* burger = object("Burger", {0, 2});
  box(burger, {1, 1});
  body(burger, false, 1);
  // The burger has to drop 3 units, from 2 to -1, and come to rest within these steps.
  steps(150);
  // The floor's top is at -1.5; the burger rests on it (half height 0.5), within the contact slop.
  EXPECT_NEAR(burger->transform().position().y, -1.0f, 0.05f);
}

TEST_F(TriggerTest, ColliderAddedInCodeTakesItsSettingsAndTheSpriteSizeHook) {
  SceneObject* item = object("Item", {0, 0});
  auto* plain = item->addComponent<BoxCollider>();
  EXPECT_EQ(plain->size, (Vec2{1, 1})) << "no hook: 1 x 1";

  // The hook is static, shared by all box colliders, and is consulted while the component is being
  // added. Returning nullopt leaves the size to the default.
  BoxCollider::spriteSize = [](const SceneObject& o) -> std::optional<Vec2> {
    if (o.name() == "Sprite") return Vec2{3, 0.5f};
    return std::nullopt;
  };
  SceneObject* sprite = object("Sprite", {10, 0});
  auto* sized = sprite->addComponent<BoxCollider>();
  // Cleared right after use so that colliders created later, in this test or another, don't go
  // through it.
  BoxCollider::spriteSize = nullptr;
  EXPECT_EQ(sized->size, (Vec2{3, 0.5f}));
  // The box is centred at 10 with half width 1.5 and so reaches 11.5. The query finds it although
  // no step has run yet.
  EXPECT_EQ(physics().overlapPoint({11.4f, 0}).size(), 1u);

  // Fields set right after adding are what takes part from the next step on.
  sized->size = {2.86f, 1.58f};
  sized->isTrigger = true;
  auto* probe = sprite->addComponent<Probe>();
  SceneObject* hand = object("Hand", {11.3f, 0.7f});
  box(hand, {0.2f, 0.2f});
  body(hand, true);
  steps();
  EXPECT_EQ(probe->events, (std::vector<std::string>{"enter:Hand"}));
  // 11.45 lay inside the old width of 3 but is outside the new one, which shows that the old shape
  // is gone.
  EXPECT_TRUE(physics().overlapPoint({11.45f, 0}).empty());
}

}  // namespace
