/*
 * Checks which object receives pointer events when colliders overlap, and when a drag ends. A
 * world point is turned into screen pixels, queued on the input and delivered by the frame that
 * follows; the Probe on each item records what arrives. The press chooses the receiver, which then
 * keeps the drag wherever the pointer goes, until release or until its object or collider is gone.
 */
#include "engine/physics/PhysicsTestSupport.h"

#include "engine/input/PointerRouter.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using physics_test::PhysicsFixture;
using physics_test::Probe;

namespace {

class PointerEventTest : public PhysicsFixture {
 protected:
  Vec2 screen(Vec2 world) { return e.camera().worldToScreen(world); }
  void press(Vec2 world) {
    e.input().pushDown(0, screen(world));
    e.frame(1.0f / 60);
  }
  void moveTo(Vec2 world) {
    e.input().pushMove(0, screen(world));
    e.frame(1.0f / 60);
  }
  void release(Vec2 world) {
    e.input().pushUp(0, screen(world));
    e.frame(1.0f / 60);
  }
  // The collider makes the item hittable, while the sprite's sortingOrder decides which of several
  // overlapping items is on top.
  Probe* item(const char* name, Vec2 pos, int sortingOrder = 0) {
    SceneObject* o = object(name, pos);
    box(o, {1, 1});
    o->addComponent<SpriteRenderer>()->sortingOrder = sortingOrder;
    return o->addComponent<Probe>();
  }
};

TEST_F(PointerEventTest, TopMostColliderGetsDownDragEveryFrameAndUp) {
  Probe* front = item("Front", {0, 0}, 5);
  Probe* back = item("Back", {0.3f, 0}, 1);  // created later, but drawn below

  // Front covers x from -0.5 to 0.5 and Back from -0.2 to 0.8, so 0.2 lies in both and only the
  // drawing order decides.
  press({0.2f, 0});
  moveTo({4, 4});  // far off the collider: the drag goes on
  e.frame(1.0f / 60);
  release({4, 4});
  e.frame(1.0f / 60);
  // The second "drag" comes from the frame without movement. The release frame gives "up" alone,
  // and the frame after it gives nothing.
  EXPECT_EQ(front->events, (std::vector<std::string>{"down", "drag", "drag", "up"}));
  EXPECT_TRUE(back->events.empty());

  // Equal orders: the later collider is on top.
  Probe* later = item("Later", {0.1f, 0}, 5);
  press({0.2f, 0});
  release({0.2f, 0});
  EXPECT_EQ(later->events, (std::vector<std::string>{"down", "up"}));
  EXPECT_EQ(front->events.size(), 4u);

  // Nothing under the pointer, or a disabled collider: nothing happens.
  later->object().getComponent<BoxCollider>()->setEnabled(false);
  front->object().getComponent<BoxCollider>()->setEnabled(false);
  press({0.2f, 0});
  release({0.2f, 0});
  EXPECT_EQ(back->events, (std::vector<std::string>{"down", "up"}));
  press({-3, -3});
  release({-3, -3});
  EXPECT_EQ(back->events.size(), 2u);
}

TEST_F(PointerEventTest, DragEndsSilentlyWhenTheObjectOrColliderGoesAway) {
  struct Case {
    const char* name;
    std::function<void(SceneObject&)> takeAway;
  };
  const Case cases[] = {
      {"collider destroyed", [&](SceneObject& o) { e.world().destroy(o.getComponent<BoxCollider>()); }},
      {"collider disabled", [](SceneObject& o) { o.getComponent<BoxCollider>()->setEnabled(false); }},
      {"object hidden", [](SceneObject& o) { o.setActive(false); }},
      {"object destroyed", [&](SceneObject& o) { e.world().destroy(&o); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probe* p = item(c.name, {0, 0});
    std::vector<std::string> seen;
    p->onPointer = [&](const std::string& kind) {
      seen.push_back(kind);
      // Takes the target away from inside its own handler, while the event is still being
      // delivered. The later move and release must then reach nobody, not even as a final "up".
      if (kind == "drag") c.takeAway(p->object());
    };
    press({0, 0});
    moveTo({1, 0});
    moveTo({2, 0});
    release({2, 0});
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "drag"}));
    e.world().destroy(e.world().find(c.name));
    e.frame(1.0f / 60);
  }
}

TEST_F(PointerEventTest, PressOverTheUserInterfaceReachesNoCollider) {
  Probe* p = item("Item", {0, 0});
  e.input().pushDown(0, screen({0, 0}));
  // The interface sets this each frame; emulate a press that landed on a button.
  e.input().beginFrame();
  e.input().setPointerOverUi(true);
  // Dispatched by hand because a full frame would let the interface set the flag again.
  // beginFrame() has to come first, so that the queued press is current when dispatch() looks at
  // it.
  e.pointer().dispatch();
  EXPECT_TRUE(p->events.empty());
}

}  // namespace
