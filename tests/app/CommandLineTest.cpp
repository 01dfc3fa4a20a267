#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

// A window played by a child starts from a new seed each time (the grown-ups' gate must not ask the same
// digits at every start); everything that must repeat exactly keeps 1, and --seed always wins.
TEST(CommandLineTest, OnlyAWindowWithoutSeedTakesANewSeed) {
  struct Case {
    std::vector<std::string> args;
    uint32_t want;
  };
  const std::vector<Case> cases{
      {{}, 777},
      {{"--seed", "5"}, 5},
      {{"--headless", "--script", "x.script"}, 1},
      {{"--headless", "--script", "x.script", "--seed", "9"}, 9},
      {{"--screenshot", "o.png", "--scene", "MainMenu"}, 1},
      {{"--check-content"}, 1},
  };
  for (const Case& c : cases) {
    std::string error;
    std::optional<app::CommandLine> flags = app::CommandLine::parse(c.args, error);
    ASSERT_TRUE(flags) << error;
    EXPECT_EQ(flags->seedToPlay(777), c.want) << testing::PrintToString(c.args);
  }
}

}  // namespace
