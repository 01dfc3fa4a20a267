#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/Transform.h"
#include "engine/platform/HttpClient.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
#include "game/services/IconAd.h"
#include "game/services/IconAdsButton.h"
#include "game/services/ScaleIcons.h"
#include "game/services/ServerIconAD.h"
#include "game/services/TSIconAds.h"
#include "tests/engine/platform/LocalHttpServer.h"
#include "tests/game/services/DevIconServer.h"
#include "tests/game/services/GateTestSupport.h"
#include "tests/game/services/ServicesTestSupport.h"

using servicestest::DevIconServer;
using Clock = std::chrono::steady_clock;

namespace {

// A frame that waited on the network would take at least this long; a polling one takes microseconds.
constexpr auto kBlockingFrame = std::chrono::milliseconds(150);

/// The real main menu, with the privacy notice confirmed, its icons asking `server`.
class Menu : public servicestest::Fixture {
 public:
  /// `hold`: how long each frame waits for the requests under way, as in headless runs.
  explicit Menu(const std::string& server, const std::string& scene = "MainMenu", float hold = 0) {
    e.http().holdForAnswers(hold);
    game::ServerIconAD::iconServerOverride(e) = server;
    engine::setLogToStderr(false);
    e.scenes().setBuildList(
        {{0, "MainMenu", "MainMenu.json"}, {1, "IconScene", servicestest::fixture("IconScene")}});
    e.settings().setInt("Privacy", 1);
    e.scenes().loadNow(scene);
    frame();
  }
  ~Menu() { engine::setLogToStderr(true); }

