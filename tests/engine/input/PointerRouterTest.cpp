// The pointer router: what is on top under a finger, who owns a press, the primary finger, and holds
// that end by themselves.
#include "engine/physics/PhysicsTestSupport.h"

#include <memory>

#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

using namespace engine;
using physics_test::PhysicsFixture;
using physics_test::Probe;

namespace {

class PointerRouterTest : public PhysicsFixture {
 protected:
  static constexpr float kFrame = 1.0f / 60;
  SpriteRef square = [] {
    auto s = std::make_shared<SpriteAsset>();
    s->pixelSize = {100, 100};  // one world unit, pivot in the middle
    return s;
  }();

  PointerRouter& router() { return e.pointer(); }
  Vec2 screen(Vec2 world) { return e.camera().worldToScreen(world); }
  SpriteRenderer* picture(SceneObject* o, const char* layer, int order) {
    auto* s = o->addComponent<SpriteRenderer>();
    s->sprite = square;
    s->sortingLayerName = layer;
    s->sortingOrder = order;
    return s;
  }
  /// An object with a 1 x 1 collider and picture at `at`.
  Probe* thing(const char* name, Vec2 at, const char* layer, int order) {
    SceneObject* o = object(name, at);
    box(o, {1, 1});
    picture(o, layer, order);
    return o->addComponent<Probe>();
  }
  [[nodiscard]] std::string pickedAt(Vec2 world) {
    Collider* c = router().pick(world, 0.1f, Layers::kAll);
    return c ? c->object().name() : "";
  }
  void down(int finger, Vec2 world) {
    e.input().pushDown(finger, screen(world));
    e.frame(kFrame);
  }
  void move(int finger, Vec2 world) {
    e.input().pushMove(finger, screen(world));
    e.frame(kFrame);
  }
  void up(int finger) {
    e.input().pushUp(finger, e.input().pointerPosition());
    e.frame(kFrame);
  }
};

TEST_F(PointerRouterTest, OnTopIsWhatTheRendererDrawsLastUnderTheFinger) {
  // A higher sorting layer wins over a higher order in a lower one.
  thing("Raised", {0, 0}, "Character_Layer", 1);
  thing("Ordered", {0.2f, 0}, "Default", 50);
  // A part of an object away from the finger does not lift it above what covers the finger: the table's
  // leg is drawn at 99 far to the right, its top under the finger at 3, and the cup on it at 5.
  thing("Cup", {10, 0}, "Default", 5);
  Probe* table = thing("Table", {10.2f, 0}, "Default", 3);
  picture(object("Leg", {3, 0}, &table->object()), "Default", 99);
  // Where no picture of it lies under the finger, an object's highest picture counts (a collider wider
  // than its picture).
  thing("Wide", {20, 0}, "Default", 2)->object().getComponent<BoxCollider>()->size = {6, 1};
  e.frame(kFrame);

  const struct {
    Vec2 at;
    const char* top;
  } cases[] = {{{0.1f, 0}, "Raised"}, {{10.1f, 0}, "Cup"}, {{10.65f, 0}, "Table"}, {{22.5f, 0}, "Wide"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.top);
    EXPECT_EQ(pickedAt(c.at), c.top);
    SceneObject* routed = router().objectAt(screen(c.at));
    EXPECT_EQ(routed ? routed->name() : "", c.top)
        << "the collider's own pointer events follow the same rule";
  }
}

TEST_F(PointerRouterTest, APressGoesToTheTargetDrawnOnTopAndNeverThroughTheInterface) {
  Probe* door = thing("Door", {0, 0}, "Default", 2);
  Probe* toy = thing("Toy", {0.3f, 0}, "Default", 6);
  int asked = 0;
  auto bid = [&](Probe* p) {
    return [&, p](const PointerEvent& press) -> std::optional<long long> {
      ++asked;
      return router().drawnKey(p->object(), press.world);
    };
  };
  router().addPressTarget(*door, bid(door));
  router().addPressTarget(*toy, bid(toy));
  e.frame(kFrame);

  down(0, {0.2f, 0});
  PointerRouter::Primary p = router().primary();
  EXPECT_TRUE(p.event.isFor(toy));
  EXPECT_FALSE(p.event.isFor(door)) << "one press, one owner: the door behind the toy stays shut";
  EXPECT_NEAR(p.event.world.x, 0.2f, 1e-3f);
  EXPECT_EQ(toy->events, (std::vector<std::string>{"down"}));
  EXPECT_TRUE(door->events.empty());
  up(0);

  // A press the interface takes reaches no target at all.
  SceneObject* canvas = e.world().createObject("Canvas");
  canvas->addComponent<Canvas>();
  SceneObject* panel = e.world().createObject("Panel", canvas);
  panel->addComponent<UiRect>()->size = {4000, 4000};
  panel->addComponent<Image>();
  e.frame(kFrame);
  asked = 0;
  down(0, {0.2f, 0});
  EXPECT_TRUE(router().primary().overUi);
  EXPECT_FALSE(router().primary().event.owner.get());
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(toy->events.size(), 2u) << "down and up of the first press only";
}

TEST_F(PointerRouterTest, AHoldEndsWhenItsFingerLiftsOrIsCancelledOrItsOwnerGoes) {
  const struct {
    const char* name;
    std::function<void(SceneObject& owner)> end;
  } cases[] = {
      {"lift", [&](SceneObject&) { up(0); }},
      {"cancel",
       [&](SceneObject&) {
         e.input().pushCancel(0);
         e.frame(kFrame);
       }},
      {"scene change", [&](SceneObject& owner) { e.world().destroy(&owner); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* owner = object("Owner", {0, 0});
    Ref<SceneObject> ownerRef(owner);
    Probe* who = owner->addComponent<Probe>();
    down(0, {1, 1});
    PointerRouter::Hold hold = router().hold(router().primary().event, *who);
    router().claim(0, *who);
    move(0, {2, 1});
    ASSERT_TRUE(hold.live());
    EXPECT_NEAR(hold.event().world.x, 2, 1e-3f) << "the hold follows its finger";
    EXPECT_EQ(router().claimedBy(0), who);
    c.end(*owner);
    e.frame(kFrame);
    EXPECT_FALSE(hold.live());
    EXPECT_EQ(router().claimedBy(0), nullptr);
    if (e.input().pointerHeld()) up(0);
    // A new press with the same finger number is a new finger: the old hold stays ended.
    down(0, {1, 1});
    EXPECT_FALSE(hold.live());
    up(0);
    if (SceneObject* left = ownerRef.get()) e.world().destroy(left);
    e.frame(kFrame);
  }
}

TEST_F(PointerRouterTest, ASecondFingerNeitherStealsNorBreaksTheFirstOnesDrag) {
  Probe* held = thing("Held", {0, 0}, "Default", 1);
  Probe* other = thing("Other", {5, 0}, "Default", 1);
  e.frame(kFrame);
  down(3, {0, 0});  // the first finger need not be number 0
  down(0, {5, 0});
  move(0, {6, 0});
  move(3, {1, 0});
  up(0);
  EXPECT_EQ(router().primary().event.pointerId, 3);
  EXPECT_NEAR(router().primary().event.world.x, 1, 1e-3f);
  EXPECT_TRUE(other->events.empty());
  EXPECT_EQ(held->count("down"), 1);
  EXPECT_EQ(held->count("up"), 0);
  EXPECT_GE(held->count("drag"), 4) << "every frame while held, whatever the other finger did";

  // Once the first finger lifts, one still down does not take over; the next press is the primary.
  down(0, {5, 0});
  up(3);
  EXPECT_EQ(held->count("up"), 1);
  move(0, {6, 0});
  EXPECT_FALSE(router().primary().held);
  EXPECT_TRUE(other->events.empty());
  up(0);
  down(1, {5, 0});
  EXPECT_EQ(router().primary().event.pointerId, 1);
  EXPECT_EQ(other->events, (std::vector<std::string>{"down"}));
}

}  // namespace
