// Where a released item ends up, and how items standing in the world are ordered in depth.
#include <gtest/gtest.h>

#include "engine/render/SortingTools.h"
#include "game/framework/RoomTestSupport.h"

namespace {

using roomtest::RoomFixture;
using roomtest::SceneObject;
using roomtest::Vec2;
using roomtest::Vec3;

class InteractableTest : public RoomFixture {
 protected:
  /// Drops `it` with its pivot at `at` as the drag engine does: detached, the settling under way, then
  /// the drop handling.
  void drop(game::Interactable* it, Vec3 at, float settle = 0.8f) {
    it->object().setParent(nullptr, true);
    it->transform().setPosition(at);
    e.physics().syncTransforms();
    {
      game::ItemMover::Settling rest = game::ItemMover::untilRest();
      it->InteractedWith();
    }
    advance(settle);
  }
  [[nodiscard]] static std::string parentName(const game::Interactable* it) {
    SceneObject* p = it->object().parent();
    return p ? p->name() : "";
  }
};

TEST_F(InteractableTest, SnapsToTheNearestFreePointThenTheNextThenFallsToTheGround) {
  game::PlacingObjectData* shelf = nullptr;
  game::Interactable* items[4] = {};
  build([&] {
    ground("Floor", {0, -3}, 40);
    shelf = area("Shelf", {0, 0, 0}, 3, {4, 1});
    for (int i = 0; i < 4; ++i) {
      items[i] = item("Item" + std::to_string(i), {-15.0f + i * 2, -3, 0});
      listArea(items[i], shelf);
    }
  });
  drop(items[0], {0.9f, 0, 0});
  EXPECT_EQ(parentName(items[0]), "Point2");
  EXPECT_TRUE(items[0]->ChildOfPAO);
  EXPECT_FALSE(roomtest::dragLocked());
  drop(items[1], {0.9f, 0, 0});
  EXPECT_EQ(parentName(items[1]), "Point1");
  drop(items[2], {0.9f, 0, 0});
  EXPECT_EQ(parentName(items[2]), "Point0");
  drop(items[3], {0.9f, 0, 0});
  EXPECT_FALSE(items[3]->ChildOfPAO) << "a full shelf is passed over";
  EXPECT_NEAR(items[3]->transform().position().y, -3, 1e-3f) << "fell onto the floor below";
  EXPECT_FALSE(roomtest::dragLocked());
}

TEST_F(InteractableTest, LetGoOverTwoSurfacesItLandsOnTheNearerOne) {
  // A table above the floor: a cup let go over the table stands on the table, not on the floor below it.
  game::Interactable* it = nullptr;
  build([&] {
    ground("Floor", {0, -4}, 40);
    ground("Table", {1, -1}, 4);
    it = item("Cup", {-10, -4, 0});
  });
  drop(it, {0, 2, 0});
  EXPECT_NEAR(it->transform().position().y, -1, 1e-3f) << "on the table";
  drop(it, {8, 2, 0});
  EXPECT_NEAR(it->transform().position().y, -4, 1e-3f) << "beside the table: on the floor";
}

// A thing let go over a table that stands on the floor lands on the table, the nearer surface below it;
// beside the table, or below its top, it falls to the floor.
TEST_F(InteractableTest, ALetGoThingFallsToTheNearerOfTwoSurfacesBelowIt) {
  struct Case {
    Vec3 at;
    float landsAt;
  };
  const std::vector<Case> cases{
      {{0.5f, 1, 0}, -1}, {{-1.5f, 3, 0}, -1}, {{3, 1, 0}, -3}, {{0.5f, -2, 0}, -3}};
  std::vector<game::Interactable*> cups;
  build([&] {
    ground("Floor", {0, -3}, 40);
    ground("TableTop", {0, -1}, 4);
    for (std::size_t i = 0; i < cases.size(); ++i)
      cups.push_back(item("Cup" + std::to_string(i), {-15.0f + static_cast<float>(i) * 2, -3, 0}));
  });
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE("let go at " + std::to_string(c.at.x) + "," + std::to_string(c.at.y));
    drop(cups[i], c.at);
    EXPECT_NEAR(cups[i]->transform().position().y, c.landsAt, 1e-3f);
    EXPECT_NEAR(cups[i]->transform().position().x, c.at.x, 1e-3f);
    EXPECT_FALSE(roomtest::dragLocked());
  }
}