  /// Game time with the sockets given a moment of real time whenever a request is under way; fails the
  /// test when a single frame took long enough to have waited on the network.
  void play(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) {
      auto before = Clock::now();
      frame();
      EXPECT_LT(Clock::now() - before, kBlockingFrame) << "a frame blocked";
      if (e.http().pending() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  /// Plays until `done` or `limit` seconds of game time passed.
  template <class Pred>
  bool playUntil(Pred done, float limit = 120) {
    for (float t = 0; t < limit; t += 1.0f / 60) {
      if (done()) return true;
      play(1.0f / 60);
    }
    return done();
  }

  [[nodiscard]] game::TSIconAds& slot(int n) {
    return *find("IconSlot" + std::to_string(n))->getComponent<game::TSIconAds>();
  }
  [[nodiscard]] bool lit(int n) {
    engine::SceneObject& o = *find("IconSlot" + std::to_string(n));
    return o.getComponent<engine::Image>()->enabled() && o.getComponent<engine::Button>()->enabled() &&
           o.child(0).activeSelf();
  }
  [[nodiscard]] int listRequests() const {
    int n = 0;
    for (auto& ev : events)
      if (ev["ev"] == "http" && ev["url"].get<std::string>().ends_with("/list.json")) ++n;
    return n;
  }
  [[nodiscard]] std::vector<double> waits() const {
    std::vector<double> out;
    for (auto& ev : traced("icons", "wait")) out.push_back(ev["seconds"]);
    return out;
  }
};

TEST(IconList, IsSplitAtEveryClosingBraceAndReadRecordByRecord) {
  std::string error;
  auto records = game::ParseIconList(
      "[{\"id\":1,\"bundle_id\":\"com.a.b\",\"image_url\":\"u\",\"active\":true,\"image_link\":\"http://h/"
      "1.png\","
      "\"hit_link\":\"http://h/hit/1\",\"extra\":[1,2]},\n {\"id\":7}]\n",
      error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].id, 1);
  EXPECT_EQ(records[0].bundle_id, "com.a.b");
  EXPECT_TRUE(records[0].active);
  EXPECT_EQ(records[0].hit_link, "http://h/hit/1");
  EXPECT_EQ(records[1].id, 7);  // missing keys keep their defaults
  EXPECT_FALSE(records[1].active);
  EXPECT_FALSE(records[1].ready);

  for (const char* empty : {"[]", " [ ]\n"}) {
    EXPECT_TRUE(game::ParseIconList(empty, error).empty()) << empty;
    EXPECT_EQ(error, "") << empty;
  }
}

// Whatever else a server sends gives no records and says why, for the one log line.
TEST(IconList, AnythingButTheWireFormatYieldsNoRecords) {
  for (const char* body : {
           "", "<html>not found</html>",
           "{\"id\":1}",                          // an object, not a list
           "[{\"id\":1}",                         // cut off
           "[{\"id\":1}, 5]",                     // something after the last record
           "[{\"id\":\"1\"}]",                    // id as a text
           "[{\"id\":1,\"active\":\"yes\"}]",     // active as a text
           "[{\"id\":1,\"bundle_id\":\"a}b\"}]",  // a "}" inside a value
           "[{\"id\":1,\"more\":{\"x\":2}}]",     // a nested object
           "[{\"id\":1}{\"id\":2}]",              // no comma between records
           "[{\"id\":1},{\"id\":2]",              // the last record unclosed
           "[5,{\"id\":2}]",                      // not an object
       }) {
    std::string error;
    EXPECT_TRUE(game::ParseIconList(body, error).empty()) << body;
    EXPECT_NE(error, "") << body;
  }
}

TEST(IconPicture, OnlyPngOrJpegUpTo1024PixelsAndOneMegabyte) {
  auto png = [](std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (std::uint32_t v : {w, h})
      for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
    b.resize(b.size() + 5 + 4);  // the rest of the header chunk and its checksum
    for (int c : {0, 0, 0, 0, int{'I'}, int{'E'}, int{'N'}, int{'D'}, 0xae, 0x42, 0x60, 0x82})
      b.push_back(static_cast<std::uint8_t>(c));
    return b;
  };
  // A JPEG with one application segment before its start of frame.
  std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0,    4,    0,    0,   0xFF,
                                    0xC0, 0,    11,   8,    0x01, 0x00, 0x00, 0x80};
  struct Case {
    std::vector<std::uint8_t> bytes;
    bool shown;
    engine::Vec2 size;
  };
  std::vector<std::uint8_t> huge = png(256, 256);
  huge.resize(game::ServerIconAD::kMaxPictureBytes + 1);
  // A restart marker has no length: read as if it had one, the two bytes after it would skip the
  // 60000 × 60000 frame the decoder reads next, and find a harmless 10 × 10 one further on.
  std::vector<std::uint8_t> hidden = {0xFF, 0xD8, 0xFF, 0xD0, 0xFF, 0xC0, 0, 11, 8, 0xEA, 0x60, 0xEA, 0x60};
  hidden.resize(4 + 0xFFC0);
  for (std::uint8_t b : {0xFF, 0xC0, 0, 11, 8, 0, 10, 0, 10}) hidden.push_back(b);
  std::vector<std::uint8_t> restart = {0xFF, 0xD8, 0xFF, 0xD0, 0xFF, 0xC0, 0, 11, 8, 0x01, 0x00, 0x00, 0x80};
  std::string text = "GIF? no: not a picture at all";
  for (const Case& c :
       {Case{png(256, 200), true, {256, 200}}, Case{png(1024, 1024), true, {1024, 1024}},
        Case{png(1025, 10), false, {}}, Case{png(10, 4000), false, {}}, Case{png(0, 10), false, {}},
        Case{jpeg, true, {128, 256}}, Case{huge, false, {}}, Case{restart, true, {128, 256}},
        Case{hidden, false, {}}, Case{{text.begin(), text.end()}, false, {}}, Case{{}, false, {}}}) {
    std::string error;
    auto size = game::ServerIconAD::pictureSize(c.bytes, error);
    EXPECT_EQ(size.has_value(), c.shown) << error;
    if (size) {
      EXPECT_EQ(*size, c.size);
    } else {
      EXPECT_NE(error, "");
    }
  }
}

// Records in their slots; an inactive record and one whose picture is missing stay hidden, and so does
// a slot whose number is in no record. Slots light up within 1.5 s of their pictures arriving.
TEST(IconAds, RecordsFromTheDevelopmentServerLightUpTheirSlots) {
  DevIconServer server("ok", "icon_apps_mixed.json");
  ASSERT_TRUE(server.running());
  Menu m(server.url());
  ASSERT_TRUE(m.playUntil([&] { return m.lit(1); }));
  double pictureAt = -1, shownAt = -1;
  for (auto& ev : m.traced("icons")) {
    if (ev["op"] == "picture" && ev["id"] == 1) pictureAt = ev["t"];
    if (ev["op"] == "show" && ev["id"] == 1) shownAt = ev["t"];
  }
  EXPECT_GE(shownAt, pictureAt);
  EXPECT_LE(shownAt - pictureAt, 1.5 + 1e-3);
  EXPECT_EQ(m.slot(1).shownIndex(), 0);

  m.play(5);
  EXPECT_FALSE(m.lit(2));  // inactive
  EXPECT_FALSE(m.lit(3));  // its picture does not exist
  EXPECT_TRUE(m.logged("icon picture not shown: record 3 (" + server.url("/icons/no_such_picture.png") +
                       "): status 404"));
  // Record 4 belongs to the popup, which nobody opened yet; opening it lights it within 1.5 s.
  EXPECT_FALSE(m.lit(4));
  m.tap("MoreGamesButton");
  EXPECT_TRUE(m.shown("IconPopup"));
  m.play(1.5f);
  EXPECT_TRUE(m.lit(4));
  EXPECT_FALSE(m.lit(5));                      // no record 5
  EXPECT_FALSE(m.shown("IconPlacementLeft"));  // the menu's own icons step back while the popup is open
  m.tap("IconPopupClose");
  EXPECT_FALSE(m.shown("IconPopup"));
  EXPECT_TRUE(m.shown("IconPlacementLeft"));
  EXPECT_TRUE(m.lit(1));  // a slot once showing stays showing
  EXPECT_EQ(m.listRequests(), 1);
  auto* ads = game::ServerIconAD::serverAdInstance(engine::Context::current()).get();
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(ads->attachedObjects.size(), 2u);
}

// A tap asks the grown-ups first; the right answer opens the store page with the identifier
// percent-encoded and counts one hit on the server.
TEST(IconAds, ATapThroughTheGateOpensTheStorePageAndHitsOnce) {
  DevIconServer server("ok", "icon_apps_mixed.json");
  ASSERT_TRUE(server.running());
  Menu m(server.url());
  ASSERT_TRUE(m.playUntil([&] { return m.lit(1); }));

  m.tap("IconSlot1");
  EXPECT_TRUE(game::ParentalGate::isAsking());
  EXPECT_TRUE(m.traced("url").empty());
  m.tap("GateClose");  // a child closing it goes back to the menu
  EXPECT_FALSE(game::ParentalGate::isAsking());
  EXPECT_FALSE(game::GameManager::Instance(engine::Context::current())->ForUI);

  m.tap("IconSlot1");
  ASSERT_TRUE(game::ParentalGate::isAsking());
  for (int i = 0; i < game::ParentalGate::kDigits; ++i)
    m.tap(game::ParentalGate::instance(engine::Context::current())->rightButton->name());
  auto urls = m.traced("url");
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0]["url"],
            "https://play.google.com/store/apps/details?id=com.littlekitchen.bakery%26x%3D1%20y");
  EXPECT_TRUE(m.playUntil([&] { return server.stats()["hits"].value("1", 0) == 1; }, 5));
  m.play(1);
  EXPECT_EQ(server.stats()["hits"], nlohmann::json({{"1", 1}}));
}

