// One pointer path through a room: one owner for a press, a drag that ends by itself, and a second finger
// that leaves the first one's drag alone; the state of all of it goes with its engine.
#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/framework/DoorScripts.h"
#include "game/framework/RoomTestSupport.h"
#include "game/framework/TouchController.h"

namespace {

using roomtest::RoomFixture;
using roomtest::SceneObject;
using roomtest::Vec2;
using roomtest::Vec3;

class PointerPathTest : public RoomFixture {
 protected:
  game::Interactable* apple = nullptr;
  game::Interactable* bread = nullptr;
  game::DoorScripts* door = nullptr;
  void SetUp() override {
    build([&] {
      ground("Floor", {0, -1}, 40, 4);
      // The apple stands in front of the bottom of the door's picture (drawn at order 1).
      SceneObject* o = e.world().createObject("Door");
      auto picture = [&](const char* n, const char* s) {
        SceneObject* p = e.world().createObject(n, o);
        p->addComponent<engine::SpriteRenderer>()->sprite = sprite(s);
        p->getComponent<engine::SpriteRenderer>()->sortingOrder = 1;
        return p;
      };
      SceneObject* canvas = e.world().createObject("Canvas");
      canvas->addComponent<engine::Canvas>();
      door = o->addComponent<game::DoorScripts>();
      door->closeDoor = picture("Closed", "roomDoorClosed");
      door->openDoor = picture("Open", "roomDoorOpen");
      door->nextButton = e.world().createObject("Next", canvas)->addComponent<engine::Button>();
      apple = item("Apple", {0, 0, 0}, 5);
      bread = item("Bread", {8, 0, 0}, 5);
    });
  }
  [[nodiscard]] std::string held() const {
    SceneObject* o = game::ItemMover::selectedItem(engine::Context::current()).get();
    return o ? o->name() : "";
  }
  [[nodiscard]] bool doorOpen() const { return door->openDoor->activeSelf(); }
};

TEST_F(PointerPathTest, APressLiftsTheThingInFrontAndLeavesTheDoorBehindIt) {
  press({0, 0.5f});
  EXPECT_EQ(held(), "Apple");
  EXPECT_FALSE(doorOpen()) << "one press, one owner";
  moveTo({4, 0.5f});
  release();
  advance(0.8f);
  // Where the door shows, it takes the press, and nothing is lifted; the tap opens it.
  press({0, 0.5f});
  EXPECT_EQ(held(), "");
  release();
  EXPECT_TRUE(doorOpen());
}

TEST_F(PointerPathTest, APanThatBeginsOnTheDoorPansTheRoomAndLeavesTheDoorShut) {
  advance(0.8f);
  const float cameraX = cameraObject->transform().position().x;
  // Above the apple, on the bare door.
  const Vec2 door{0, 1.8f};
  press(door);
  ASSERT_EQ(held(), "");
  for (int i = 1; i <= 6; ++i) {
    e.input().pushMove(0, screen(door) + Vec2{80.0f * static_cast<float>(i), 0});
    frame();
  }
  release();
  EXPECT_FALSE(doorOpen()) << "a pan is not a tap";
  EXPECT_NE(cameraObject->transform().position().x, cameraX) << "the room panned";
  advance(0.2f);
  const Vec2 doorNow{0, 1.8f};
  press(doorNow);
  release();
  EXPECT_TRUE(doorOpen());
  press(doorNow);
  release();
  EXPECT_FALSE(doorOpen());
}

TEST_F(PointerPathTest, ADragEndsByItselfWhenTheSystemCancelsTheFinger) {
  press({8, 0.5f});
  moveTo({6, 3});
  ASSERT_EQ(held(), "Bread");
  e.input().pushCancel(0);
  frame();
  advance(0.8f);
  EXPECT_EQ(held(), "") << "let go as on a lift, not left hanging in the drag layer";
  EXPECT_NEAR(bread->transform().position().y, -1, 0.05f) << "it fell onto the floor below";
  EXPECT_NE(bread->getComponent<engine::SpriteRenderer>()->sortingLayerName, "Drag_Layer");
  EXPECT_FALSE(roomtest::dragLocked());
  press({6, -0.5f});
  EXPECT_EQ(held(), "Bread") << "and can be lifted again";
  release();
}

TEST_F(PointerPathTest, ASecondFingerNeitherStealsNorBreaksTheDrag) {
  press({8, 0.5f});
  ASSERT_EQ(held(), "Bread");
  const engine::Vec3 cameraAt = cameraObject->transform().position();
  // A second finger on the apple and across the room: it lifts nothing, opens nothing, pans nothing.
  e.input().pushDown(1, screen({0, 0.5f}));
  frame();
  for (int i = 1; i <= 4; ++i) {
    e.input().pushMove(1, screen({-3.0f * static_cast<float>(i), 0.5f}));
    e.input().pushMove(0, screen({8 - static_cast<float>(i), 2}));
    frame();
  }
  EXPECT_EQ(held(), "Bread");
  EXPECT_NEAR(bread->transform().position().x, 4, 0.05f) << "it follows the first finger only";
  EXPECT_NEAR(apple->transform().position().x, 0, 1e-3f);
  EXPECT_FALSE(doorOpen());
  e.input().pushUp(1, screen({-12, 0.5f}));
  frame();
  advance(0.2f);
  EXPECT_EQ(held(), "Bread") << "the second finger's lift drops nothing";
  release();
  advance(0.8f);
  EXPECT_EQ(held(), "");
  EXPECT_NEAR(bread->transform().position().y, -1, 0.05f);
  EXPECT_EQ(cameraObject->transform().position().x, cameraAt.x);
}

// A room of its own, outside a test body, so that a test can run one engine after another.
struct Room : RoomFixture {
  void TestBody() override {}
};

engine::FieldValue readField(const char* type, const char* field) {
  const engine::TypeInfo* t = engine::TypeRegistry::global().find(type);
  return t->field(field)->get(nullptr);
}

// The pointer path keeps its state in the engine's session: a room left in the middle of a drag leaves its
// held item, its locks and its touch handlers to nobody, and scripts read the running engine's values
// under the names they always used.
TEST(PointerSessionTest, ARoomLeftInTheMiddleOfADragHandsNothingToTheNextEngine) {
  int began = 0;
  {
    Room first;
    first.build([&] { first.item("Apple", {0, 0, 0}, 5); });
    first.press({0, 0.5f});
    ASSERT_EQ(game::ItemMover::selectedItem(first.e)->name(), "Apple");
    EXPECT_EQ(readField("ItemMover", "selectedItem").object, game::ItemMover::selectedItem(first.e).get());
    EXPECT_EQ(readField("CameraController", "stop").value, true);
    game::MainScript::TouchBegin(first.e).add([&](const engine::PointerEvent&) { ++began; });
    game::TouchController::IsStop(first.e) = true;
  }
  Room next;
  EXPECT_FALSE(game::ItemMover::selectedItem(next.e));
  EXPECT_EQ(game::ItemMover::previousPosition(next.e), Vec3{});
  EXPECT_FALSE(game::CameraController::stop(next.e));
  EXPECT_FALSE(game::TouchController::IsStop(next.e));
  EXPECT_FALSE(game::MainScript::instance(next.e) || game::ItemMover::instance(next.e) ||
               game::CameraController::instance(next.e));
  EXPECT_EQ(readField("CameraController", "stop").value, false);
  EXPECT_EQ(readField("ItemMover", "selectedItem").object, nullptr);
  next.build([&] { next.item("Bread", {0, 0, 0}, 5); });
  next.press({0, 0.5f});
  EXPECT_EQ(began, 0) << "the first room's handler is not the next room's";
  EXPECT_EQ(game::ItemMover::selectedItem(next.e)->name(), "Bread");
  next.release();
}

}  // namespace
