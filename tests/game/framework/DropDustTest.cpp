// A small puff of dust where a dropped thing lands on a surface or in a bowl, drawn just in front of it
// and gone a moment later; none when a thing flies home.
#include <gtest/gtest.h>

#include "engine/render/SortingTools.h"
#include "game/framework/RoomTestSupport.h"

namespace {

using roomtest::RoomFixture;
using roomtest::SceneObject;
using roomtest::Vec2;
using roomtest::Vec3;

class DropDustTest : public RoomFixture {
 protected:
  std::vector<SceneObject*> puffs() {
    std::vector<SceneObject*> out;
    for (const auto& o : e.world().objects())
      if (o->name() == game::Interactable::kDustName && !o->parent() && o->alive()) out.push_back(o.get());
    return out;
  }
};

TEST_F(DropDustTest, ALandingRaisesAPuffInFrontOfTheThingThatGoesAgain) {
  game::Interactable* ball = nullptr;
  game::Interactable* pear = nullptr;
  game::PlacingObjectData* bowl = nullptr;
  build([&] {
    ground("Floor", {0, -3, 0}, 40, 2);
    bowl = area("Bowl", {6, 0, 0}, 0, {3, 2});
    ball = item("Ball", {-6, -3, 0});
    pear = item("Pear", {-3, -3, 0});
    listArea(pear, bowl);
  });
  struct Case {
    game::Interactable* item;
    Vec2 to;  // where the finger lets go (the item's middle)
    Vec2 near;
    float settle;  // until it has landed
  };
  const Case cases[] = {
      {ball, {-1, 0}, {-1, -3}, 0.6f},        // falls to the floor
      {pear, {6, 0.3f}, {6, -0.35f}, 0.15f},  // into the bowl, at once
  };
  for (const Case& c : cases) {
    SceneObject& o = c.item->object();
    const Vec2 grip = o.transform().position().xy() + Vec2{0, 0.6f};
    dragItem(grip, c.to, c.settle);
    std::vector<SceneObject*> now = puffs();
    ASSERT_EQ(now.size(), 1u) << o.name();
    const Vec3 at = now[0]->transform().position();
    EXPECT_NEAR(at.x, c.near.x, 0.3f) << o.name();
    EXPECT_NEAR(at.y, c.near.y, 0.5f) << o.name();
    EXPECT_GT(engine::sortingRange(*now[0]).lowest, engine::sortingRange(o).highest) << o.name();
    advance(0.5f);
    EXPECT_TRUE(puffs().empty()) << o.name() << ": the puff stays";
  }
}

TEST_F(DropDustTest, AThingThatFliesHomeRaisesNone) {
  game::Interactable* ball = nullptr;
  build([&] { ball = item("Ball", {-4, 2, 0}); });  // no ground anywhere
  dragItem({-4, 2.6f}, {3, 1}, 0.1f);
  EXPECT_NEAR(ball->transform().position().x, -4, 1e-4f);
  EXPECT_TRUE(puffs().empty());
}

}  // namespace