// Only http and https addresses are asked, whatever the list says: a picture or a hit link of another
// kind is refused with a log line, and the store page still opens.
TEST(IconAds, OtherAddressesThanHttpAreRefused) {
  DevIconServer server("ok", "icon_apps_unsafe.json");
  ASSERT_TRUE(server.running());
  Menu m(server.url());
  ASSERT_TRUE(m.playUntil([&] { return m.lit(2); }));
  m.play(2);
  EXPECT_FALSE(m.lit(1));
  EXPECT_TRUE(
      m.logged("http: refused \"file:///etc/hostname\": only http and https addresses are requested"));
  m.e.settings().setInt("ParentalGate", 0);
  m.tap("IconSlot2");
  EXPECT_EQ(m.traced("url").size(), 1u);
  m.frame();
  EXPECT_TRUE(m.logged("http: refused \"file:///tmp/tapped\": only http and https addresses are requested"));
}

TEST(IconAds, AnEmptyListShowsNothingAndIsNotAskedAgain) {
  DevIconServer server("ok", "icon_apps_none.json");
  ASSERT_TRUE(server.running());
  Menu m(server.url());
  ASSERT_TRUE(m.playUntil(
      [&] { return game::ServerIconAD::serverAdInstance(engine::Context::current())->adsFetched; }));
  m.play(5);
  for (int n : {1, 2, 3}) EXPECT_FALSE(m.lit(n));
  EXPECT_EQ(m.listRequests(), 1);
  for (auto& ev : m.traced("log"))
    EXPECT_FALSE(ev["text"].get<std::string>().starts_with("icon list not read"));
}

