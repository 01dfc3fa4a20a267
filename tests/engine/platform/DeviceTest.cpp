/*
 * Checks the engine's device services by calling them on a real Engine and reading the effects on
 * a headless backend, which records what it was asked to do. The fixture also collects each trace
 * event sent after its construction, so a test can check both what reached the backend and what
 * was reported. Safe-area values are followed from the backend through the device to the camera.
 * The link tests compare the URL check with what is really opened and logged.
 */
#include "engine/platform/Device.h"

#include <gtest/gtest.h>

#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/HeadlessDevice.h"

using engine::Device;
using engine::HeadlessDevice;
using nlohmann::json;

namespace {

// Log output to stderr is a process-wide switch, so the destructor turns it back on for the tests
// that follow.
class DeviceTest : public ::testing::Test {
 protected:
  DeviceTest() {
    e_.trace().addListener([this](const json& ev) { events_.push_back(ev); });
    engine::setLogToStderr(false);
  }
  ~DeviceTest() override { engine::setLogToStderr(true); }
  // Looks the backend up on each call, because setBackend can replace it and a kept reference
  // would then be stale. The cast throws std::bad_cast if the backend is of another type.
  HeadlessDevice& fake() { return dynamic_cast<HeadlessDevice&>(e_.device().backend()); }
  // Returns copies in the order they arrived. Events add up over the whole test, so the counts
  // include those of earlier calls.
  std::vector<json> eventsNamed(const std::string& ev) {
    std::vector<json> out;
    for (auto& j : events_)
      if (j["ev"] == ev) out.push_back(j);
    return out;
  }

