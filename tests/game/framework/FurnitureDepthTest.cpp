// Furniture in the room's one depth order: what stands lower on the screen is in front, what stands on a
// table is in front of it, and nothing let go ends more than half hidden behind a piece of furniture.
#include <gtest/gtest.h>

#include "engine/render/SortingTools.h"
#include "engine/time/TweenManager.h"
#include "game/framework/DepthSorter.h"
#include "game/framework/RoomTestSupport.h"

namespace {

using roomtest::RoomFixture;
using roomtest::SceneObject;
using roomtest::Vec3;

class FurnitureDepthTest : public RoomFixture {
 protected:
  SceneObject* table = nullptr;

  // A kitchen's table: 5.8 wide, its top at -1.0, its feet at -3.6, on a floor whose back line is -1.7.
  void room() {
    build([&] {
      ground("Floor", {0, -1.7f, 0}, 40, 3.6f);
      SceneObject* top = ground("TableTop", {0, -1.05f, 0}, 5.6f);
      table = e.world().createObject("Table");
      table->transform().setPosition({0, -3.6f, 0});
      auto* s = table->addComponent<engine::SpriteRenderer>();
      s->sprite = sprite("roomTable");
      s->sortingOrder = 1;
      table->addComponent<game::FurnitureDepth>()->surfaces.emplace_back(top);
    });
  }
  void letGo(game::Interactable& it, Vec3 at) {
    it.object().transform().setPosition(at);
    e.physics().syncTransforms();
    it.InteractedWith();
    for (int i = 0; i < 4 && e.tweens().isTweening(it.object()); ++i) e.tweens().kill(it.object(), true);
  }
  static engine::SortingRange orders(const SceneObject& o) { return engine::sortingRange(o); }
  bool inFront(const SceneObject& a, const SceneObject& b) const {
    return orders(a).lowest > orders(b).highest;
  }
};

TEST_F(FurnitureDepthTest, WhatStandsOnTheTableOrLowerIsInFrontAndATallThingBehindItIsBehind) {
  room();
  game::Interactable* onTop = item("Cup", {-1.5f, -1.05f, 0});
  game::Interactable* tall = item("Lamp", {1.5f, -1.8f, 0});
  tall->object().transform().setLocalScale({1, 3, 1});
  game::Interactable* front = item("Ball", {-2.6f, -3.9f, 0});
  frame();
  struct Case {
    game::Interactable* item;
    Vec3 at;
    bool inFrontOfTable;
  };
  const Case cases[] = {
      {onTop, {-1.5f, -1.05f, 0}, true},  // on its top: in front of it
      {tall, {1.5f, -1.8f, 0}, false},    // stands farther back and shows above it: behind it
      {front, {-2.6f, -3.9f, 0}, true},   // stands lower than its feet
  };
  for (const Case& c : cases) {
    letGo(*c.item, c.at);
    EXPECT_EQ(inFront(c.item->object(), *table), c.inFrontOfTable) << c.item->object().name();
    if (!c.inFrontOfTable) {
      EXPECT_TRUE(inFront(*table, c.item->object())) << c.item->object().name();
    }
  }
  // The thing on the table stayed in front of it when the tall one behind was sorted with it.
  EXPECT_TRUE(inFront(onTop->object(), *table));
}

TEST_F(FurnitureDepthTest, ASmallThingLetGoOverTheTablesFrontGoesUpOntoItsTop) {
  room();
  // Behind the table the floor's line lies under its top: an apple standing there would be more than half
  // hidden, or, drawn in front, seem to hang on the table's front board. It goes onto the top it was over.
  game::Interactable* apple = item("Apple", {0.5f, -3, 0});
  frame();
  letGo(*apple, {0.5f, -1.9f, 0});
  frames(30);
  EXPECT_NEAR(apple->object().transform().position().y, -1.05f, 0.01f);
  EXPECT_TRUE(inFront(apple->object(), *table));
}

TEST_F(FurnitureDepthTest, FurnitureWithoutTheComponentKeepsTheOrderTheSceneGaveIt) {
  build([&] {
    ground("Floor", {0, -1.7f, 0}, 40, 3.6f);
    table = e.world().createObject("Table");
    table->transform().setPosition({0, -3.6f, 0});
    auto* s = table->addComponent<engine::SpriteRenderer>();
    s->sprite = sprite("roomTable");
    s->sortingOrder = 1;
  });
  game::Interactable* tall = item("Lamp", {1.5f, -1.8f, 0});
  tall->object().transform().setLocalScale({1, 3, 1});
  frame();
  letGo(*tall, {1.5f, -1.8f, 0});
  EXPECT_EQ(table->getComponent<engine::SpriteRenderer>()->sortingOrder, 1);
  EXPECT_TRUE(inFront(tall->object(), *table));
}

}  // namespace