// A broken server is asked again after 1, 2, 4 … 60 s, one request at a time, not in a loop; the first
// failure is logged, the retries only traced. Each frame waits for the answer, as headless runs do, so
// the count does not depend on how fast the machine answers.
TEST(IconAds, A404ForeverIsAskedAFewTimesAMinuteAndLoggedOnce) {
  DevIconServer server("404");
  ASSERT_TRUE(server.running());
  Menu m(server.url(), "MainMenu", 5);
  m.advance(60);
  EXPECT_EQ(m.listRequests(), 6);  // at 0, 1, 3, 7, 15 and 31 s
  EXPECT_EQ(m.waits(), (std::vector<double>{1, 2, 4, 8, 16, 32}));
  for (int n : {1, 2, 3}) EXPECT_FALSE(m.lit(n));
  EXPECT_EQ(server.stats()["list"], 6);
  int lines = 0;
  for (auto& ev : m.traced("log")) lines += ev["text"].get<std::string>().starts_with("icon list");
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(m.logged("icon list not fetched: " + server.url() +
                       ": status 404 (tried again later, without more log lines)"));
}

TEST(IconAds, GarbageFromTheServerShowsNothingWithOneLogLine) {
  DevIconServer server("garbage");
  ASSERT_TRUE(server.running());
  Menu m(server.url());
  ASSERT_TRUE(m.playUntil(
      [&] { return game::ServerIconAD::serverAdInstance(engine::Context::current())->adsFetched; }));
  m.play(5);
  int lines = 0;
  for (auto& ev : m.traced("log"))
    if (ev["text"].get<std::string>().starts_with("icon list not read: ")) ++lines;
  EXPECT_EQ(lines, 1);
  for (int n : {1, 2, 3}) EXPECT_FALSE(m.lit(n));
}

// Pictures that are not pictures, or too large ones, are not shown, even when the list is fine.
TEST(IconAds, PicturesThatAreNotPicturesOrTooLargeStayHidden) {
  struct Case {
    const char* mode;
    std::string why;
  };
  for (const Case& c : {Case{"bad-pictures", "not a PNG or JPEG picture"},
                        Case{"big-pictures", "body larger than 1048577 bytes"}}) {
    SCOPED_TRACE(c.mode);
    DevIconServer server(c.mode);
    ASSERT_TRUE(server.running());
    Menu m(server.url());
    ASSERT_TRUE(m.playUntil([&] {
      return m.logged("icon picture not shown: record 3 (" + server.url("/icons/aquarium.png") +
                      "): " + c.why);
    }));
    m.play(3);
    for (int n : {1, 2, 3}) EXPECT_FALSE(m.lit(n));
    for (auto& ad : game::ServerIconAD::serverAdInstance(engine::Context::current())->fetchedAds)
      EXPECT_FALSE(ad.ready) << ad.id;
  }
}

