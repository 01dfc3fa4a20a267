#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
#include "game/services/ParentalGate.h"
#include "tests/game/services/ServicesTestSupport.h"

namespace {

/// The object at `path`, whose first name is looked up in the world and the rest below it.
engine::SceneObject* at(servicestest::Fixture& f, std::string_view path) {
  size_t slash = path.find('/');
  engine::SceneObject* o = f.e.world().find(path.substr(0, slash));
  if (o && slash != std::string_view::npos) o = o->find(path.substr(slash + 1));
  return o;
}

// Every popup's shade reaches the screen's edges, also beside a cut-out that its SafeAreaPanel keeps the
// buttons clear of, and also across the banner's strip at the top: the banner, drawn over every scene,
// shades itself while a popup of the scene is open, and stays bright under the network's own cards and the
// rate prompt, which are drawn over it and dim it themselves.
TEST(PopupDimmer, CoversTheWholeScreenBesideCutOutsAndTheBannerShadesItselfForPopupsBelowIt) {
  struct Case {
    const char* name;
    engine::Vec2 screen;
    float left;  // cut-out at the left, screen pixels
  };
  const char* dimmers[] = {"SettingPanelPopup/Dimmer", "RatePopup/Dimmer", "IconPopup/Dimmer",
                           "HouseInterstitial/Dimmer", "HouseRewarded/Dimmer"};
  const char* popups[] = {"SettingPanelPopup", "RatePopup", "IconPopup", "HouseInterstitial",
                          "HouseRewarded"};
  for (Case c : {Case{"20:9 with a notch", {2400, 1080}, 66}, Case{"4:3", {1024, 768}, 0}}) {
    SCOPED_TRACE(c.name);
    servicestest::Fixture f;
    f.e.camera().setScreenSize(c.screen.x, c.screen.y);
    if (c.left > 0) f.e.device().simulateCutOuts(engine::SafeAreaInsets{.left = c.left});
    f.e.scenes().setBuildList({{0, "DimmerScene", servicestest::fixture("DimmerScene")}});
    game::MobAdsNetwork& ads = f.load("DimmerScene");
    ads.InitializeAds();
    f.advance(1);
    ASSERT_TRUE(ads.bannerOnScreen());
    EXPECT_FALSE(f.shown("HouseBannerShade"));
    for (const char* p : popups) at(f, p)->setActive(true);
    f.frame();

    auto rectOf = [&](const char* path) {
      engine::SceneObject* o = at(f, path);
      EXPECT_NE(o, nullptr) << path;
      return o ? o->getComponent<engine::UiRect>()->screenRect() : engine::Rect{};
    };
    auto expectRect = [&](const char* path, engine::Rect want) {
      engine::Rect r = rectOf(path);
      EXPECT_NEAR(r.min.x, want.min.x, 0.01) << path;
      EXPECT_NEAR(r.min.y, want.min.y, 0.01) << path;
      EXPECT_NEAR(r.max.x, want.max.x, 0.01) << path;
      EXPECT_NEAR(r.max.y, want.max.y, 0.01) << path;
    };
    const engine::Rect whole{{0, 0}, c.screen};
    for (const char* p : dimmers) expectRect(p, whole);
    // The popups' own panels still keep inside the safe area.
    EXPECT_NEAR(rectOf("SettingPanelPopup").min.x, c.left, 0.01);
    EXPECT_NEAR(rectOf("RatePopup").min.x, c.left, 0.01);
    EXPECT_NEAR(rectOf("IconPopup/Safe").min.x, c.left, 0.01);
    // The shade lies over the whole banner.
    ASSERT_TRUE(f.shown("HouseBannerShade"));
    engine::Rect banner = rectOf("HouseBanner");
    expectRect("HouseBanner/HouseBannerShade", banner);

    // The shade stays while any popup below the banner is open, whichever closes first.
    struct Step {
      const char* closes;
      bool shaded;
    };
    for (Step step : {Step{"IconPopup", true}, Step{"SettingPanelPopup", false},
                      Step{"HouseInterstitial", false}, Step{"RatePopup", false}}) {
      at(f, step.closes)->setActive(false);
      f.frame();
      EXPECT_EQ(f.shown("HouseBannerShade"), step.shaded) << "after " << step.closes << " closed";
    }
    // A banner that comes back while a popup is open comes back shaded.
    ads.HideBanner();
    f.frame();
    at(f, "IconPopup")->setActive(true);
    f.frame();
    expectRect("IconPopup/Dimmer", whole);
    ads.ShowBanner();
    f.frame();
    EXPECT_TRUE(f.shown("HouseBannerShade"));
    at(f, "IconPopup")->setActive(false);
    f.frame();
    EXPECT_TRUE(f.shown("HouseBanner"));
    EXPECT_FALSE(f.shown("HouseBannerShade"));
  }
}

// Under the shade a tap on an advertised app reaches nothing (it used to ask the grown-ups' gate over the
// popup); once the popup closes the same tap asks it.
TEST(PopupDimmer, TheShadedBannerTakesNoTaps) {
  servicestest::Fixture f;
  f.e.scenes().setBuildList({{0, "DimmerScene", servicestest::fixture("DimmerScene")}});
  game::MobAdsNetwork& ads = f.load("DimmerScene");
  ads.InitializeAds();
  f.advance(1);
  ASSERT_TRUE(ads.bannerOnScreen());
  at(f, "SettingPanelPopup")->setActive(true);
  f.frame();
  for (const char* app : {"HouseBannerApp1", "HouseBannerApp5", "HouseBannerPlay"}) f.tap(app);
  EXPECT_TRUE(f.traced("ad", "tap").empty());
  EXPECT_FALSE(game::ParentalGate::isAsking());
  at(f, "SettingPanelPopup")->setActive(false);
  f.frame();
  f.tap("HouseBannerApp1");
  EXPECT_EQ(f.traced("ad", "tap").size(), 1u);
  EXPECT_TRUE(game::ParentalGate::isAsking());
}

}  // namespace