TEST_F(InteractableTest, NearTheEndOfAWideTableItStaysOnTheTableNotOnTheFloorUnderneath) {
  // The floor's pieces stand nearer the item than the middle of the wide table: the surface under the
  // item counts, not where the ground objects stand. Inside a ground's box (below every line under it)
  // the item comes up onto that line.
  game::Interactable* it = nullptr;
  build([&] {
    for (int i = 0; i < 8; ++i) ground("Floor" + std::to_string(i), {-17.5f + 5 * i, -1.7f}, 5, 3.6f);
    ground("Table", {0, -1.1f}, 12, 0.3f);
    it = item("Apple", {-15, -1.7f, 0});
  });
  for (float x : {-5.8f, -4.9f, 0.0f, 5.8f}) {
    drop(it, {x, -0.5f, 0});
    EXPECT_NEAR(it->transform().position().y, -1.1f, 1e-3f) << "let go over the table at x " << x;
  }
  drop(it, {7, -0.5f, 0});
  EXPECT_NEAR(it->transform().position().y, -1.7f, 1e-3f) << "beside the table: on the floor";
  drop(it, {7, -2, 0});
  EXPECT_NEAR(it->transform().position().y, -2, 1e-3f) << "inside the floor's band it stands where let go";
}

TEST_F(InteractableTest, AnAreaItIsNotListedForTakesNothing) {
  game::Interactable* it = nullptr;
  build([&] {
    ground("Floor", {0, -3}, 40);
    // The plate has a free point exactly where the cup is dropped; the missing listArea call is
    // the only reason for it to be refused.
    area("Plate", {0, 0, 0}, 1);
    it = item("Cup", {-10, -3, 0});
  });
  drop(it, {0, 0, 0});
  EXPECT_FALSE(it->ChildOfPAO);
  EXPECT_NEAR(it->transform().position().y, -3, 1e-3f);
}

TEST_F(InteractableTest, AnAreaWithoutPointsKeepsTheItemWhereItWasDropped) {
  game::PlacingObjectData* bowl = nullptr;
  game::Interactable* it = nullptr;
  build([&] {
    // With zero points the area itself becomes the parent. The last argument is its drawing order,
    // 12, from which the pear's 13 follows.
    bowl = area("Bowl", {0, 0, 0}, 0, {4, 2}, 12);
    it = item("Pear", {-10, -3, 0});
    listArea(it, bowl);
  });
  drop(it, {0.7f, 0.3f, 0});
  EXPECT_EQ(parentName(it), "Bowl");
  EXPECT_TRUE(it->ChildOfPAO);
  EXPECT_NEAR(it->transform().position().x, 0.7f, 1e-4f);
  EXPECT_EQ(it->getComponent<engine::SpriteRenderer>()->sortingOrder, 13) << "the bowl's order + 1";
}

TEST_F(InteractableTest, NoGroundAnywhereSendsTheItemBackToItsStart) {
  game::Interactable* it = nullptr;
  build([&] { it = item("Ball", {-4, 2, 0}); });
  drop(it, {3, 1, 0});
  EXPECT_NEAR(it->transform().position().x, -4, 1e-4f);
  EXPECT_NEAR(it->transform().position().y, 2, 1e-4f);
  EXPECT_FALSE(roomtest::dragLocked()) << "never left hanging with the drag lock set";
}

TEST_F(InteractableTest, ReBasingKeepsTheInnerOrder) {
  game::Interactable* it = nullptr;
  build([&] {
    it = item("Cake", {0, 0, 0}, 3);
    SceneObject* top = e.world().createObject("Cherry", &it->object());
    top->addComponent<engine::SpriteRenderer>()->sortingOrder = 7;
  });
  // The cake has order 3 and its cherry 7, a spread of 4. Moving the lowest to 20 must therefore
  // put the highest at 24.
  it->ChangeMySortingOrderAccordingToGround(20, "Default");
  engine::SortingRange r = engine::sortingRange(it->object());
  EXPECT_EQ(r.lowest, 20);
  EXPECT_EQ(r.highest, 24);
}