// A server that never answers holds no frame; the request times out and is tried again later.
TEST(IconAds, AServerThatNeverAnswersBlocksNoFrame) {
  DevIconServer server("silent");
  ASSERT_TRUE(server.running());
  Menu m(server.url(), "IconScene");  // its server component waits 0.3 s for an answer, not 10
  // The timeout is real time: play until it has passed twice, however fast the frames go.
  ASSERT_TRUE(m.playUntil([&] { return m.waits().size() >= 2; }, 120));
  EXPECT_FALSE(m.lit(1));
  EXPECT_EQ(m.traced("icons", "wait").front()["reason"], "timed out after 0.3 s");
}

// Offline: no request at all, the slots stay hidden and the waits grow by a second up to ten.
TEST(IconAds, OfflineTheFetchWaitsOneTwoThreeUpToTenSeconds) {
  servicestest::Fixture f;
  game::ServerIconAD::iconServerOverride(engine::Context::current()) = "http://127.0.0.1:9/list.json";
  game::ServerIconAD::serverAdInstance(engine::Context::current()).reset();
  f.e.device().setNetworkReachable(false);
  f.e.scenes().setBuildList({{0, "MainMenu", "MainMenu.json"}});
  f.e.settings().setInt("Privacy", 1);
  f.e.scenes().loadNow("MainMenu");
  f.advance(1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 10 + 5);
  game::ServerIconAD::iconServerOverride(engine::Context::current()).reset();
  std::vector<double> waits;
  for (auto& ev : f.traced("icons", "wait")) waits.push_back(ev["seconds"]);
  EXPECT_EQ(waits, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10}));
  EXPECT_TRUE(f.traced("http").empty());
  EXPECT_FALSE(f.find("IconSlot1")->getComponent<engine::Image>()->enabled());
}

TEST(IconAds, AnEmptyAddressMeansNoIconsAndNoRequests) {
  servicestest::Fixture f;
  game::ServerIconAD::iconServerOverride(engine::Context::current()) = "";
  game::ServerIconAD::serverAdInstance(engine::Context::current()).reset();
  f.e.scenes().setBuildList({{0, "MainMenu", "MainMenu.json"}});
  f.e.scenes().loadNow("MainMenu");
  f.advance(3);
  game::ServerIconAD::iconServerOverride(engine::Context::current()).reset();
  EXPECT_TRUE(f.traced("http").empty());
  EXPECT_TRUE(f.traced("icons").empty());
}

// One live list per scene: a second server component destroys its own object when it is created.
TEST(IconAds, ASecondServerInstanceGoesAtOnce) {
  servicestest::Fixture f;
  game::ServerIconAD::iconServerOverride(engine::Context::current()) = "";
  game::ServerIconAD::serverAdInstance(engine::Context::current()).reset();
  auto* first = f.e.world().createObject("First")->addComponent<game::ServerIconAD>();
  engine::SceneObject* second = f.e.world().createObject("Second");
  second->addComponent<game::ServerIconAD>();
  f.frame();
  game::ServerIconAD::iconServerOverride(engine::Context::current()).reset();
  EXPECT_EQ(game::ServerIconAD::serverAdInstance(engine::Context::current()).get(), first);
  EXPECT_EQ(f.find("Second"), nullptr);
}

