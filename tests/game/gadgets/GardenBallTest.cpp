// The garden's balls in a small room: a ball thrown along a ledge bounces back off the ledge's end and
// stays on it, and scene values that would never let a ball settle (a bounce that gains speed, a roll
// that speeds up, no radius to turn about) still bring it to rest inside the room.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/framework/RoomTestSupport.h"
#include "game/gadgets/GardenBall.h"

namespace {

using roomtest::Vec2;

class GardenBallTest : public roomtest::RoomFixture {
 protected:
  game::GardenBall* ball = nullptr;

  void buildRoom(float bounciness, float rollDrag, float radius) {
    build([&] {
      ground("Floor", {0, -4, 0}, 40, 1);
      ground("Ledge", {0, 0, 0}, 4, 0.3f);
      game::Interactable* item = this->item("Ball", {-1, 0, 0}, 0, nullptr, {0.8f, 0.8f});
      ball = item->object().addComponent<game::GardenBall>();
      ball->spin = e.world().createObject("Picture", &item->object());
      ball->bounciness = bounciness;
      ball->rollDrag = rollDrag;
      ball->radius = radius;
    });
  }

  /// Lifts the ball by its middle and throws it: a quick move `by` and let go at once.
  void throwBall(Vec2 by) {
    const Vec2 from{ball->transform().position().x, ball->transform().position().y + 0.4f};
    press(from);
    for (int i = 1; i <= 4; ++i) moveTo({from.x + by.x * i / 4.0f, from.y + by.y * i / 4.0f});
    release();
  }
};

TEST_F(GardenBallTest, ThrownAlongALedgeItBouncesBackOffItsEndAndStaysOnIt) {
  buildRoom(0.55f, 1.2f, 0.4f);
  throwBall({1.5f, 0});
  advance(0.3f);
  EXPECT_TRUE(ball->moving);
  advance(8);
  EXPECT_FALSE(ball->moving);
  EXPECT_GE(ball->bounces, 1);
  const auto at = ball->transform().position();
  EXPECT_NEAR(at.y, 0, 0.15f) << "it fell off the ledge";
  EXPECT_LE(std::fabs(at.x), 2 - 0.4f + 0.01f);
}

struct Unsettling {
  float bounciness, rollDrag, radius;
};

const char* const kUnsettlingNames[] = {"BounceGainsSpeed", "RollSpeedsUp", "NoRadius", "AllNegative"};

class GardenBallValuesTest : public GardenBallTest, public ::testing::WithParamInterface<Unsettling> {};

TEST_P(GardenBallValuesTest, ValuesThatWouldNeverLetItSettleStillBringItToRestInsideTheRoom) {
  const Unsettling c = GetParam();
  buildRoom(c.bounciness, c.rollDrag, c.radius);
  throwBall({1.5f, 0});
  advance(30);
  EXPECT_FALSE(ball->moving);
  const auto at = ball->transform().position();
  EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
  EXPECT_NEAR(at.y, 0, 0.15f);
  EXPECT_LE(std::fabs(at.x), 2);
  EXPECT_TRUE(std::isfinite(ball->spin->transform().localEulerAngles().z));
}

INSTANTIATE_TEST_SUITE_P(Garden, GardenBallValuesTest,
                         ::testing::Values(Unsettling{3, 1.2f, 0.4f}, Unsettling{0.55f, -2, 0.4f},
                                           Unsettling{0.55f, 1.2f, 0}, Unsettling{-1, 0, -1}),
                         [](const auto& info) { return std::string(kUnsettlingNames[info.index]); });

}  // namespace
