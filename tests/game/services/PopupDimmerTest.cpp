#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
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
// buttons clear of. While the banner is on the screen the shade stops under the banner's strip at the top
// (a full-screen advertisement dims the banner too); once a scene hides the banner the strip is dimmed.
TEST(PopupDimmer, CoversTheScreenBesideCutOutsAndUnderTheBannerOnlyWhileItShows) {
  struct Case {
    const char* name;
    engine::Vec2 screen;
    float left;      // cut-out at the left, screen pixels
    float bannerPx;  // the banner's strip, screen pixels (150 reference pixels)
  };
  const char* belowBanner[] = {"SettingPanelPopup/Dimmer", "RatePopup/Dimmer", "IconPopup/Dimmer"};
  const char* fullScreen[] = {"HouseInterstitial/Dimmer", "HouseRewarded/Dimmer"};
  const char* popups[] = {"SettingPanelPopup", "RatePopup", "IconPopup", "HouseInterstitial",
                          "HouseRewarded"};
  for (Case c :
       {Case{"20:9 with a notch", {2400, 1080}, 66, 150}, Case{"4:3", {1024, 768}, 0, 150 * 1024.f / 1920}}) {
    SCOPED_TRACE(c.name);
    servicestest::Fixture f;
    f.e.camera().setScreenSize(c.screen.x, c.screen.y);
    if (c.left > 0) f.e.device().simulateCutOuts(engine::SafeAreaInsets{.left = c.left});
    f.e.scenes().setBuildList({{0, "DimmerScene", servicestest::fixture("DimmerScene")}});
    game::MobAdsNetwork& ads = f.load("DimmerScene");
    ads.InitializeAds();
    f.advance(1);
    ASSERT_TRUE(ads.bannerOnScreen());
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
    engine::Rect underBanner = whole;
    underBanner.max.y -= c.bannerPx;
    for (const char* p : belowBanner) expectRect(p, underBanner);
    for (const char* p : fullScreen) expectRect(p, whole);
    // The popups' own panels still keep inside the safe area.
    EXPECT_NEAR(rectOf("SettingPanelPopup").min.x, c.left, 0.01);
    EXPECT_NEAR(rectOf("RatePopup").min.x, c.left, 0.01);
    EXPECT_NEAR(rectOf("IconPopup/Safe").min.x, c.left, 0.01);

    ads.HideBanner();
    f.frame();
    for (const char* p : belowBanner) expectRect(p, whole);
    ads.ShowBanner();
    f.frame();
    for (const char* p : belowBanner) expectRect(p, underBanner);
  }
}

}  // namespace