// Two ready records with one number go into one slot one after the other; a tap still opens one page
// and counts one hit.
TEST(IconAds, ARecordPutInTwiceStillTapsOnce) {
  servicestest::Fixture f;
  game::ServerIconAD::iconServerOverride(engine::Context::current()) = "";
  game::ServerIconAD::serverAdInstance(engine::Context::current()).reset();
  game::ParentalGate::instance(engine::Context::current()).reset();
  f.e.settings().setInt("ParentalGate", 0);
  auto* server = f.e.world().createObject("Server")->addComponent<game::ServerIconAD>();
  f.frame();
  game::ServerIconAD::iconServerOverride(engine::Context::current()).reset();
  for (const char* id : {"com.a.first", "com.a.second"}) {
    game::IconAd ad;
    ad.id = 3;
    ad.active = ad.ready = true;
    ad.bundle_id = id;
    ad.hit_link = "http://127.0.0.1:9/hit";
    ad.spriteRunTime = f.e.assets().get<engine::SpriteAsset>("playButton");
    server->fetchedAds.push_back(ad);
  }
  server->adsFetched = true;
  engine::SceneObject* slotObject = f.e.world().createObject("IconSlot3");
  slotObject->addComponent<engine::UiRect>();
  slotObject->addComponent<engine::Image>();
  auto* button = slotObject->addComponent<engine::Button>();
  f.e.world().createObject("Frame", slotObject)->setActive(false);
  auto* slot = slotObject->addComponent<game::TSIconAds>();
  slot->indexOfAd = 3;
  f.advance(0.6f);
  EXPECT_TRUE(slot->showingAd);
  EXPECT_EQ(slot->shownIndex(), 1);  // the second record, after the first
  EXPECT_EQ(button->listenerCount(), 1u);
  EXPECT_EQ(server->attachedObjects.size(), 1u);
  button->invokeClick();
  auto urls = f.traced("url");
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0]["url"], "https://play.google.com/store/apps/details?id=com.a.second");
  EXPECT_EQ(f.traced("http").size(), 1u);
}

/// A list of `n` records, active, numbered 1, 2 … `ids` over again, their pictures at `picture`.
std::string iconList(int n, int ids, const std::string& picture) {
  std::string body = "[";
  for (int i = 0; i < n; ++i)
    body += (i ? "," : "") + std::string("{\"id\":") + std::to_string(i % ids + 1) +
            ",\"active\":true,\"bundle_id\":\"com.a\",\"image_link\":\"" + picture + "\"}";
  return body + "]";
}

// A list of many records pointing at a host that never answers took the game to 772 MB: only the
// pictures a slot can show are asked, a few at a time, never more than a handful in all.
TEST(IconAds, OnlyPicturesOfSlotsAreAskedAFewAtATime) {
  kitchen_test::CannedAnswer hang;
  hang.hang = true;
  kitchen_test::LocalHttpServer pictures({{"/hang.png", hang}});
  // 60 records, 20 of them with the number of the scene's one slot (1).
  kitchen_test::LocalHttpServer server(
      {{"/list.json", {200, "application/json", iconList(60, 3, pictures.url("/hang.png"))}}});
  Menu m(server.url("/list.json"), "IconScene");  // its pictures time out after 0.3 s
  std::size_t most = 0;
  auto pictureRequests = [&] {
    std::size_t n = 0;
    for (auto& ev : m.traced("http")) n += ev["url"] == pictures.url("/hang.png");
    return n;
  };
  ASSERT_TRUE(m.playUntil([&] {
    most = std::max(most, m.e.http().pending());
    return pictureRequests() >= engine::kMaxIconPictures && m.e.http().pending() == 0;
  }));
  m.play(2);
  EXPECT_EQ(pictureRequests(), engine::kMaxIconPictures);
  EXPECT_EQ(most, engine::kMaxIconDownloadsAtOnce);
  EXPECT_EQ(game::ServerIconAD::serverAdInstance(m.e)->fetchedAds.size(), 60u);
}

