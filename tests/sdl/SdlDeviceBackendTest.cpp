// Links, quitting and vibration through SDL.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/backend/sdl/SdlDeviceBackend.h"
#include "engine/backend/sdl/SdlSession.h"

using engine::sdl::SdlDeviceBackend;

namespace {

// The callback stands in for the system and records what reaches it, so a refused link must both
// return false and leave no entry. The vector is captured by reference and therefore declared
// before the device.
TEST(SdlDeviceBackend, HandsOnlyCheckedLinksToTheSystem) {
  std::vector<std::string> opened;
  SdlDeviceBackend device([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  EXPECT_TRUE(device.openUrl("https://example.com/page?x=1"));
  for (const char* bad : {"file:///etc/passwd", "--help", "javascript:alert(1)", "https://a b", ""})
    EXPECT_FALSE(device.openUrl(bad)) << bad;
  // An assertion, because the next line indexes the first entry.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://example.com/page?x=1");
}

// Only the market scheme off a phone is rewritten, keeping its path and query; on a phone it stays
// as it is, and a web link passes through unchanged.
TEST(SdlDeviceBackend, StoreLinksBecomeTheStoresWebPageAwayFromPhones) {
  struct Case {
    const char* in;
    bool phone;
    const char* out;
  } cases[] = {
      {"market://details?id=com.example.app", false,
       "https://play.google.com/store/apps/details?id=com.example.app"},
      {"market://search?q=kitchen", false, "https://play.google.com/store/search?q=kitchen"},
      {"market://details?id=com.example.app", true, "market://details?id=com.example.app"},
      {"https://example.com", false, "https://example.com"},
  };
  for (auto& c : cases) EXPECT_EQ(SdlDeviceBackend::forThisPlatform(c.in, c.phone), c.out) << c.in;
}

TEST(SdlDeviceBackend, QuitEndsTheWindowLoopAndVibratingWithoutHardwareIsHarmless) {
  engine::sdl::SdlSession session({SDL_INIT_EVENTS, true});
  ASSERT_TRUE(session.ok()) << session.error();
  SdlDeviceBackend device([](const std::string&) { return true; });
  device.vibrate();
  device.vibrate();
  device.setKeepScreenOn(true);
  // Keeping the screen on shows up as SDL's screen saver being disabled, so it is read before the
  // setting is turned off again.
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  device.setKeepScreenOn(false);
  // Empties the queue first, so that an SDL_QUIT found below can only have come after this point.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  device.quit();
  SDL_Event e;
  bool quit = false;
  while (SDL_PollEvent(&e)) quit = quit || e.type == SDL_QUIT;
  EXPECT_TRUE(quit);
}

}  // namespace
