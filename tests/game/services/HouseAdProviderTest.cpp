#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "tests/game/services/GateTestSupport.h"
#include "tests/game/services/ServicesTestSupport.h"

using servicestest::Fixture;

namespace {

// The full-screen card lies over the scene's own interface and takes its touches; its close button is in
// sight from the start (a child can close it at once), and it closes itself after 5 s.
TEST(HouseAdProvider, InterstitialCoversTheSceneClosableAtOnceAndClosesItselfAtFive) {
  Fixture f;
  game::MobAdsNetwork& ads = f.loadInitialised();
  int gameTaps = 0;
  f.find("GameButton")->getComponent<engine::Button>()->addListener([&] { ++gameTaps; });
  f.e.clock().setTimeScale(0);  // a paused game does not hold the card on the screen

  ads.ShowInterstitial();
  f.frame();
  EXPECT_TRUE(f.shown("HouseInterstitial"));
  EXPECT_TRUE(f.shown("HouseInterstitialClose"));
  f.tap("GameButton");
  EXPECT_EQ(gameTaps, 0);
  f.tap("HouseInterstitialClose");
  EXPECT_FALSE(f.shown("HouseInterstitial"));
  ASSERT_EQ(f.traced("ad", "event").back()["event"], "closed");
  f.tap("GameButton");
  EXPECT_EQ(gameTaps, 1);

  f.advance(1);  // the next one has loaded
  ads.ShowInterstitial();
  f.advance(4.9f);
  EXPECT_TRUE(f.shown("HouseInterstitial"));
  f.advance(0.2f);
  EXPECT_FALSE(f.shown("HouseInterstitial"));
  EXPECT_FALSE(f.shown("HouseInterstitialClose"));
}

// A template that asks for a longer wait still gets a close button within 5 s.
TEST(HouseAdProvider, TheCloseButtonNeverWaitsLongerThanFiveSeconds) {
  Fixture f;
  game::MobAdsNetwork& ads = f.loadInitialised();
  auto* house = f.find("MobAdsNetwork")->getComponent<game::HouseAdProvider>();
  house->closeButtonSeconds = 30;
  house->interstitialSeconds = 60;
  ads.ShowInterstitial();
  f.advance(4.9f);
  EXPECT_FALSE(f.shown("HouseInterstitialClose"));
  house->CloseInterstitial();  // too early: stays
  EXPECT_TRUE(f.shown("HouseInterstitial"));
  f.advance(0.2f);
  EXPECT_TRUE(f.shown("HouseInterstitialClose"));
  f.tap("HouseInterstitialClose");
  EXPECT_FALSE(f.shown("HouseInterstitial"));
}

TEST(HouseAdProvider, AdsLoadAfterAWhileAndFailOffline) {
  Fixture f;
  game::MobAdsNetwork& ads = f.load();
  auto* house = f.find("MobAdsNetwork")->getComponent<game::HouseAdProvider>();
  ASSERT_EQ(ads.provider(), house);
  int loaded = 0, failed = 0;
  auto first = house->createInterstitial("a");
  first->events.loaded = [&] { ++loaded; };
  first->events.failed = [&] { ++failed; };
  first->load({});
  EXPECT_EQ(loaded, 0);  // never from inside the call
  // Loading finishes between 0.4 s and 0.6 s of game time.
  f.advance(0.4f);
  EXPECT_FALSE(first->isLoaded());
  f.advance(0.2f);
  EXPECT_TRUE(first->isLoaded());
  EXPECT_EQ(loaded, 1);

  // Going offline affects only the load that follows; the first ad stays loaded and is shown
  // further down. Both ads share the `failed` counter, so its final value of 1 also proves that
  // the first never failed.
  f.e.device().setNetworkReachable(false);
  auto second = house->createInterstitial("b");
  second->events.failed = [&] { ++failed; };
  second->load({});
  f.advance(0.6f);
  EXPECT_FALSE(second->isLoaded());
  EXPECT_EQ(failed, 1);

  first->show();
  f.frame();
  EXPECT_TRUE(f.shown("HouseInterstitial"));
  first.reset();  // destroyed while shown: the card goes with it
  f.frame();
  EXPECT_FALSE(f.shown("HouseInterstitial"));
}

TEST(HouseAdProvider, RewardedCardEarnsAfterWatchingAndRefusesToShowUnloaded) {
  Fixture f;
  f.load();
  auto* house = f.find("MobAdsNetwork")->getComponent<game::HouseAdProvider>();
  std::vector<std::string> seen;
  auto ad = house->createRewarded("r");
  ad->events.earned = [&] { seen.push_back("earned"); };
  ad->events.failedToShow = [&] { seen.push_back("failedToShow"); };
  ad->events.closed = [&] { seen.push_back("closed"); };
  // Nothing is loaded yet. The refusal is reported from inside the call, since the list is checked
  // without running a frame.
  ad->show();
  EXPECT_EQ(seen, std::vector<std::string>{"failedToShow"});
  ad->load({});
  f.advance(0.6f);
  ad->show();
  // The close button appears between 4.9 s and 5.1 s of watching. The list then has to hold
  // "earned" before "closed".
  f.advance(4.9f);
  EXPECT_FALSE(f.shown("HouseRewardedClose"));
  f.advance(0.2f);
  EXPECT_TRUE(f.shown("HouseRewardedClose"));
  f.tap("HouseRewardedClose");
  EXPECT_EQ(seen, (std::vector<std::string>{"failedToShow", "earned", "closed"}));
  EXPECT_FALSE(f.shown("HouseRewarded"));
  EXPECT_FALSE(ad->isLoaded());  // one showing per load
}

}  // namespace

namespace {

// The house cards advertise our own apps like a real advertisement: a tap on one (or on the play arrow,
// the featured app) asks the grown-ups, then opens its store page.
TEST(HouseAdProvider, TappingAnAdvertisedAppGoesThroughTheGateToItsStorePage) {
  Fixture f;
  game::ParentalGate::instance(engine::Context::current()).reset();
  game::MobAdsNetwork& ads = f.loadInitialised();
  ASSERT_TRUE(f.shown("HouseBanner"));
  struct Case {
    const char* spot;
    const char* app;
  };
  int opened = 0;
  for (const Case& c : {Case{"HouseBannerApp3", "aquarium"}, Case{"HouseBannerPlay", "bakery"},
                        Case{"HouseInterstitialApp5", "space"}, Case{"HouseInterstitialPlay", "bakery"}}) {
    SCOPED_TRACE(c.spot);
    if (std::string(c.spot).starts_with("HouseInterstitial") && !f.shown("HouseInterstitial")) {
      ads.ShowInterstitial();
      f.frame();
      ASSERT_TRUE(f.shown("HouseInterstitial"));
    }
    f.tap(c.spot);
    ASSERT_TRUE(game::ParentalGate::isAsking());
    EXPECT_EQ(f.traced("url").size(), static_cast<size_t>(opened));
    EXPECT_TRUE(servicestest::answerGate());
    auto urls = f.traced("url");
    ASSERT_EQ(urls.size(), static_cast<size_t>(++opened));
    EXPECT_EQ(urls.back()["url"],
              std::string("https://play.google.com/store/apps/details?id=com.littlekitchen.") + c.app);
    EXPECT_EQ(f.traced("ad", "tap").back()["app"], std::string("com.littlekitchen.") + c.app);
  }
  // A wrong answer opens nothing.
  f.tap("HouseInterstitialApp2");
  EXPECT_TRUE(servicestest::answerGate(false));
  EXPECT_EQ(f.traced("url").size(), static_cast<size_t>(opened));
}

}  // namespace
