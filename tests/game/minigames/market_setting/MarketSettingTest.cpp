// Market setting on the real scene file: pointer input in, scene state and the sound trace out. The
// playthrough covers the whole scene; these look at what a script cannot see (sorting orders, scales,
// tints) and at the handle's return after it is fitted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/minigames/market_setting/MarketSetting.h"
#include "game/minigames/market_setting/MarketSettingDrag.h"
#include "support/GameState.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::MarketSetting;
using game::MarketSettingDrag;

engine::EngineConfig freshConfig() {
  testsupport::newGame();
  return {.contentDir = std::string(KITCHEN_TEST_DATA) + "/../../content", .seed = 1};
}

class MarketSettingTest : public ::testing::Test {
 protected:
  engine::Engine e{freshConfig()};
  std::vector<nlohmann::json> events;

  MarketSettingTest() {
    e.camera().setScreenSize(1920, 1080);
    e.trace().addListener([this](const nlohmann::json& ev) { events.push_back(ev); });
  }
  void SetUp() override {
    ASSERT_TRUE(e.scenes().loadBuildList());
    ASSERT_TRUE(e.scenes().loadNow("MarketSetting"));
    frame();
    ASSERT_NE(game(), nullptr);
    advance(1.2f);  // the box opens and the first hint shows
  }

  MarketSetting* game() { return e.world().findComponent<MarketSetting>(); }
  engine::SceneObject& offered(int i) { return *game()->PopupBoxItems.at(i).get(); }
  Vec2 screen(Vec2 world) { return e.camera().worldToScreen(world); }
  Vec2 at(engine::SceneObject& o) { return o.transform().position().xy(); }
  int order(engine::SceneObject& o) { return o.getComponent<engine::SpriteRenderer>()->sortingOrder; }