TEST_F(InteractableTest, TouchingItemsAreNumberedFromTheBackToTheFront) {
  game::Interactable* items[3] = {};
  build([&] {
    float ys[3] = {-1, 0, 1};  // made front first, so creation order does not decide
    for (int i = 0; i < 3; ++i) {
      // Boxes 1.2 high and 1 apart overlap their neighbours by 0.2, but the first and last are 2
      // apart and do not touch. They can be ordered together only by way of the middle one.
      items[i] = item("Stack" + std::to_string(i), {0, ys[i], 0}, 0, nullptr, {1, 1.2f});
      SceneObject* top = e.world().createObject("Top", &items[i]->object());
      // Each item now covers orders 0 to 2, so numbering three of them without overlap from 10
      // gives 10 to 12, 13 to 15 and 16 to 18.
      top->addComponent<engine::SpriteRenderer>()->sortingOrder = 2;
    }
  });
  // The call is made on one item only, yet all three must be renumbered.
  items[0]->ChangeMySortingOrderAccordingToWorld();
  auto orders = [&](int i) { return engine::sortingRange(items[i]->object()); };
  EXPECT_EQ(orders(2).lowest, 10) << "the one highest on screen is farthest away";
  EXPECT_EQ(orders(1).lowest, 13);
  EXPECT_EQ(orders(0).lowest, 16);
}

TEST_F(InteractableTest, AMomentaryAreaShrinksTheItemAwayAndResetsIt) {
  game::PlacingObjectData* bin = nullptr;
  game::Interactable* it = nullptr;
  build([&] {
    bin = area("Bin", {0, 0, 0}, 1);
    bin->isTouchedObjectReset = true;
    it = item("Paper", {-6, 1, 0});
    listArea(it, bin);
  });
  // The short settle time catches the paper while it is still shrinking; by 0.4 s it must be back
  // at its start in full size.
  drop(it, {0.2f, 0, 0}, 0.1f);
  EXPECT_LT(it->transform().localScale().x, 0.9f);
  advance(0.3f);
  EXPECT_NEAR(it->transform().position().x, -6, 1e-4f);
  EXPECT_NEAR(it->transform().localScale().x, 1, 1e-4f);
  // The bin had a free point, but an item it resets must not count as placed.
  EXPECT_FALSE(it->ChildOfPAO);
}

TEST_F(InteractableTest, AResetWhoseStartingPointIsTakenLooksForAnotherOne) {
  game::PlacingObjectData* rack = nullptr;
  game::Interactable *mine = nullptr, *other = nullptr;
  build([&] {
    rack = area("Rack", {0, 0, 0}, 2, {4, 1});
    mine = item("Mine", {0, 0, 0}, 0, rack->arrayOfPoints[0].get());
    mine->ChildOfPAO = true;
    listArea(mine, rack);
    other = item("Other", {-8, 0, 0});
    listArea(other, rack);
  });
  drop(mine, {-12, 3, 0}, 0.1f);  // nowhere to stand: it resets into its point...
  ASSERT_EQ(parentName(mine), "Point0");
  game::ItemMover::selectedItem(e) = &mine->object();
  mine->object().setParent(nullptr, true);  // ...is lifted again, and its point is taken meanwhile
  drop(other, {-0.5f, 0, 0});
  game::ItemMover::selectedItem(e).reset();
  mine->ResetMe();
  advance(0.5f);
  EXPECT_EQ(parentName(other), "Point0");
  EXPECT_EQ(parentName(mine), "Point1");
}

}  // namespace

namespace {

TEST_F(InteractableTest, ATrayThatWentHomeTakesThingsAgain) {
  game::Interactable* tray = nullptr;
  game::PlacingObjectData* onTray = nullptr;
  build([&] {
    tray = item("Tray", {-4, 2, 0}, 0, nullptr, {2, 0.4f});
    onTray = area("TrayTop", {0, 0, 0}, 1, {2, 1});
    onTray->object().setParent(&tray->object(), false);
  });
  onTray->myCollider2D->setEnabled(false);  // as the drag engine leaves it while the tray travels
  drop(tray, {6, 1, 0});                    // no ground anywhere: it goes home
  EXPECT_NEAR(tray->transform().position().x, -4, 1e-4f);
  EXPECT_TRUE(onTray->myCollider2D->enabled());
}

}  // namespace