// A list of more records than the menus could use is refused whole, with one log line and no picture
// asked; a list at the limit is read.
TEST(IconAds, AListOfTooManyRecordsIsRefusedWithOneLine) {
  std::string empties = "[";
  for (int i = 0; i < 85000; ++i) empties += i ? ",{}" : "{}";
  empties += "]";
  for (std::size_t n : {engine::kMaxIconListRecords + 1, std::size_t{85000}}) {
    kitchen_test::LocalHttpServer server(
        {{"/list.json",
          {200, "application/json",
           n == 85000 ? empties : iconList(static_cast<int>(n), 3, "http://127.0.0.1:9/x.png")}}});
    Menu m(server.url("/list.json"), "IconScene");
    ASSERT_TRUE(m.playUntil([&] { return game::ServerIconAD::serverAdInstance(m.e)->adsFetched; }));
    m.play(2);
    int lines = 0;
    for (auto& ev : m.traced("log")) lines += ev["text"].get<std::string>().starts_with("icon");
    EXPECT_EQ(lines, 1) << n;
    EXPECT_TRUE(
        m.logged("icon list not read: more than " + std::to_string(engine::kMaxIconListRecords) + " records"))
        << n;
    EXPECT_EQ(m.traced("http").size(), 1u) << n;  // the list only
  }
  std::string error;
  EXPECT_EQ(game::ParseIconList(iconList(64, 3, "u"), error, engine::kMaxIconListRecords).size(), 64u);
  EXPECT_EQ(error, "");
}

TEST(ScaleIcons, SizesTheStripToTheCameraAtTheLeftEdge) {
  servicestest::Fixture f;
  f.e.camera().setScreenSize(2400, 1080);  // 20:9: the left edge is at -12
  engine::SceneObject* strip = f.e.world().createObject("Strip");
  strip->transform().setPosition({3, -2, 1});
  strip->addComponent<game::ScaleIcons>();
  f.frame();
  EXPECT_EQ(strip->transform().localScale(), engine::Vec3(972, 972, 1));
  EXPECT_NEAR(strip->transform().position().x, -12, 1e-4);
  EXPECT_NEAR(strip->transform().position().y, -2, 1e-4);
  EXPECT_NEAR(strip->transform().position().z, 1, 1e-4);
}

// "More games" opens the popup's icons, so it shows only while there is one to show: never offline, with a
// failing server or no address; and it comes up once the icons arrive, however late.
TEST(IconAds, MoreGamesShowsOnlyWithAnIconToShow) {
  struct Case {
    const char* how;
    const char* mode;  // of the development server; nullptr: no server at all
    bool online;
  };
  for (const Case& c : {Case{"offline", "ok", false}, Case{"failing server", "404", true},
                        Case{"no address", nullptr, true}}) {
    SCOPED_TRACE(c.how);
    std::unique_ptr<DevIconServer> server;
    if (c.mode) server = std::make_unique<DevIconServer>(c.mode, "icon_apps_mixed.json");
    Menu m(server ? server->url() : "");
    if (!c.online) {  // from the start: the menu comes up offline
      m.e.device().setNetworkReachable(false);
      game::ServerIconAD::serverAdInstance(m.e).reset();
      m.e.scenes().loadNow("MainMenu");
      m.frame();
    }
    EXPECT_FALSE(m.shown("MoreGamesButton"));
    m.play(20);
    EXPECT_FALSE(m.shown("MoreGamesButton"));
    if (!server) continue;
    // The network comes back, the server mends: the button follows the pictures.
    m.e.device().setNetworkReachable(true);
    server->setMode("ok");
    ASSERT_TRUE(m.playUntil([&] { return m.shown("MoreGamesButton"); }, 90));
    EXPECT_TRUE(game::IconAdsButton::popupHasIcons());
    m.tap("MoreGamesButton");
    EXPECT_TRUE(m.shown("IconPopup"));
  }
}

}  // namespace
