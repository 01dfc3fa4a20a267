/*
 * Drives the rate prompt's rules from the outside: counters go in through the settings store or
 * the counting calls, ShowIfDue is asked, and the popup, the input lock, the trace and the stored
 * values are checked. State passes from one run to the next through the settings file alone, so a
 * test makes and drops two runs to reach the third start. Taps go through the real pointer input,
 * and the store link additionally through the grown-ups' gate.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "game/services/RatePrompt.h"
#include "tests/game/services/GateTestSupport.h"
#include "tests/game/services/ServicesTestSupport.h"

using servicestest::Fixture;

namespace {

constexpr const char* kStoreLink = "market://details?id=com.littlekitchen.game";

// Each Fixture is one run of the app over the same settings file.
class RatePromptTest : public ::testing::Test {
 protected:
  // The test's own name keeps the counters of different tests apart. Declared before settings,
  // which is built from it.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("kitchen-rate-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::path settings = dir / "settings.json";

  // Files left by an aborted run would bring their launch count along and make the prompt due too
  // early.
  void SetUp() override {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  /// A new run of the app whose counters already meet every rule but the app starts.
  std::unique_ptr<Fixture> run() {
    // Each run overwrites play time and events, so only the launch count carries over. Loading the
    // scene is what counts the start.
    auto f = std::make_unique<Fixture>(settings);
    f->e.settings().setInt("RatePlaySeconds", 600);
    f->e.settings().setInt("RateEvents", 10);
    f->load();
    return f;
  }
  static bool popupShown(Fixture& f) { return f.shown("RatePopup"); }
};

TEST_F(RatePromptTest, NeverBeforeTheThirdAppStart) {
  for (int start = 1; start <= 3; ++start) {
    auto f = run();
    EXPECT_EQ(f->e.settings().getInt("RateLaunches"), start);
    game::rate::ShowIfDue();
    game::rate::ShowIfDue();  // counted once per run, however often it is asked
    f->frame();
    EXPECT_EQ(popupShown(*f), start == 3) << "start " << start;
  }
}

TEST_F(RatePromptTest, CountersFromTheSettingsFileStopAtTheLargestIntegerInsteadOfOverflowing) {
  {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // Fixture below reads it.
    std::ofstream(settings) << R"({"RateLaunches": 2147483647, "RateEvents": 2147483647,
                                   "RatePlaySeconds": 2147483647})";
  }
  auto f = std::make_unique<Fixture>(settings);
  game::rate::CountAppStart();
  game::rate::CountEvent();
  game::rate::AddPlayTime(std::numeric_limits<float>::infinity());  // a stalled clock's frame
  game::rate::AddPlayTime(1e30f);
  // After the huge values, ordinary steps must still leave the total at its limit: 2147483647 + 30
  // would not fit an int.
  for (int i = 0; i < 3; ++i) game::rate::AddPlayTime(30);
  EXPECT_EQ(f->e.settings().getInt("RateLaunches"), 2147483647);
  EXPECT_EQ(f->e.settings().getInt("RateEvents"), 2147483647);
  EXPECT_EQ(f->e.settings().getInt("RatePlaySeconds"), 2147483647);
}

TEST_F(RatePromptTest, WaitsForEventsAndPlayTime) {
  // Two dropped runs bring the stored launches to 2, so the run below is the third start.
  for (int i = 0; i < 2; ++i) run();
  auto f = run();
  f->e.settings().setInt("RateEvents", 4);
  f->e.settings().setInt("RatePlaySeconds", 100);
  game::rate::ShowIfDue();
  EXPECT_FALSE(popupShown(*f));
  // The fifth event meets the event rule, which leaves only play time: 100 s plus 20.5 s of frames
  // gives about 120.5, just over the 120 needed.
  game::rate::CountEvent();
  game::rate::ShowIfDue();
  EXPECT_FALSE(popupShown(*f));  // 20 more seconds of play still missing
  f->advance(20.5f);
  game::rate::ShowIfDue();
  EXPECT_TRUE(popupShown(*f));
  EXPECT_GE(f->e.settings().getInt("RatePlaySeconds"), 120);
}

TEST_F(RatePromptTest, NeverWhileTheGameHoldsTheInputLock) {
  for (int i = 0; i < 2; ++i) run();
  auto f = run();
  // A refused request is not kept for later: once the lock is free, ShowIfDue has to be called
  // again.
  game::GameManager::Instance(engine::Context::current())->ForUI = true;
  game::rate::ShowIfDue();
  EXPECT_FALSE(popupShown(*f));
  game::GameManager::Instance(engine::Context::current())->ForUI = false;
  game::rate::ShowIfDue();
  EXPECT_TRUE(popupShown(*f));
  EXPECT_TRUE(game::GameManager::Instance(engine::Context::current())
                  ->ForUI);  // the scene behind waits while it is open
}

TEST_F(RatePromptTest, ButtonsClickCloseClearTheLockAndCallBack) {
  struct Case {
    const char* button;
    bool gatePassed;  // "rate now" asks the grown-ups; a child closing the gate leaves nothing rated
    bool opensStore;
  };
  for (Case c : {Case{"RateLaterButton", false, false}, Case{"RateNowButton", false, false},
                 Case{"RateNowButton", true, true}}) {
    SCOPED_TRACE(std::string(c.button) + (c.gatePassed ? " passed" : ""));
    // Without this, launches and RateDone from the previous case would carry over, and a rated
    // case would block the ones after it.
    std::filesystem::remove(settings);
    for (int i = 0; i < 2; ++i) run();
    auto f = run();
    int closed = 0;
    game::rate::ShowIfDue([&] { ++closed; });
    f->advance(1);
    EXPECT_EQ(f->find("RateStar5")->getComponent<engine::Image>()->sprite,
              f->e.assets().get<engine::SpriteAsset>("star"));
    f->tap(c.button);
    const bool rateNow = std::string(c.button) == "RateNowButton";
    EXPECT_EQ(game::ParentalGate::isAsking(), rateNow);
    EXPECT_EQ(f->e.settings().getInt("RateDone"), 0);  // not before the gate is answered
    // Both answers to the gate must end alike for the popup: closed, lock released, callback run
    // once. Only the link and RateDone differ.
    if (rateNow && c.gatePassed)
      EXPECT_TRUE(servicestest::answerGate());
    else if (rateNow)
      f->tap("GateClose");
    EXPECT_FALSE(popupShown(*f));
    EXPECT_FALSE(game::GameManager::Instance(engine::Context::current())->ForUI);
    EXPECT_EQ(closed, 1);
    auto clicks = f->traced("sound", "PlayEffect");
    EXPECT_TRUE(
        std::any_of(clicks.begin(), clicks.end(), [](auto& ev) { return ev["clip"] == "buttonClick"; }));
    auto urls = f->traced("url");
    EXPECT_EQ(urls.size(), c.opensStore ? 1u : 0u);
    if (c.opensStore) {
      EXPECT_EQ(urls[0]["url"], kStoreLink);
    }

    EXPECT_EQ(f->e.settings().getInt("RateDone"), c.opensStore ? 1 : 0);

    // Rated: never again. Later, or a gate not passed: again after five more events.
    for (int i = 0; i < 4; ++i) game::rate::CountEvent();
    // The ten events set by run() no longer count after a showing: four new ones are too few, the
    // fifth makes it due unless RateDone is set.
    game::rate::ShowIfDue();
    EXPECT_FALSE(popupShown(*f));
    game::rate::CountEvent();
    game::rate::ShowIfDue();
    EXPECT_EQ(popupShown(*f), !c.opensStore);
    f->tap("RateLaterButton");
    EXPECT_EQ(closed, 1);  // a showing without a callback calls none
  }
}

TEST_F(RatePromptTest, WithoutTheSoundServiceTheButtonsStillClose) {
  for (int i = 0; i < 2; ++i) run();
  auto f = run();
  game::rate::ShowIfDue();
  ASSERT_TRUE(popupShown(*f));
  // The buttons play a click as they close the popup, so closing and releasing the lock must not
  // depend on this object being there.
  f->e.world().destroy(f->find("SoundManager"));
  f->frame();
  f->tap("RateLaterButton");
  EXPECT_FALSE(popupShown(*f));
  EXPECT_FALSE(game::GameManager::Instance(engine::Context::current())->ForUI);
}

}  // namespace
