// The touch dispatcher's three events and the second, sorting-order picker.
#include <gtest/gtest.h>

#include "engine/core/MulticastEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/framework/ActionHandler.h"
#include "game/framework/RoomTestSupport.h"
#include "game/framework/TouchController.h"

namespace {

using roomtest::RoomFixture;
using roomtest::SceneObject;
using roomtest::Vec2;
using roomtest::Vec3;

// Tallies of the three events, with the position of the latest beginning in `at`.
struct Counts {
  int began = 0, moved = 0, ended = 0;
  engine::Vec3 at;
};

// Subscribes a counter to each of the dispatcher's events, so a test can feed raw pointer input,
// run a frame and compare how often each event was raised.
class TouchDispatchTest : public RoomFixture {
 protected:
  Counts counts;
  int ids[3] = {};
  void SetUp() override {
    build();
    // `add` returns the id that `remove` needs. Slots 0, 1 and 2 hold began, moved and ended, and
    // `TearDown` relies on the same order.
    ids[0] = game::MainScript::TouchBegin(e).add([this](const engine::PointerEvent& p) {
      ++counts.began;
      counts.at = {p.screen.x, p.screen.y, 0};
    });
    ids[1] = game::MainScript::TouchMoved(e).add([this](const engine::PointerEvent&) { ++counts.moved; });
    ids[2] = game::MainScript::TouchEnded(e).add([this](const engine::PointerEvent&) { ++counts.ended; });
  }
  // The handlers capture this fixture, so they are taken off before it is destroyed.
  void TearDown() override {
    game::MainScript::TouchBegin(e).remove(ids[0]);
    game::MainScript::TouchMoved(e).remove(ids[1]);
    game::MainScript::TouchEnded(e).remove(ids[2]);
  }
};

TEST_F(TouchDispatchTest, PublishesHalfTheBackgroundsHeight) {
  // The background is 10.8 units high, and half of that is 5.4.
  EXPECT_NEAR(game::MainScript::maxHeightFromCenter(e), 5.4f, 1e-4f);
}

TEST_F(TouchDispatchTest, OnlyTheFirstTouchCountsAndStillnessOrCancellingRaisesNothing) {
  // Both fingers go down before the same frame, so the dispatcher has to choose between them; only
  // pointer 0 may raise an event.
  e.input().pushDown(0, {300, 200});
  e.input().pushDown(1, {900, 500});
  frame();
  EXPECT_EQ(counts.began, 1);
  EXPECT_EQ(counts.at, (engine::Vec3{300, 200, 0})) << "screen pixels, not a world point";
  frames(3);  // held still
  EXPECT_EQ(counts.moved, 0);
  e.input().pushMove(1, {950, 500});  // the second finger moving is not looked at
  frame();
  EXPECT_EQ(counts.moved, 0);
  e.input().pushMove(0, {310, 200});
  frame();
  EXPECT_EQ(counts.moved, 1);
  // A cancelled touch must not look like a finished one, so `ended` stays 0 even after further
  // frames.
  e.input().pushCancel(0);
  frame();
  frames(2);
  EXPECT_EQ(counts.ended, 0);
}

TEST_F(TouchDispatchTest, ATouchBegunOnAButtonOnlyMissesItsBeginning) {
  SceneObject* canvas = e.world().createObject("Canvas");
  canvas->addComponent<engine::Canvas>();
  SceneObject* b = e.world().createObject("Button", canvas);
  b->addComponent<engine::UiRect>()->size = {400, 400};
  b->addComponent<engine::Image>();
  b->addComponent<engine::Button>();
  frame();
  // The press lands on the button in the middle of the 1920 x 1080 screen, then the finger slides
  // 540 pixels to the right and lifts there. Only the beginning is withheld; the move and the end
  // still arrive.
  e.input().pushDown(0, {960, 540});
  frame();
  e.input().pushMove(0, {1500, 540});
  frame();
  e.input().pushUp(0, {1500, 540});
  frame();
  EXPECT_EQ(counts.began, 0);
  EXPECT_EQ(counts.moved, 1);
  EXPECT_EQ(counts.ended, 1);
}

// The first raise gives "first 1", which removes the second handler before its turn, and then
// "owned". After the owner is destroyed the second raise gives only "first 2". The size of 1 shows
// that the dead owner's handler is dropped from the list and not just passed over.
TEST(MulticastEvent, RunsInOrderAndSkipsHandlersWhoseOwnerIsGoneOrRemovedMeanwhile) {
  engine::Engine e{shelltest::freshConfig()};
  engine::MulticastEvent<int> event;
  std::vector<std::string> calls;
  SceneObject* owner = e.world().createObject("Owner");
  // Declared before the first handler, which captures it by reference and so sees the id assigned
  // further down.
  int second = 0;
  event.add([&](int v) {
    calls.push_back("first " + std::to_string(v));
    event.remove(second);  // removed while raising: it does not run in this raise
  });
  second = event.add([&](int) { calls.push_back("second"); });
  event.add(owner, [&](int) { calls.push_back("owned"); });
  event.raise(1);
  e.world().destroy(owner);
  event.raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "owned", "first 2"}));
  EXPECT_EQ(event.size(), 1u);
}