  engine::Engine e_{{.contentDir = {}, .settingsFile = {}, .seed = 1}};
  std::vector<json> events_;
};

TEST_F(DeviceTest, ServicesReachTheBackendAndTheTrace) {
  Device& d = e_.device();
  d.vibrate();
  d.vibrate();
  d.setKeepScreenOn(true);
  d.setMultiTouchEnabled(false);
  EXPECT_EQ(fake().vibrations, 2);
  EXPECT_EQ(eventsNamed("vibrate").size(), 2u);
  EXPECT_TRUE(fake().keepScreenOn);
  // The setting has two receivers, the engine's input and the backend, and both must agree.
  EXPECT_FALSE(e_.input().multiTouchEnabled());
  EXPECT_FALSE(fake().multiTouch);

  EXPECT_TRUE(d.openUrl("https://example.com/privacy"));
  EXPECT_EQ(fake().urls, std::vector<std::string>{"https://example.com/privacy"});
  ASSERT_EQ(eventsNamed("url").size(), 1u);
  EXPECT_EQ(eventsNamed("url")[0]["url"], "https://example.com/privacy");

  d.quit();
  EXPECT_TRUE(e_.quitRequested());
  EXPECT_EQ(fake().quits, 1);
  EXPECT_EQ(eventsNamed("quit").size(), 1u);
}

// A report from the backend and a direct setSafeArea both end in the camera's one rectangle,
// whichever object it is read from.
TEST_F(DeviceTest, SafeAreaIsTheCamerasAndTheFakeCanReportOne) {
  engine::Rect notch{{88, 0}, {1832, 1080}};
  fake().reportSafeArea(notch);
  EXPECT_EQ(e_.device().safeArea().min, notch.min);
  EXPECT_EQ(e_.camera().safeArea().max, notch.max);
  e_.device().setSafeArea({{0, 0}, {100, 100}});
  EXPECT_EQ(e_.camera().safeArea().max, engine::Vec2(100, 100));
}

// --safe-area: the insets stay through a resize, and insets larger than the screen leave an empty strip at
// its edge, never a rectangle turned inside out.
TEST_F(DeviceTest, SimulatedCutOutsOverrideTheSystemAndStayThroughResizes) {
  e_.device().simulateCutOuts(engine::SafeAreaInsets{.left = 100, .top = 50, .right = 20, .bottom = 10});
  fake().reportSafeArea({{0, 0}, {1920, 1080}});
  // Y points up, so the bottom inset raises min.y to 10 and the top one lowers max.y to 1080 - 50
  // = 1030. The full-screen rectangle just reported does not replace the insets.
  EXPECT_EQ(e_.device().safeArea().min, engine::Vec2(100, 10));
  EXPECT_EQ(e_.device().safeArea().max, engine::Vec2(1900, 1030));
  e_.camera().setScreenSize(1080, 1920);
  EXPECT_EQ(e_.device().safeArea().max, engine::Vec2(1060, 1870));
  // On a screen 1080 wide the left edge stops at 1080. The right edge would be 1080 - 10 = 1070,
  // left of it, so it moves to 1080 too and the width is 0.
  e_.device().simulateCutOuts(engine::SafeAreaInsets{.left = 5000, .top = 0, .right = 10, .bottom = 0});
  EXPECT_EQ(e_.device().safeArea().min, engine::Vec2(1080, 0));
  EXPECT_EQ(e_.device().safeArea().max, engine::Vec2(1080, 1920));
  e_.device().simulateCutOuts(std::nullopt);
  EXPECT_EQ(e_.device().safeArea().max, engine::Vec2(1080, 1920));
}

TEST_F(DeviceTest, OnlyWebAndStoreLinksAreOpened) {
  struct Case {
    const char* url;
    bool opened;
  };
  // Schemes match in either case, and web links need a host, so a bare port or path fails. Text
  // before an @ is refused, since the host is what follows it. Spaces, line breaks, quotes and a %
  // without two hex digits fail too. Store links pass as a search or as details with an id that
  // isn't empty.
  const Case cases[] = {
      {"http://example.com", true},
      {"HTTPS://Example.com:8443/a?b=c#d", true},
      {"https://[::1]/x", true},
      {"market://details?id=com.littlekitchen.game", true},
      {"market://search?q=kitchen", true},
      {"", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://scan/#Intent;scheme=zxing;end", false},
      {"data:text/html,<b>x</b>", false},
      {"tel:123", false},
      {"example.com", false},
      {"https://", false},
      {"https:///path", false},
      {"https://:80/", false},
      {"https://shop.example@elsewhere.example/", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--flag", false},
      {"https://example.com/%zz", false},
      {"https://example.com/\"quoted\"", false},
      {"market://details?id=", false},
      {"market://launch?id=x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // The check alone logs nothing: both calls run for each row, yet the log count below has one
    // line per refusal.
    EXPECT_EQ(Device::isOpenableUrl(c.url), c.opened);
    EXPECT_EQ(e_.device().openUrl(c.url), c.opened);
  }
  // The 5 here and in the next two lines is the number of rows marked true, so a new openable row
  // means changing all three.
  EXPECT_EQ(fake().urls.size(), 5u);
  EXPECT_EQ(eventsNamed("url").size(), 5u);
  EXPECT_EQ(eventsNamed("log").size(), std::size(cases) - 5);  // one line per refusal
}

TEST_F(DeviceTest, ALinkNoAppTakesIsReportedAsFailed) {
  // The link passes the URL check; here it is the backend that reports failure, which must come
  // back as false with one log line.
  fake().openSucceeds = false;
  EXPECT_FALSE(e_.device().openUrl(Device::storeLink("com.other.app")));
  EXPECT_EQ(eventsNamed("log").size(), 1u);
}

TEST_F(DeviceTest, ReachabilityAndPackageIdentifier) {
  Device& d = e_.device();
  EXPECT_TRUE(d.networkReachable());
  d.setNetworkReachable(false);
  EXPECT_FALSE(d.networkReachable());
  EXPECT_EQ(d.packageId(), "com.littlekitchen.game");
  d.setPackageId("com.example.other");
  EXPECT_EQ(Device::storeLink(d.packageId()), "market://details?id=com.example.other");
  EXPECT_TRUE(Device::isOpenableUrl(d.storeWebLink(d.packageId())));
}

TEST_F(DeviceTest, ReplacingTheBackendKeepsTheScreenSetting) {
  e_.device().setKeepScreenOn(true);
  e_.device().setBackend(std::make_unique<HeadlessDevice>(e_.camera()));
  EXPECT_TRUE(fake().keepScreenOn);
  // Null does not leave the device without a backend: fake() still finds a headless one, with the
  // setting on.
  e_.device().setBackend(nullptr);
  EXPECT_TRUE(fake().keepScreenOn);
}

}  // namespace
