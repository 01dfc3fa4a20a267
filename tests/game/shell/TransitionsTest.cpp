/*
 * Follows both transitions from start to target: LoadingMenuScene, which goes to a scene by name
 * and fills its bar in four seconds, and Loading, which goes by build number and takes five. Each
 * keeps its target and its count of visits per engine, and these decide which visits are
 * advertisement visits. A hop needs one frame to bring in the transition scene and a second to
 * start it, so the tests run two frames before they look at it. The last tests cover failed loads
 * and the controls that begin a hop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/time/Tween.h"
#include "engine/time/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/services/MobAdsNetwork.h"
#include "game/shell/BackButtonScript.h"
#include "game/shell/LoadNextScene.h"

namespace {

using game::Loading;
using game::LoadingMenuScene;

class TransitionsTest : public ::testing::Test, public shelltest::ShellFixture {
 protected:
  TransitionsTest() {
    soundManager();
    // Must come before loadNow(), which would otherwise remove the sound service together with the
    // old scene.
    e.world().markPersistent(&SoundManager()->object());
    e.scenes().loadNow("Target");
  }
  static game::SoundManager* SoundManager() {
    return game::SoundManager::instance(engine::Context::current()).get();
  }
  LoadingMenuScene* menu() { return e.world().findComponent<LoadingMenuScene>(); }
  // Valid only while the LoadingMenu scene is current, because menu() finds nothing in another
  // scene.
  std::string adPicture() {
    auto& image = menu()->loadingAd.checked();
    return image.sprite ? image.sprite->name : "";
  }
  /// One hop by name to "Target"; returns the picture at the start, at the halfway point and the time
  /// the hop took from the transition's start.
  struct Hop {
    std::string atStart, afterHalf;
    float barAtTwo = -1, seconds = -1;
  };
  // The reading at 2 s falls on the halfway point and the second picture is taken 0.1 s after it,
  // so a change made at halfway is already visible. The 2.1 s spent so far are added to the rest:
  // a further 1.9 s gives the expected 4.0 s.
  Hop hop() {
    Hop h;
    LoadingMenuScene::HopTo("Target");
    frame();
    EXPECT_EQ(e.scenes().currentName(), "LoadingMenu");
    frame();  // the transition's first frame: its start
    h.atStart = adPicture();
    advance(2);
    h.barAtTwo = menu()->fillBar->fillAmount();
    advance(0.1f);
    h.afterHalf = adPicture();
    float rest = 0;
    EXPECT_TRUE(runUntilScene("Target", 3, &rest));
    h.seconds = 2.1f + rest;
    return h;
  }
};

TEST_F(TransitionsTest, AHopByNameFillsTheBarForFourSecondsThenLoadsTheTarget) {
  Hop h = hop();
  EXPECT_NEAR(h.barAtTwo, 0.5f, 0.02f);
  EXPECT_NEAR(h.seconds, 4.0f, 0.1f);
  EXPECT_EQ(LoadingMenuScene::AdsCounter(engine::Context::current()), 1);
  EXPECT_EQ(LoadingMenuScene::sceneName(engine::Context::current()), "Target");
}

// The counter goes up by one with each visit, and even values are advertisement visits. Online,
// such a visit shows its picture from the first frame.
TEST_F(TransitionsTest, EverySecondVisitIsAnAdvertisementVisit) {
  Hop first = hop();
  EXPECT_EQ(first.atStart, "loadingPicture");
  EXPECT_EQ(first.afterHalf, "loadingPicture");
  Hop second = hop();
  EXPECT_EQ(second.atStart, "loadingAdPicture");
  EXPECT_EQ(second.afterHalf, "loadingAdPicture");
  Hop third = hop();
  EXPECT_EQ(third.afterHalf, "loadingPicture");
  EXPECT_EQ(LoadingMenuScene::AdsCounter(engine::Context::current()), 3);
}

// The first hop is made online only to bring the counter to 1, so that the offline hop is the
// advertisement visit.
TEST_F(TransitionsTest, OfflineTheAdPictureWaitsForTheHalfwayPoint) {
  hop();
  e.device().setNetworkReachable(false);
  Hop second = hop();
  EXPECT_EQ(second.atStart, "loadingPicture");
  EXPECT_EQ(second.afterHalf, "loadingAdPicture");
}

TEST_F(TransitionsTest, TheInterstitialIsAskedForHalfwayThroughEverySecondVisitEvenOffline) {
  engine::SceneObject* ads = e.world().createObject("MobAdsNetwork");
  ads->addComponent<game::MobAdsNetwork>();
  e.device().setNetworkReachable(false);  // the advertising layer decides whether one is ready
  // Counts the events of one operation and, if a list is given, also collects their times for
  // comparison with the engine's unscaled clock.
  auto adCalls = [&](const std::string& op, std::vector<double>* times = nullptr) {
    int n = 0;
    for (auto& ev : events)
      if (ev["ev"] == "ad" && ev.value("op", "") == op) {
        ++n;
        if (times) times->push_back(ev["t"].get<double>());
      }
    return n;
  };
  for (int visit = 1; visit <= 4; ++visit) {
    SCOPED_TRACE(visit);
    events.clear();
    double startedAt = e.clock().unscaledTime();
    hop();
    EXPECT_EQ(adCalls("ShowBanner"), 1);
    std::vector<double> times;
    EXPECT_EQ(adCalls("ShowInterstitial", &times), visit % 2 == 0 ? 1 : 0);
    if (!times.empty()) {
      // The start time is taken before the hop, so the expected value is the two frames until the
      // transition starts plus half of its four seconds, about 2.033 s.
      EXPECT_NEAR(times[0] - startedAt, 2.0 + 2.0 / 60, 0.05);
    }
  }
}

// Arriving does not empty the slot, so loading the transition scene directly leads to the same
// target once more.
TEST_F(TransitionsTest, TheNextSceneSlotKeepsItsLastValue) {
  hop();
  e.scenes().loadScene("LoadingMenu");  // without setting the slot again
  frame();
  EXPECT_TRUE(runUntilScene("Target", 5));
  EXPECT_EQ(LoadingMenuScene::sceneName(engine::Context::current()), "Target");
}

// The flag and the counter change within the LoadingScene call, before the scene itself changes.
// The counter goes 1, 0, 1, 0, and a call that brings it back to 0 is an advertisement visit.
// Build number 0 is Target, so every round ends in an ordinary scene.
TEST_F(TransitionsTest, LoadingSceneAlternatesAdvertisementVisits) {
  const bool expected[] = {false, true, false, true};
  const int counters[] = {1, 0, 1, 0};
  for (int i = 0; i < 4; ++i) {
    Loading::LoadingScene(0);
    EXPECT_EQ(Loading::LoadingAd(engine::Context::current()), expected[i]) << "call " << i + 1;
    EXPECT_EQ(Loading::CounterforDisplayAds(engine::Context::current()), counters[i]) << "call " << i + 1;
    EXPECT_EQ(Loading::SceneToLoad(engine::Context::current()), 0);
    frame();
    ASSERT_EQ(e.scenes().currentName(), "Loading");
    frame();
    EXPECT_EQ(e.world().find("LoadingAdText")->activeSelf(), expected[i]);
    EXPECT_EQ(e.world().find("LoadingText")->activeSelf(), !expected[i]);
    ASSERT_TRUE(runUntilScene("Target", 6));
  }
}

// LoadingAd stays true offline; only the caption depends on the network.
TEST_F(TransitionsTest, OfflineAnAdvertisementVisitShowsTheOrdinaryCaption) {
  e.device().setNetworkReachable(false);
  Loading::LoadingScene(0);
  Loading::LoadingScene(0);  // the second call of the same frame wins: an advertisement visit
  ASSERT_TRUE(Loading::LoadingAd(engine::Context::current()));
  frame();
  frame();
  EXPECT_TRUE(e.world().find("LoadingText")->activeSelf());
  EXPECT_FALSE(e.world().find("LoadingAdText")->activeSelf());
}

TEST_F(TransitionsTest, TheNumberedBarFillsInFiveSecondsThenClearsTheLockAndEveryTween) {
  game::GameManager::Instance(engine::Context::current())->ForUI = true;
  Loading::LoadingScene(5);
  frame();
  ASSERT_EQ(e.scenes().currentName(), "Loading");
  // The spinner is persistent and its tween loops without end, so neither the scene change nor the
  // passing of time would stop it. If the tween is gone at the end, the transition has cleared it.
  engine::SceneObject* spinner = e.world().createObject("Spinner");
  e.world().markPersistent(spinner);
  engine::tween::rotate(*spinner, {0, 0, 180}, 1).loops(-1);
  frame();
  auto& bar = e.world().findComponent<Loading>()->Bar.checked();
  advance(1.9f);
  EXPECT_FALSE(Loading::AdsDisplayed(engine::Context::current()));
  advance(0.2f);
  // 1.9 s and 0.2 s make 2.1 s of five, which is 0.42 of the bar. The two checks also place the
  // change of AdsDisplayed between 1.9 s and 2.1 s.
  EXPECT_NEAR(bar.fillAmount(), 0.42f, 0.01f);
  EXPECT_TRUE(Loading::AdsDisplayed(engine::Context::current()));
  float rest = 0;
  ASSERT_TRUE(runUntilScene("Music", 4, &rest));
  EXPECT_NEAR(2.1f + rest, 5.0f, 0.1f);
  EXPECT_FALSE(game::GameManager::Instance(engine::Context::current())->ForUI);
  EXPECT_FALSE(e.tweens().isTweening(*spinner));
}

// Both transitions are tried with two kinds of failure: a target missing from the build list, and
// scene 6, which is listed but whose file does not exist. Each must log its own line and return to
// the scene the hop began in, which is also where the next case starts.
TEST_F(TransitionsTest, AHopToASceneThatCannotBeLoadedGoesBackToWhereItStarted) {
  std::vector<std::string> logs;
  e.trace().addListener([&](const nlohmann::json& ev) {
    if (ev["ev"] == "log") logs.push_back(ev["text"].get<std::string>());
  });
  engine::setLogToStderr(false);
  auto list = e.scenes().buildList();
  list.push_back({6, "Broken", "no-such-file.json"});
  e.scenes().setBuildList(list);
  e.scenes().loadNow("SelectionScene");
  struct Case {
    std::function<void()> hop;
    const char* from;
    const char* line;
  };
  const Case cases[] = {
      {[] { LoadingMenuScene::HopTo("Nowhere"); }, "SelectionScene",
       "scene \"Nowhere\" is not in the build; going back to \"SelectionScene\""},
      {[] { LoadingMenuScene::HopTo("Broken"); }, "SelectionScene",
       "scene \"Broken\" could not be loaded; going back to \"SelectionScene\""},
      {[] { Loading::LoadingScene(42); }, "SelectionScene",
       "scene number 42 is not in the build; going back to \"SelectionScene\""},
      {[] { Loading::LoadingScene(6); }, "SelectionScene",
       "scene number 6 could not be loaded; going back to \"SelectionScene\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    logs.clear();
    c.hop();
    frame();
    // Without this check the wait below could succeed at once, because the scene it waits for is
    // the one the hop left.
    ASSERT_NE(e.scenes().currentName(), c.from);  // on the transition
    ASSERT_TRUE(runUntilScene(c.from, 7));
    EXPECT_NE(std::find(logs.begin(), logs.end(), c.line), logs.end());
  }
  // A hop whose start is unknown goes to the main menu.
  LoadingMenuScene::hopOrigin(engine::Context::current()).clear();
  LoadingMenuScene::sceneName(engine::Context::current()) = "Nowhere";
  // The scene is loaded directly and not through HopTo(), so that the origin cleared above stays
  // empty.
  e.scenes().loadScene("LoadingMenu");
  ASSERT_TRUE(runUntilScene("MainMenu", 6));
  engine::setLogToStderr(true);
}

// The game manager is reset in each round, so the level starts at 1. Without IsSetting the click
// leaves it there; with IsSetting it takes the button's scene number, 5.
TEST_F(TransitionsTest, ANumberedButtonRecordsProgressClicksAndHops) {
  struct Case {
    bool isSetting;
    int level;
  };
  for (Case c : {Case{false, 1}, Case{true, 5}}) {
    *game::GameManager::Instance(engine::Context::current()) = game::GameManager();
    engine::SceneObject* canvas = e.world().createObject("Canvas");
    canvas->addComponent<engine::Canvas>();
    engine::SceneObject* o = e.world().createObject("Next", canvas);
    o->addComponent<engine::UiRect>();
    o->addComponent<engine::Image>();
    o->addComponent<engine::Button>();
    auto* next = o->addComponent<game::LoadNextScene>();
    next->SceneToLoad = 5;
    next->IsSetting = c.isSetting;
    frame();
    events.clear();
    std::string error;
    ASSERT_TRUE(e.ui().click(*o, error)) << error;
    EXPECT_EQ(game::GameManager::Instance(engine::Context::current())->SelectedLevel, c.level);
    ASSERT_FALSE(soundOps().empty());
    // The events were cleared just before the click, so the first sound has to be the click's own.
    EXPECT_EQ(soundOps().front(), std::make_pair(std::string("PlayEffect"), std::string("SelectClick")));
    EXPECT_EQ(Loading::SceneToLoad(engine::Context::current()), 5);
    frame();
    EXPECT_EQ(e.scenes().currentName(), "Loading");
    // Leaves the transition before its five seconds are over, so the next round starts from an
    // ordinary scene.
    e.scenes().loadScene("Target");
    frame();
  }
}

TEST_F(TransitionsTest, TheBackKeyStartsOneBackgroundLoadHoweverOftenItIsPressed) {
  auto* back = e.world().createObject("Back")->addComponent<game::BackButtonScript>();
  back->goToSceneName = "MainMenu";
  frame();
  int loadsBefore = e.scenes().loadCount();
  e.input().pushBackKey(true);
  frame();
  e.input().pushBackKey(false);
  // Release and new press are both queued before the next frame, while the first load is still
  // under way.
  e.input().pushBackKey(true);  // a second press before the new scene is in
  ASSERT_TRUE(runUntilScene("MainMenu", 1));
  // Gives a second load time to show up in the count, should the second press have started one.
  advance(0.2f);
  EXPECT_EQ(e.scenes().loadCount(), loadsBefore + 1);
}

}  // namespace
