// Corded items: the cord follows the item, a drop away from a free point slides it home, and each
// enabling draws a new cord.
#include <gtest/gtest.h>

#include "engine/core/Prefab.h"
#include "game/framework/AttacherObjects.h"
#include "game/framework/LineDraw.h"
#include "game/framework/RoomTestSupport.h"

namespace {

using roomtest::RoomFixture;
using roomtest::SceneObject;
using roomtest::Vec2;
using roomtest::Vec3;

// Builds a handset whose cord runs from a fixed anchor to a point on the handset, then drags,
// drops and re-enables it and reads the cord's two line positions. The last test needs no prefab:
// it checks `LineDraw` between two plain objects.
class ThreadsTest : public RoomFixture {
 protected:
  // The JSON refers to the thread points by name, so "A" and "B" must match the names of the two
  // children.
  engine::PrefabRef cord() {
    auto p = std::make_shared<engine::Prefab>();
    p->name = "Cord";
    p->tree =
        nlohmann::json::parse(R"({"name": "Cord", "tag": "Thread", "components": [{"type": "LineRenderer"},
        {"type": "ThreadRenderer", "arrayOfThreadPoints": ["A", "B"]}], "children": [{"name": "A"}, {"name": "B"}]})");
    return p;
  }
  // Call this inside `build`, so the fields are filled before the component wakes. The cradle
  // needs at least one point, because the handset starts as a child of the first one.
  game::AttacherObjects* handset(game::PlacingObjectData* cradle, Vec3 anchorAt) {
    SceneObject* anchor = e.world().createObject("Anchor");
    anchor->transform().setPosition(anchorAt);
    SceneObject* o = e.world().createObject("Handset", cradle->arrayOfPoints[0].get());
    o->addComponent<engine::SpriteRenderer>()->sprite = sprite("roomBedPhoneHandset");
    auto* box = o->addComponent<engine::BoxCollider>();
    box->size = {2, 0.8f};
    box->offset = {0, 0.4f};
    SceneObject* end = e.world().createObject("End", o);
    end->transform().setLocalPosition({-0.8f, 0.2f, 0});
    auto* h = o->addComponent<game::AttacherObjects>();
    h->ChildOfPAO = true;
    h->startingStaticPoint = anchor;
    h->endingMovingPoint = end;
    h->ThreadTemplate = cord();
    listArea(h, cradle);
    return h;
  }
  // Position 0 of the line is the anchor's end, position 1 the end that moves with the handset.
  static Vec3 tail(game::AttacherObjects* h) { return h->thread()->line().getPosition(1); }
};

TEST_F(ThreadsTest, TheCordFollowsTheHandsetAndAMissedDropSlidesItHome) {
  game::PlacingObjectData* cradle = nullptr;
  game::AttacherObjects* h = nullptr;
  build([&] {
    cradle = area("Cradle", {0, 0, 0}, 1, {2, 1});
    h = handset(cradle, {-3, 0, 0});
    // The surface lies at y = -3 below the whole drag, so a handset that fell would come to rest
    // there and not at the cradle's y = 0.
    ground("Floor", {0, -3, 0}, 30, 2);
  });
  ASSERT_NE(h->thread(), nullptr);
  press({0, 0.4f});
  moveTo({5, 2});
  moveTo({6, 3});
  frame();
  EXPECT_NEAR(h->thread()->line().getPosition(0).x, -3, 0.01f);
  // Comparing with the end point's own position keeps the check independent of where on the
  // handset the press took hold.
  Vec3 end = h->endingMovingPoint->transform().position();
  EXPECT_NEAR(tail(h).x, end.x, 0.01f);
  EXPECT_NEAR(tail(h).y, end.y, 0.01f);
  release();
  // Looks while the slide is still running; the next step reaches 0.4 s after the release, when it
  // must be over and the drag lock free.
  advance(0.1f);
  EXPECT_TRUE(roomtest::dragLocked());  // still sliding
  advance(0.3f);
  EXPECT_EQ(h->object().parent(), cradle->arrayOfPoints[0].get());
  EXPECT_NEAR(h->transform().position().x, 0, 0.01f);
  EXPECT_NEAR(h->transform().position().y, 0, 0.01f);  // never falls to the floor
  EXPECT_FALSE(roomtest::dragLocked());
}

TEST_F(ThreadsTest, AFullCradleSendsTheHandsetBackAndReEnablingDrawsANewCord) {
  game::PlacingObjectData *cradle = nullptr, *other = nullptr;
  game::AttacherObjects* h = nullptr;
  build([&] {
    cradle = area("Cradle", {0, 0, 0}, 1, {2, 1});
    other = area("Other", {6, 0, 0}, 1, {2, 1});
    // Fills the only point of Other. That area is also listed for the handset, so the drop is
    // turned down for lack of a free point, not because the area is unknown to it.
    item("Taken", {0, 0, 0}, 0, other->arrayOfPoints[0].get());
    h = handset(cradle, {-3, 0, 0});
    listArea(h, other);
  });
  dragItem({0, 0.4f}, {6, 0.4f});
  EXPECT_EQ(h->object().parent(), cradle->arrayOfPoints[0].get());
  game::ThreadRenderer* first = h->thread();
  Vec3 frozen = tail(h);
  h->setEnabled(false);
  h->setEnabled(true);
  ASSERT_NE(h->thread(), first);
  // The end sits 0.8 left of the handset's pivot, so with the handset at x = 2 the new cord must
  // end at 1.2. The first cord still exists and must keep its old end.
  h->transform().setPosition({2, 2, 0});
  frames(2);
  EXPECT_NEAR(first->line().getPosition(1).x, frozen.x, 0.01f);
  EXPECT_NEAR(tail(h).x, h->endingMovingPoint->transform().position().x, 0.01f);
}

TEST_F(ThreadsTest, ALineRunsFromItsFixedStartToItsMovingEnd) {
  game::LineDraw* draw = nullptr;
  SceneObject* tip = nullptr;
  build([&] {
    SceneObject* o = e.world().createObject("Line");
    auto* line = o->addComponent<engine::LineRenderer>();
    SceneObject* start = e.world().createObject("From");
    start->transform().setPosition({1, 1, 0});
    tip = e.world().createObject("To");
    draw = o->addComponent<game::LineDraw>();
    draw->line = line;
    draw->StartingPoint = start;
    draw->EndingPoint = tip;
  });
  // The tip moves only after the build has run its frame, so the check passes only if the line is
  // updated again later.
  tip->transform().setPosition({4, -2, 0});
  frame();
  EXPECT_NEAR(draw->line->getPosition(0).x, 1, 0.001f);
  EXPECT_NEAR(draw->line->getPosition(1).y, -2, 0.001f);
}

}  // namespace