  void frame() { e.frame(1.0f / 60); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void advance(float seconds) { frames(static_cast<int>(seconds * 60 + 0.5f)); }

  void press(Vec2 world) {
    e.input().pushDown(0, screen(world));
    frame();
  }
  void moveTo(Vec2 from, Vec2 to, int steps = 15) {
    for (int i = 1; i <= steps; ++i) {
      e.input().pushMove(0, screen(from + (to - from) * (static_cast<float>(i) / steps)));
      frame();
    }
  }
  void release(Vec2 world) {
    e.input().pushUp(0, screen(world));
    frame();
  }
  /// Drags from `from` to `to` and lets go there.
  void drag(Vec2 from, Vec2 to) {
    press(from);
    moveTo(from, to);
    release(to);
  }
  /// Places the next item of the picking order on its outline.
  void placeNext() {
    const MarketSetting::PickStep& step = MarketSetting::kPickingOrder[game()->count];
    Vec2 from = at(offered(step.entry));
    Vec2 to = game()->DottedItems.at(step.entry)->transform().position().xy();
    drag(from, to);
    ASSERT_TRUE(game()->Items.at(step.entry)->activeSelf()) << step.entry;
    if (game()->count % 4 == 0) advance(0.6f);  // the next group grows in
  }
  engine::Color pickHintColour() {
    return game()->BeforeClickIndication->getComponentInChildren<engine::SpriteRenderer>(true)->color;
  }
};

// Let go on another item's outline, the item says "uh-oh" and goes home; let go on empty shelf it only
// glides home with its soft sound.
TEST_F(MarketSettingTest, AnItemPutOnAnotherOutlineSaysUhOhAndGoesHome) {
  const MarketSetting::PickStep& step = MarketSetting::kPickingOrder[0];
  engine::SceneObject& item = offered(step.entry);
  engine::SceneObject* other = nullptr;
  for (auto& outline : game()->DottedItems)
    if (outline && outline->activeInHierarchy() && outline->name() != item.name()) other = outline.get();
  ASSERT_NE(other, nullptr);
  const Vec2 home = at(item);
  auto count = [&](const char* clip, size_t from) {
    int n = 0;
    for (size_t i = from; i < events.size(); ++i)
      n += events[i].value("op", "") == "PlayEffect" && events[i].value("clip", "") == clip;
    return n;
  };
  size_t mark = events.size();
  drag(home, at(*other));
  EXPECT_EQ(count("miniUhOh", mark), 1);
  EXPECT_EQ(count("miniGlideBack", mark), 0);
  advance(0.8f);
  EXPECT_NEAR(at(item).x, home.x, 1e-4f);
  EXPECT_NEAR(at(item).y, home.y, 1e-4f);
  EXPECT_FLOAT_EQ(item.transform().localEulerAngles().z, 0);
  EXPECT_FALSE(game()->Items.at(step.entry)->activeSelf()) << "not placed";

  mark = events.size();
  drag(home, {home.x + 2, home.y - 2.5f});
  EXPECT_EQ(count("miniUhOh", mark), 0);
  EXPECT_EQ(count("miniGlideBack", mark), 1);
}

TEST_F(MarketSettingTest, HeldItemsDrawAtTwentyFiveAndCheeseTwoIsRaisedByItsChild) {
  for (int i = 0; i < 5; ++i) placeNext();  // entries 0 to 3, then the grill (7); "Cheese2" (6) is next
  engine::SceneObject& cheese = offered(6);
  ASSERT_EQ(cheese.name(), "Cheese2");
  ASSERT_EQ(game()->count, 5);
  engine::SceneObject& child = cheese.child(0);
  Vec2 home = at(cheese);
  press(home);
  moveTo(home, {6, 3.5f});
  EXPECT_EQ(order(cheese), MarketSettingDrag::kHeldSortingOrder);
  EXPECT_EQ(order(child), MarketSettingDrag::kCheeseChildHeldOrder);
  release({6, 3.5f});
  EXPECT_EQ(order(cheese), MarketSettingDrag::kCheeseOrder);
  EXPECT_EQ(order(child), MarketSettingDrag::kCheeseChildOrder);
  advance(0.3f);  // it glides home from where it was let go
  EXPECT_NEAR(at(cheese).x, home.x, 1e-4f);
  EXPECT_NEAR(at(cheese).y, home.y, 1e-4f);

  // Any other item gets its own order back.
  engine::SceneObject& slices = offered(5);
  placeNext();
  int before = order(slices);
  press(at(slices));
  EXPECT_EQ(order(slices), MarketSettingDrag::kHeldSortingOrder);
  release({6, 3.5f});
  EXPECT_EQ(order(slices), before);
}

TEST_F(MarketSettingTest, TheGrillGrowsToTwoThirdsInTheBoxAndTheHintHandKeepsItsColours) {
  for (int i = 0; i < 4; ++i) placeNext();
  for (int i = 4; i < 8; ++i) {
    engine::SceneObject& item = offered(i);
    float expected = item.name() == "RawGrill" ? 0.65f : 1.0f;
    EXPECT_NEAR(item.transform().localScale().x, expected, 1e-4f) << item.name();
    EXPECT_NEAR(item.transform().localScale().y, expected, 1e-4f) << item.name();
  }
  for (int i = 0; i < 4; ++i) placeNext();
  EXPECT_EQ(pickHintColour(), (engine::Color{1, 1, 1, 1})) << "the third group's hand is not tinted red";
  EXPECT_EQ(game()->ItemCounterDrag, 10);
  // Only the next item in the picking order can be picked.
  for (int i = 8; i < 12; ++i) EXPECT_EQ(offered(i).getComponent<engine::Collider>()->enabled(), i == 9) << i;
}

TEST_F(MarketSettingTest,
       TheFittedHandleGoesBackIntoItsPopUpAndReleasesDuringTheRepairHideOnlyTheDestinationHint) {
  for (int i = 0; i < 12; ++i) placeNext();
  advance(1.0f);
  MarketSetting& scene = *game();
  ASSERT_TRUE(scene.AfterClickIndication->activeSelf());
  press(at(*scene.Grill));
  release(at(*scene.Grill));
  advance(1.1f);
  engine::SceneObject& nails = *scene.RemovedNail;
  drag(at(nails.child(0)), at(nails.child(0)));
  advance(1.4f);
  drag(at(nails.child(1)), at(nails.child(1)));
  advance(1.3f + 0.7f + 0.5f + 1.2f);
  ASSERT_NE(scene.HandlePopup->child(1).getComponent<MarketSettingDrag>(), nullptr);

  // A wrong handle let go: the pick hint stays where it is, the destination hint hides.
  engine::SceneObject& wrong = scene.HandlePopup->child(1);
  Vec3 hintAt = scene.BeforeClickIndication->transform().position();
  scene.AfterClickIndication->setActive(true);
  Vec2 grip = wrong.getComponent<engine::Collider>()->worldCenter();
  drag(grip, {3.34f, -1.0f});
  EXPECT_FALSE(scene.AfterClickIndication->activeSelf());
  EXPECT_TRUE(scene.BeforeClickIndication->transform().position() == hintAt);
  EXPECT_TRUE(scene.HandlePopup->activeSelf());

  // The right one is taken on the outline and put back where it came from.
  engine::SceneObject& right = scene.HandlePopup->child(0);
  ASSERT_EQ(right.name(), "Handles1");
  Vec2 home = at(right);
  int homeOrder = order(right);
  Vec2 rightGrip = right.getComponent<engine::Collider>()->worldCenter();
  press(rightGrip);
  moveTo(rightGrip, {3.5f, -1.4f});
  EXPECT_FALSE(scene.HandlePopup->activeSelf());
  EXPECT_TRUE(scene.CorrectHandle->activeSelf());
  EXPECT_NEAR(at(right).x, home.x, 1e-4f);
  EXPECT_NEAR(at(right).y, home.y, 1e-4f);
  EXPECT_EQ(order(right), homeOrder);
  release({3.5f, -1.4f});
}

}  // namespace
