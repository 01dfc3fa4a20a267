/*
 * Runs the advertising facade, and a separate rewarded video component, against simulated time and
 * compares what they traced, logged and put on screen. Every case builds a fresh fixture, so
 * counters, consent and callbacks do not carry over from one to the next. The usual path is to
 * load the facade, initialise it, let time pass until the first banner, interstitial and rewarded
 * requests are answered, then show or close something. The time steps matter: a quarter of a
 * second ends initialisation but leaves those loads under way, and one more second lets them
 * finish or fail.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "tests/game/services/GateTestSupport.h"
#include "tests/game/services/ServicesTestSupport.h"

using servicestest::Fixture;

namespace {

TEST(MobAdsNetwork, OfflineInitialisationRetriesEveryFiveRealSecondsUntilOnline) {
  Fixture f;
  game::MobAdsNetwork& ads = f.load();
  f.e.device().setNetworkReachable(false);
  f.e.clock().setTimeScale(0);  // a paused game must not stop the retries

  ads.InitializeAds();
  ads.InitializeAds();  // asked again while a retry is pending: still one retry
  // Counts every traced call, the test's own as well as the retries, so the baseline is 2 before
  // any retry has run.
  auto calls = [&] { return f.traced("ad", "InitializeAds").size(); };
  EXPECT_EQ(calls(), 2u);
  f.advance(4.9f);
  EXPECT_EQ(calls(), 2u);
  // 4.9 + 0.2 = 5.1 s, just past the first retry. Had the second call queued a retry of its own,
  // the count would be 4 here instead of 3.
  f.advance(0.2f);
  EXPECT_EQ(calls(), 3u);
  f.advance(5);
  EXPECT_EQ(calls(), 4u);
  EXPECT_FALSE(ads.initialized);
  EXPECT_TRUE(f.requestedUnits("banner").empty());

  f.e.device().setNetworkReachable(true);
  // Retries fall at 5, 10 and 15 s and the clock stands at 10.1 s. Going on to 15.6 s takes in the
  // fifth call and leaves it about half a second to complete.
  f.advance(5.5f);
  EXPECT_EQ(calls(), 5u);
  EXPECT_TRUE(ads.initialized);
  EXPECT_FALSE(ads.initializedCalled);
  EXPECT_EQ(f.requestedUnits("interstitial"), std::vector<std::string>{"house-interstitial-1"});
  EXPECT_EQ(f.requestedUnits("banner").size(), 1u);
  EXPECT_EQ(f.requestedUnits("rewarded").size(), 1u);
  f.advance(10);
  EXPECT_EQ(calls(), 5u);  // no retry once initialised
}

TEST(MobAdsNetwork, BannerThatLoadsAfterHideBannerStaysHidden) {
  struct Case {
    const char* name;
    bool showFirst;  // ShowBanner after initialisation, then HideBanner before the load arrives
  };
  for (Case c : {Case{"hidden while loading", true}, Case{"hidden before initialisation", false}}) {
    SCOPED_TRACE(c.name);
    Fixture f;
    game::MobAdsNetwork& ads = f.load();
    if (!c.showFirst) ads.HideBanner();
    ads.InitializeAds();
    // Long enough for initialisation to finish but too short for the banner to load, so the
    // ShowBanner and HideBanner below both come before the load's answer.
    f.advance(0.25f);
    ASSERT_TRUE(ads.initialized);
    if (c.showFirst) {
      ads.ShowBanner();
      ads.HideBanner();
    }
    f.advance(1);
    // Guards the checks below: at least one provider event must have come in, otherwise the banner
    // could be hidden merely because nothing had happened yet.
    EXPECT_EQ(f.traced("ad", "event").size() > 0, true);
    EXPECT_FALSE(f.shown("HouseBanner"));
    // A banner that loaded while hidden does not count as created; the same call turns true only
    // after ShowBanner below.
    EXPECT_FALSE(game::MobAdsNetwork::isBannerCreated(engine::Context::current()));

    ads.ShowBanner();
    f.frame();
    EXPECT_TRUE(f.shown("HouseBanner"));
    EXPECT_TRUE(game::MobAdsNetwork::isBannerCreated(engine::Context::current()));
    EXPECT_EQ(f.requestedUnits("banner").size(), 1u);  // shown again, not loaded again
    ads.HideBanner();
    f.frame();
    EXPECT_FALSE(f.shown("HouseBanner"));
  }
}

TEST(MobAdsNetwork, BannerBeforeInitialisationOnlyRemembersTheRequest) {
  Fixture f;
  game::MobAdsNetwork& ads = f.load();
  ads.ShowBanner();
  f.advance(1);
  // Nothing is requested before initialisation, even though a second has passed since ShowBanner.
  EXPECT_TRUE(f.requestedUnits("banner").empty());
  EXPECT_FALSE(f.shown("HouseBanner"));
  ads.InitializeAds();
  f.advance(1);
  EXPECT_TRUE(f.shown("HouseBanner"));  // the banner asked for at initialisation shows, as last requested
}

TEST(MobAdsNetwork, InterstitialsRotateThroughTheThreeIdentifiers) {
  Fixture f;
  game::MobAdsNetwork& ads = f.loadInitialised();
  for (int shown = 0; shown < 4; ++shown) {
    ASSERT_TRUE(ads.interstitialLoaded()) << shown;
    ads.ShowInterstitial();
    f.advance(5.7f);  // closes itself at 5 s; the next identifier loads in half a second
  }
  // Four shows give five requests: one from initialisation and one after each closing. The fourth
  // wraps round to the first identifier.
  EXPECT_EQ(f.requestedUnits("interstitial"),
            (std::vector<std::string>{"house-interstitial-1", "house-interstitial-2", "house-interstitial-3",
                                      "house-interstitial-1", "house-interstitial-2"}));
  // The counter is the zero-based index of the identifier requested last: 0, 1, 2, 0, 1 over the
  // five requests.
  EXPECT_EQ(ads.interstitialCounter, 1);
}

TEST(MobAdsNetwork, LoadInterstitialPastTheEndAdvancesTheCounterAndEmptyListsLoadNothing) {
  Fixture f;
  game::MobAdsNetwork& ads = f.loadInitialised();
  // Puts the counter on the last of the three identifiers, so that the advance caused by the
  // out-of-range index 7 also has to wrap, from 2 to 0.
  ads.interstitialCounter = 2;
  ads.LoadInterstitial(7);
  EXPECT_EQ(ads.interstitialCounter, 0);
  EXPECT_EQ(f.requestedUnits("interstitial").back(), "house-interstitial-1");

  ads.InterstitialIds.clear();
  ads.LoadInterstitial();
  ads.LoadInterstitial(0);
  // The two are the request from initialisation and the one from index 7. Neither call on the
  // empty list adds another, with or without an index.
  EXPECT_EQ(f.requestedUnits("interstitial").size(), 2u);
  EXPECT_TRUE(f.logged("MobAdsNetwork: InterstitialIds is empty, no interstitial loaded"));
}

TEST(MobAdsNetwork, FailedInterstitialWaitsForTheNextShowInterstitial) {
  Fixture f;
  f.e.device().setNetworkReachable(true);
  game::MobAdsNetwork& ads = f.load();
  ads.InitializeAds();
  f.advance(0.25f);
  // The network goes only after initialisation has succeeded; cut earlier, it would leave the
  // facade in its retry loop with no interstitial requested at all.
  f.e.device().setNetworkReachable(false);
  f.advance(1);  // every first load fails offline
  EXPECT_FALSE(ads.interstitialLoaded());
  f.advance(10);
  EXPECT_EQ(f.requestedUnits("interstitial").size(), 1u);  // no retry by itself

  ads.ShowInterstitial();  // offline: nothing to ask for
  EXPECT_EQ(f.requestedUnits("interstitial").size(), 1u);
  f.e.device().setNetworkReachable(true);
  ads.ShowInterstitial();
  // The request moves on to the next identifier; the one that failed is not asked for again first.
  EXPECT_EQ(f.requestedUnits("interstitial").back(), "house-interstitial-2");
  f.advance(1);
  EXPECT_TRUE(ads.interstitialLoaded());
  EXPECT_FALSE(f.shown("HouseInterstitial"));  // loading for a later visit, not shown now
}

TEST(MobAdsNetwork, RewardedAdFailsAtOnceWhenNothingIsLoaded) {
  Fixture f;
  game::MobAdsNetwork& ads = f.load();
  int success = 0, fail = 0;
  auto ask = [&] { ads.ShowRewardedAd([&] { ++success; }, [&] { ++fail; }); };

  ask();  // not initialised: no request either
  EXPECT_EQ(fail, 1);
  EXPECT_TRUE(f.requestedUnits("rewarded").empty());

  ads.InitializeAds();
  f.advance(0.25f);
  ask();  // the first one is still loading: fail now, and ask for a fresh one
  EXPECT_EQ(fail, 2);
  EXPECT_EQ(f.requestedUnits("rewarded").size(), 2u);
  f.advance(1);
  ASSERT_TRUE(ads.rewardedLoaded());

  ask();
  EXPECT_EQ(fail, 2);
  EXPECT_TRUE(f.shown("HouseRewarded"));
  f.advance(5.1f);
  // The reward is paid at about 5 s, while the ad is still open. Closing it afterwards must
  // neither pay again nor call the failure callback, which the last two checks confirm.
  EXPECT_EQ(success, 1);
  f.tap("HouseRewardedClose");
  EXPECT_FALSE(f.shown("HouseRewarded"));
  EXPECT_EQ(f.requestedUnits("rewarded").size(), 3u);  // a closed one is replaced
  EXPECT_EQ(success, 1);
  EXPECT_EQ(fail, 2);
}

TEST(MobAdsNetwork, ShowRewardedAdWithoutCallbacksPaysNoEarlierRequestAndLogsWhenNotReady) {
  Fixture f;
  game::MobAdsNetwork& ads = f.load();
  ads.InitializeAds();
  f.advance(0.25f);
  int success = 0, fail = 0;
  ads.ShowRewardedAd([&] { ++success; }, [&] { ++fail; });  // still loading: failed, told at once
  ASSERT_EQ(fail, 1);
  f.advance(1);
  ASSERT_TRUE(ads.rewardedLoaded());

  ads.ShowRewardedAd();
  f.advance(5.1f);
  // The failed request's callbacks must be dropped when it is answered. If they were kept, this
  // show without callbacks would pay them and success would be 1.
  EXPECT_EQ(success, 0);  // the earlier request was already answered
  // The first request found nothing loaded either, but it had a failure callback to tell. The line
  // is expected only below, where no callback was given.
  EXPECT_FALSE(f.logged("Rewarded ad is not ready yet"));

  f.e.device().setNetworkReachable(false);
  // The network is already off when the ad closes, so the replacement requested on closing cannot
  // load and the next show finds nothing ready.
  f.tap("HouseRewardedClose");
  f.advance(1);  // the replacement fails offline
  ads.ShowRewardedAd();
  EXPECT_TRUE(f.logged("Rewarded ad is not ready yet"));
}

TEST(MobAdsNetwork, NonPersonalisedExtraFollowsConsentSet) {
  struct Case {
    int consent;  // -1: the key is absent
    bool npa;
  };
  // Only the value 1 counts as consent. An absent key, 0 and the unexpected 2 all keep the
  // non-personalised extra in the requests.
  for (Case c : {Case{-1, true}, Case{0, true}, Case{1, false}, Case{2, true}}) {
    SCOPED_TRACE(c.consent);
    Fixture f;
    // Must be stored before initialisation, because the three requests checked below are sent
    // during it.
    if (c.consent >= 0) f.e.settings().setInt("ConsentSet", c.consent);
    f.loadInitialised();
    auto requests = f.traced("ad", "request");
    // One request each for the banner, the interstitial and the rewarded ad; all three must carry
    // the same consent.
    ASSERT_EQ(requests.size(), 3u);
    for (auto& r : requests) {
      EXPECT_EQ(r["keywords"], nlohmann::json::array({"game"}));
      EXPECT_EQ(r["extras"].contains("npa"), c.npa) << r.dump();
      if (c.npa) {
        EXPECT_EQ(r["extras"]["npa"], "1");
      }
    }
    EXPECT_EQ(game::MobAdsNetwork::instance(engine::Context::current())->consentSet, !c.npa);
  }
}

TEST(MobAdsNetwork, FirstFacadeSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
  Fixture f;
  game::MobAdsNetwork& ads = f.loadInitialised();
  ads.ShowBanner();
  f.e.scenes().loadScene("AdScene2");
  f.advance(1);
  // Without this, a scene that failed to load would let the survival checks below pass for
  // nothing.
  ASSERT_EQ(f.e.scenes().currentName(), "AdScene2");
  EXPECT_EQ(game::MobAdsNetwork::instance(engine::Context::current()), &ads);
  EXPECT_EQ(ads.PackageName, "com.littlekitchen.game");
  EXPECT_EQ(f.e.world().findComponents<game::MobAdsNetwork>(true).size(), 1u);
  EXPECT_TRUE(ads.initialized);
  EXPECT_TRUE(f.shown("HouseBanner"));  // its interface went along with it
  EXPECT_FALSE(f.logged("later.copy"));
  // Still the single call from before the scene change: the surviving facade is not initialised a
  // second time.
  EXPECT_EQ(f.traced("ad", "InitializeAds").size(), 1u);
}

TEST(MobAdsNetwork, SceneStartLogsThePackageNameOrAskForOne) {
  struct Case {
    std::string package;
    std::string line;
  };
  for (const Case& c : {Case{"com.example.kitchen", "com.example.kitchen"},
                        Case{"", "Enter a valid package name in inspector view!"}}) {
    Fixture f;
    auto* ads = f.e.world().createObject("Ads")->addComponent<game::MobAdsNetwork>();
    // Set before the first frame, since that is when the name, or the request for one, is logged.
    ads->PackageName = c.package;
    f.frame();
    EXPECT_TRUE(f.logged(c.line)) << c.line;
    ads->RateUs();
    // With an empty package name no gate comes up to be answered, and no address is opened.
    EXPECT_EQ(servicestest::answerGate(), !c.package.empty());
    if (c.package.empty())
      EXPECT_TRUE(f.traced("url").empty());
    else
      EXPECT_EQ(f.traced("url").at(0)["url"], "market://details?id=com.example.kitchen");
    // The call is traced in both cases, even when it opens nothing.
    EXPECT_EQ(f.traced("ad", "RateUs").size(), 1u);
  }
}

TEST(MobAdsNetwork, WithoutProviderOperationsDoNothingButSayWhy) {
  Fixture f;
  auto* ads = f.e.world().createObject("Ads")->addComponent<game::MobAdsNetwork>();
  ads->InitializeAds();
  ads->ShowBanner();
  ads->ShowInterstitial();
  ads->ShowRewardedAd([] {}, [] {});
  f.advance(1);
  EXPECT_FALSE(ads->initialized);
  EXPECT_TRUE(f.logged("MobAdsNetwork: no advertising provider on the object, ads are off"));
}

TEST(RewardedVideo, LoadsASecondAfterStartAndLogsTheSceneKindOnReward) {
  Fixture f;
  f.loadInitialised();
  game::RewardedVideo::MainRewardedVideoID(engine::Context::current()) = "house-rewarded-video";
  auto* video = f.e.world().createObject("Video")->addComponent<game::RewardedVideo>();
  video->activeScene = game::ActiveScene::Level;
  f.frame();
  video->ShowRewardedAd();
  EXPECT_TRUE(f.logged("Rewarded ad is not ready yet"));
  f.advance(0.9f);
  EXPECT_EQ(f.requestedUnits("rewarded").size(), 1u);  // only the facade's
  // About 1.6 s after the start: the request goes out at one second and has roughly half a second
  // to load.
  f.advance(0.7f);
  EXPECT_EQ(f.requestedUnits("rewarded").back(), "house-rewarded-video");
  EXPECT_TRUE(game::RewardedVideo::isLoaded(engine::Context::current()));
  video->ShowRewardedAd();
  f.advance(5.1f);
  // The text depends on activeScene, set to Level above, and appears once the ad has run its 5 s.
  EXPECT_TRUE(f.logged("onSuccess: LS"));
}

}  // namespace
