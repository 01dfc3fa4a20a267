// A hint's hand acts out its step on the real scenes: it goes down where the hint is, and for a drag
// carries a faint copy of the thing to the place that takes it (the zone that glows for it), lifting there.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/harness/ScriptRunner.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/minigames/drag_handle/GestureHand.h"
#include "game/minigames/drag_handle/ZoneGlow.h"
#include "game/shell/HintFor.h"
#include "support/GameState.h"

namespace gesture_hand_test {

using engine::SceneObject;
using engine::Vec2;

struct Case {
  const char* scene;
  const char* hint;    // the hint object carrying the GestureHand
  const char* target;  // what its first showing is on
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.scene;
}

engine::EngineConfig freshConfig() {
  testsupport::newGame();
  return {.contentDir = std::string(KITCHEN_TEST_DATA) + "/../../content", .seed = 1};
}

class GestureHandTest : public ::testing::TestWithParam<Case> {
 protected:
  engine::Engine e{freshConfig()};
  GestureHandTest() { e.camera().setScreenSize(1920, 1080); }
  void frame() { e.frame(1.0f / 60); }
};

TEST_P(GestureHandTest, TheHandCarriesTheThingToItsPlace) {
  const Case& c = GetParam();
  ASSERT_TRUE(e.scenes().loadBuildList());
  ASSERT_TRUE(e.scenes().loadNow(c.scene));
  SceneObject* hint = nullptr;
  for (int i = 0; i < 60 * 8 && !(hint && hint->getComponent<game::HintFor>()->seen()); ++i) {
    frame();
    hint = e.world().find(c.hint);
  }
  ASSERT_TRUE(hint && hint->getComponent<game::HintFor>()->seen()) << "the hint never showed";
  auto& gesture = *hint->getComponent<game::GestureHand>();
  SceneObject& hand = *gesture.hand;
  const SceneObject* target = hint->getComponent<game::HintFor>()->targetAtSpot();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->name(), c.target);

  // The place: the zone that lists the target.
  const game::ZoneGlow* place = nullptr;
  for (game::ZoneGlow* z : e.world().findComponents<game::ZoneGlow>())
    if (z->lists(*target)) place = z;
  ASSERT_NE(place, nullptr);
  const Vec2 spot = hint->transform().position().xy(), to = place->centre();

  bool wentDownAtSpot = false, liftedAtPlace = false, ghostShown = false;
  bool wasDown = false;
  const float restScale = hand.transform().localScale().x;
  for (int i = 0; i < 60 * 2; ++i) {
    frame();
    ASSERT_EQ(gesture.gesture(), "drag");
    const Vec2 at = hand.transform().position().xy();
    const bool down = hand.transform().localScale().x < restScale - 0.01f;
    if (down && !wasDown) wentDownAtSpot = engine::distance(at, spot) < 0.3f;
    if (!down && wasDown) liftedAtPlace = engine::distance(at, to) < 0.1f;
    if (SceneObject* ghost = e.world().find(std::string(c.hint) + " ghost"))
      if (auto* copy = ghost->getComponent<engine::SpriteRenderer>(); copy && copy->color.a > 0.2f && down)
        ghostShown = copy->sprite == target->getComponentInChildren<engine::SpriteRenderer>()->sprite;
    wasDown = down;
  }
  EXPECT_TRUE(wentDownAtSpot) << "the hand should go down on " << c.target;
  EXPECT_TRUE(liftedAtPlace) << "the hand should let go over " << place->object().name();
  EXPECT_TRUE(ghostShown) << "a faint " << c.target << " should travel under the finger";
}

INSTANTIATE_TEST_SUITE_P(Scenes, GestureHandTest,
                         ::testing::Values(Case{"MarketSetting", "BeforeClickIndication", "BeefPatty"},
                                           Case{"OnionSauce", "ArrowIndication", "ButterBowl"}),
                         [](const auto& info) { return std::string(info.param.scene); });

// The shop's plate is a place things are dropped onto until the burger is built, and then the thing to carry
// to the customer, with the hint staying on it all along: the hand must change from showing a drop place to
// carrying the plate to the customer. Played up to the last step by the shop's own playthrough part.
TEST(GestureHandChangeTest, TheHandShowsTheGestureTheThingTakesNow) {
  const std::string part = std::string(KITCHEN_TEST_DATA) + "/../e2e/parts/shop_customer.script";
  std::ifstream in(part);
  ASSERT_TRUE(in) << part;
  std::stringstream whole;
  whole << in.rdbuf();
  const std::string text = whole.str();
  const std::string lastStep = "await active \"ArrowIndication\" 1\n";
  const size_t cut = text.rfind(lastStep);
  ASSERT_NE(cut, std::string::npos) << "the part's last step has moved";

  engine::Engine e{freshConfig()};
  e.camera().setScreenSize(1920, 1080);
  ASSERT_TRUE(e.scenes().loadBuildList());
  engine::ScriptRunner runner(e);
  const engine::ScriptResult built =
      runner.runText("start \"OpenMarket\"\n" + text.substr(0, cut + lastStep.size()) + "wait 0.2\n");
  ASSERT_TRUE(built.passed()) << built.message;

  SceneObject& hint = *e.world().find("ArrowIndication");
  auto& gesture = *hint.getComponent<game::GestureHand>();
  const SceneObject* target = hint.getComponent<game::HintFor>()->targetAtSpot();
  ASSERT_NE(target, nullptr);
  ASSERT_EQ(target->name(), "BurgerPlate");
  const game::ZoneGlow* customer = nullptr;
  for (game::ZoneGlow* z : e.world().findComponents<game::ZoneGlow>())
    if (z->object().activeInHierarchy() && z->lists(*target) && z->object().name() == "Body") customer = z;
  ASSERT_NE(customer, nullptr);

  float nearest = 1e9f;
  for (int i = 0; i < 60 * 3; ++i) {
    e.frame(1.0f / 60);
    ASSERT_EQ(gesture.gesture(), "drag") << "the plate is carried now, not tapped";
    nearest =
        std::min(nearest, engine::distance(gesture.hand->transform().position().xy(), customer->centre()));
  }
  EXPECT_LT(nearest, 0.1f) << "the hand should carry the plate to the customer";
}

}  // namespace gesture_hand_test