class TouchControllerTest : public RoomFixture {};

TEST_F(TouchControllerTest, PicksAboveZeroAndTheOneDrawnOnTopOnATie) {
  game::TouchController* picker = nullptr;
  int presses[3] = {};
  // All three things stand on the same spot with boxes from y = 0 to 1, so a point at (0, 0.5)
  // hits each of them and only the sorting order can decide.
  build([&] {
    picker = manager->addComponent<game::TouchController>();
    int orders[3] = {0, 5, 5};
    for (int i = 0; i < 3; ++i) {
      auto* it = item("Thing" + std::to_string(i), {0, 0, 0}, orders[i]);
      auto* h = it->object().addComponent<game::ActionHandler>();
      h->onPress = [&presses, i] { ++presses[i]; };
    }
  });
  EXPECT_EQ(picker->gettingtheSelectedObject({0, 0.5f})->name(), "Thing2")
      << "equal orders: the later is drawn on top";
  e.world().find("Thing1")->getComponent<engine::SpriteRenderer>()->sortingOrder = 0;
  e.world().find("Thing2")->getComponent<engine::SpriteRenderer>()->sortingOrder = 0;
  EXPECT_EQ(picker->gettingtheSelectedObject({0, 0.5f}), nullptr) << "order 0 is never picked";
  e.world().find("Thing2")->getComponent<engine::SpriteRenderer>()->sortingOrder = 3;
  // Goes through the touch events this time, whereas the calls above ask the picker directly.
  press({0, 0.5f});
  EXPECT_EQ(presses[2], 1);
  EXPECT_TRUE(logged("Object Selected Thing2"));
  release();
  // Well outside the boxes, which reach only half a unit to either side of x = 0.
  press({6, 4});
  EXPECT_TRUE(logged("Nothing Selected "));
}

TEST_F(TouchControllerTest, AThingWithoutActionsOnTopIsPickedAndNothingIsCalled) {
  // A room where the touch controller drives one toy: a press on another thing drawn over the toy (a
  // picture on the wall) picks that thing, calls nothing and reports nothing missing.
  int presses = 0;
  build([&] {
    manager->addComponent<game::TouchController>();
    SceneObject* toy = e.world().createObject("Toy");
    toy->addComponent<engine::SpriteRenderer>()->sprite = sprite("roomApple");
    toy->getComponent<engine::SpriteRenderer>()->sortingOrder = 2;
    toy->addComponent<engine::BoxCollider>()->size = {1, 1};
    toy->addComponent<game::ActionHandler>()->onPress = [&presses] { ++presses; };
    SceneObject* cover = e.world().createObject("Cover");
    cover->addComponent<engine::SpriteRenderer>()->sprite = sprite("roomApple");
    cover->getComponent<engine::SpriteRenderer>()->sortingOrder = 5;
    cover->addComponent<engine::BoxCollider>()->size = {1, 1};
  });
  press({0, 0});
  release();
  EXPECT_TRUE(logged("Object Selected Cover"));
  EXPECT_FALSE(logged("ActionHandler")) << "no missing-component line for a thing without actions";
  EXPECT_EQ(presses, 0);
  // Order 1 puts the cover below the toy's 2. Equal orders would not do, since the cover was
  // created later and would win the tie.
  e.world().find("Cover")->getComponent<engine::SpriteRenderer>()->sortingOrder = 1;
  press({0, 0});
  release();
  EXPECT_EQ(presses, 1) << "drawn on top, the toy gets its press";
}

}  // namespace
