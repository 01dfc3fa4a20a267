#include "engine/platform/HttpClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "LocalHttpServer.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/runtime/Engine.h"

using engine::HttpClient;
using engine::HttpImage;
using engine::HttpResponse;
using kitchen_test::CannedAnswer;
using kitchen_test::LocalHttpServer;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kFrame = 1.0f / 60;
// A frame that waits on the network would take at least this long; a polling one takes microseconds.
constexpr auto kBlockingFrame = std::chrono::milliseconds(150);

CannedAnswer hanging() {
  CannedAnswer a;
  a.hang = true;
  return a;
}

// A PNG file of w × h pixels as far as the checks read it: the header chunk and the end chunk.
std::string pngHeader(std::uint32_t w, std::uint32_t h) {
  std::string b("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  for (std::uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>((v >> shift) & 0xFF));
  b += std::string(5 + 4, '\0');  // the rest of the header chunk and its checksum
  return b + std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
}
const std::string kPng = pngHeader(64, 48);

/// A decoder for the tests: a picture of the header's size, after `gate` (when given) lets it go.
struct FakeDecoder {
  std::atomic<int> calls{0};
  std::atomic<bool> onMainThread{false};
  std::thread::id mainThread = std::this_thread::get_id();
  std::mutex m;
  std::condition_variable cv;
  bool held = false;

  engine::HttpClient::ImageDecoder decoder() {
    return [this](std::span<const std::uint8_t>, const engine::PictureHeader& h,
                  std::string&) -> std::optional<engine::DecodedPicture> {
      ++calls;
      if (std::this_thread::get_id() == mainThread) onMainThread = true;
      std::unique_lock lock(m);
      cv.wait(lock, [this] { return !held; });
      return engine::DecodedPicture{
          h.width, h.height, std::vector<std::uint8_t>(static_cast<std::size_t>(h.width * h.height) * 4)};
    };
  }
  void hold(bool on) {
    {
      std::lock_guard lock(m);
      held = on;
    }
    cv.notify_all();
  }
};

class HttpClientTest : public ::testing::Test {
 protected:
  HttpClientTest() {
    e_.trace().addListener([this](const nlohmann::json& ev) {
      // Keeps the address of each traced request in order, so tests can count requests whether or
      // not they went out.
      if (ev["ev"] == "http") traced_.push_back(ev["url"]);
    });
    engine::setLogToStderr(false);
  }
  ~HttpClientTest() override { engine::setLogToStderr(true); }

  /// Runs frames (with a little real time between them, for the sockets) until `done` or 5 s passed.
  /// Fails the test when a single frame took long enough to have waited on the network.
  template <class Pred>
  bool frameUntil(Pred done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    auto end = Clock::now() + limit;
    // The condition is tested before the deadline, so a result from the last frame still counts.
    while (!done()) {
      if (Clock::now() > end) return false;
      auto before = Clock::now();
      e_.frame(kFrame);
      // Only the frame itself is timed; the sleep below is outside the measurement. A slow frame
      // fails the test but lets the loop go on to the result.
      EXPECT_LT(Clock::now() - before, kBlockingFrame) << "a frame blocked";
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  // Turns the callback into a return value by running frames until it fires. An empty result means
  // that nothing arrived in time, and the test has already been marked as failed by then.
  std::optional<HttpResponse> getText(const std::string& url, engine::HttpOptions options = {}) {
    std::optional<HttpResponse> got;
    e_.http().getText(
        url, nullptr, [&](const HttpResponse& r) { got = r; }, options);
    EXPECT_TRUE(frameUntil([&] { return got.has_value(); })) << url;
    return got;
  }

  engine::Engine e_{{.contentDir = {}, .settingsFile = {}, .seed = 1}};
  std::vector<std::string> traced_;
};

TEST_F(HttpClientTest, AnswersCarryStatusBodyAndContentType) {
  // The trailing false makes the server leave out the length, so the end of the body is known only
  // when the connection closes.
  LocalHttpServer server({
      {"/list", {200, "application/json", R"([{"id":1}])"}},
      {"/nolength", {200, "text/plain", "until close", false}},
      {"/broken", {500, "text/plain", "oops"}},
  });
  auto ok = getText(server.url("/list"));
  ASSERT_TRUE(ok);
  EXPECT_TRUE(ok->ok());
  EXPECT_EQ(ok->status, 200);
  EXPECT_EQ(ok->body, R"([{"id":1}])");
  EXPECT_EQ(ok->contentType, "application/json");

  EXPECT_EQ(getText(server.url("/nolength"))->body, "until close");

  // Any status is an answer: the transport worked, the caller reads the code.
  for (auto [path, status] : {std::pair{"/missing", 404}, std::pair{"/broken", 500}}) {
    auto r = getText(server.url(path));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->answered());
    EXPECT_FALSE(r->ok());
    EXPECT_EQ(r->status, status);
    EXPECT_TRUE(r->error.empty()) << r->error;
  }
  // Four requests in total: list, nolength, missing and broken.
  EXPECT_EQ(traced_.size(), 4u);
  EXPECT_EQ(traced_[0], server.url("/list"));
}

TEST_F(HttpClientTest, ImagesComeAsBytesAndGoThroughAnInstalledDecoder) {
  LocalHttpServer server({{"/icon.png", {200, "image/png", kPng}}, {"/text", {200, "text/plain", "hello"}}});
  std::optional<HttpImage> got;
  e_.http().getImage(server.url("/icon.png"), nullptr, [&](const HttpImage& i) { got = i; });
  ASSERT_TRUE(frameUntil([&] { return got.has_value(); }));
  EXPECT_TRUE(got->ok());
  EXPECT_EQ(got->contentType, "image/png");
  EXPECT_EQ(std::string(got->bytes.begin(), got->bytes.end()), kPng);
  ASSERT_TRUE(got->header);
  EXPECT_EQ(got->header->width, 64);
  EXPECT_EQ(got->header->height, 48);
  EXPECT_EQ(got->sprite, nullptr);  // no decoder installed

  // With a decoder (what a window backend installs) the picture also arrives as a sprite of its
  // decoded pixels; bytes that are no picture are an error for the caller and never reach the decoder.
  FakeDecoder fake;
  e_.http().setImageDecoder(fake.decoder());
  std::vector<HttpImage> images;
  for (const char* path : {"/icon.png", "/text"})
    e_.http().getImage(server.url(path), nullptr, [&](const HttpImage& i) { images.push_back(i); });
  ASSERT_TRUE(frameUntil([&] { return images.size() == 2; }));
  EXPECT_EQ(fake.calls, 1);
  for (auto& img : images) {
    if (img.url == server.url("/icon.png")) {
      ASSERT_NE(img.sprite, nullptr);
      EXPECT_EQ(img.sprite->pixelSize, engine::Vec2(64, 48));
      ASSERT_NE(engine::decodedPicture(img.sprite->file), nullptr);
      EXPECT_EQ(engine::decodedPicture(img.sprite->file)->width, 64);
    } else {
      EXPECT_EQ(img.sprite, nullptr);
      EXPECT_EQ(img.error, "not a PNG or JPEG picture");
    }
  }
}

// A picture is checked by its first bytes and its length before anything decodes it: a 122-byte SVG
// declaring 23000 × 23000 pixels, or a PNG declaring 15000², held the window for seconds at gigabytes.
TEST_F(HttpClientTest, PicturesOfAnotherTypeOrTooLargeNeverReachTheDecoder) {
  const std::string svg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="23000" height="23000"><rect width="9" height="9"/></svg>)";
  struct Case {
    const char* path;
    std::string body;
    std::string error;
  };
  const std::vector<Case> cases{
      {"/huge.svg", svg, "not a PNG or JPEG picture"},
      {"/huge.png", pngHeader(15000, 15000), "its size 15000x15000 is not within 1 to 1024 pixels a side"},
      {"/wide.png", pngHeader(1025, 1), "its size 1025x1 is not within 1 to 1024 pixels a side"},
      {"/empty.png", pngHeader(0, 10), "its size 0x10 is not within 1 to 1024 pixels a side"},
      {"/long.png", kPng + std::string(2000, '\0'), "larger than 1000 bytes"},
      // A chunk running past the end: the decoder's reader would go on reading stale data for minutes.
      {"/cut.png", kPng.substr(0, 33) + std::string("\x7f\0\0\0bKGD", 8),
       "a PNG whose chunks do not fit in its bytes"},
      {"/endless.png", kPng.substr(0, 33), "a PNG whose chunks do not fit in its bytes"},
      {"/gif", "GIF89a\x01\0\x01\0", "not a PNG or JPEG picture"},
  };
  std::map<std::string, CannedAnswer> answers;
  for (const Case& c : cases) answers[c.path] = {200, "image/png", c.body};
  LocalHttpServer server(answers);
  FakeDecoder fake;
  e_.http().setImageDecoder(fake.decoder());
  std::map<std::string, HttpImage> got;
  for (const Case& c : cases)
    e_.http().getImage(server.url(c.path), nullptr, [&](const HttpImage& i) { got[i.url] = i; },
                       {.maxBodyBytes = 4000, .picture = {.maxBytes = 1000}});
  ASSERT_TRUE(frameUntil([&] { return got.size() == cases.size(); }));
  EXPECT_EQ(fake.calls, 0);
  for (const Case& c : cases) {
    const HttpImage& img = got[server.url(c.path)];
    EXPECT_EQ(img.error, c.error) << c.path;
    EXPECT_EQ(img.status, 200) << c.path;
    EXPECT_FALSE(img.header) << c.path;
    EXPECT_EQ(img.sprite, nullptr) << c.path;
  }
}

// Decoding happens on a thread of its own: the frames go on while a picture decodes, its callback runs
// on the main thread at a later poll, and an engine that ends meanwhile waits for it and calls nothing.
TEST_F(HttpClientTest, PicturesDecodeOffTheFrameLoopAndArriveOnTheMainThread) {
  LocalHttpServer server({{"/icon.png", {200, "image/png", kPng}}});
  FakeDecoder fake;
  fake.hold(true);
  e_.http().setImageDecoder(fake.decoder());
  std::optional<HttpImage> got;
  std::thread::id calledOn;
  e_.http().getImage(server.url("/icon.png"), nullptr, [&](const HttpImage& i) {
    got = i;
    calledOn = std::this_thread::get_id();
  });
  ASSERT_TRUE(frameUntil([&] { return fake.calls == 1; }));
  for (int i = 0; i < 10; ++i) frameUntil([] { return true; });  // frames while it decodes
  EXPECT_FALSE(got);
  EXPECT_EQ(e_.http().pending(), 1u);
  fake.hold(false);
  ASSERT_TRUE(frameUntil([&] { return got.has_value(); }));
  EXPECT_FALSE(fake.onMainThread);
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  ASSERT_NE(got->sprite, nullptr);

  bool ran = false;
  FakeDecoder slow;
  std::thread release;
  {
    engine::Engine inner({.contentDir = {}, .settingsFile = {}, .seed = 1});
    slow.hold(true);
    inner.http().setImageDecoder(slow.decoder());
    inner.http().getImage(server.url("/icon.png"), nullptr, [&](const HttpImage&) { ran = true; });
    for (int i = 0; i < 500 && slow.calls == 0; ++i) {
      inner.frame(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(slow.calls, 1);
    release = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      slow.hold(false);
    });
  }  // waits for the decoding thread, runs no callback
  release.join();
  EXPECT_FALSE(ran);
}

// Headless runs: each poll waits for the requests under way, so that game time running faster than the
// clock never sees an answer late; one that takes longer than the hold goes on in the background.
TEST_F(HttpClientTest, HeldFramesWaitForAnswersUpToTheHold) {
  LocalHttpServer server(
      {{"/a", {200, "text/plain", "a"}}, {"/icon.png", {200, "image/png", kPng}}, {"/hang", hanging()}});
  FakeDecoder fake;
  e_.http().setImageDecoder(fake.decoder());
  e_.http().holdForAnswers(5);
  std::optional<HttpResponse> text;
  std::optional<HttpImage> image;
  e_.http().getText(server.url("/a"), nullptr, [&](const HttpResponse& r) { text = r; });
  e_.http().getImage(server.url("/icon.png"), nullptr, [&](const HttpImage& i) { image = i; });
  e_.frame(kFrame);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->body, "a");
  e_.frame(kFrame);  // the picture, decoded meanwhile
  ASSERT_TRUE(image);
  EXPECT_NE(image->sprite, nullptr);

  e_.http().holdForAnswers(0.2f);
  std::optional<HttpResponse> hung;
  e_.http().getText(server.url("/hang"), nullptr, [&](const HttpResponse& r) { hung = r; },
                    {.timeoutSeconds = 30});
  auto before = Clock::now();
  e_.frame(kFrame);
  EXPECT_GE(Clock::now() - before, std::chrono::milliseconds(150));
  EXPECT_FALSE(hung);
  before = Clock::now();
  e_.frame(kFrame);  // held once, not at every frame
  EXPECT_LT(Clock::now() - before, kBlockingFrame);
  EXPECT_EQ(e_.http().pending(), 1u);
}

TEST_F(HttpClientTest, BodiesOverTheLimitAreAborted) {
  std::string big(3 * 1024 * 1024, 'x');
  LocalHttpServer server({{"/big", {200, "text/plain", big}},
                          {"/big-nolength", {200, "text/plain", big, false}},
                          {"/small", {200, "text/plain", std::string(100, 'y')}}});
  for (const char* path : {"/big", "/big-nolength"}) {
    auto r = getText(server.url(path));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->error, "body larger than 2097152 bytes") << path;
    EXPECT_FALSE(r->ok());
    EXPECT_EQ(r->body, "") << path;  // what came before the limit is not handed on
  }
  auto small = getText(server.url("/small"), {.maxBodyBytes = 99});
  EXPECT_EQ(small->error, "body larger than 99 bytes");
  EXPECT_TRUE(getText(server.url("/small"), {.maxBodyBytes = 100})->ok());
}

TEST_F(HttpClientTest, ASilentServerTimesOutWithoutBlockingTheFrames) {
  LocalHttpServer server({{"/hang", hanging()}});
  // The timeout is far below the 5 s that the frame loop waits, so the client's own error arrives
  // first. Status 0 means that no answer was received.
  auto r = getText(server.url("/hang"), {.timeoutSeconds = 0.3f});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 0);
  EXPECT_EQ(r->error, "timed out after 0.3 s");
}

TEST_F(HttpClientTest, TwentyHttpsRequestsAtOnceNeverHoldAFrame) {
  // Each HTTPS request sets up TLS (its certificates included) before its first byte: on the frame loop
  // twenty of them made one frame of almost half a second.
  LocalHttpServer server({{"/hang", hanging()}});
  std::string url = server.url("/hang");
  url.replace(0, 4, "https");
  int answered = 0;
  for (int i = 0; i < 20; ++i)
    e_.http().getText(url, nullptr,
                      [&](const HttpResponse& r) {
                        EXPECT_FALSE(r.error.empty());
                        ++answered;
                      },
                      {.timeoutSeconds = 1});
  EXPECT_TRUE(frameUntil([&] { return answered == 20; }));
}

TEST_F(HttpClientTest, ARefusedConnectionIsAnError) {
  // Nothing listens on this port, so the failure comes from the connection itself. The exact
  // wording is not checked, just that there is an error and no answer.
  auto r = getText("http://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort()) + "/");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 0);
  EXPECT_FALSE(r->error.empty());
  EXPECT_FALSE(r->answered());
}

TEST_F(HttpClientTest, RefusedAndOfflineRequestsFailOnTheNextPollNeverInsideTheCall) {
  std::vector<std::string> logs;
  e_.trace().addListener([&](const nlohmann::json& ev) {
    if (ev["ev"] == "log") logs.push_back(ev["text"]);
  });
  std::vector<HttpResponse> got;
  auto keep = [&](const HttpResponse& r) { got.push_back(r); };
  // Other schemes, a missing scheme, a missing host and a space in the path all end in the same
  // refusal.
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1", "127.0.0.1/x",
                          "http://", "http://127.0.0.1/a b"})
    e_.http().getText(url, nullptr, keep);
  EXPECT_TRUE(got.empty());
  // Refused requests count as pending until a frame delivers their error. Callers can rely on the
  // callback never running before getText has returned.
  EXPECT_EQ(e_.http().pending(), 6u);
  e_.frame(kFrame);
  ASSERT_EQ(got.size(), 6u);
  for (auto& r : got) EXPECT_EQ(r.error, "refused: only http and https addresses are requested") << r.url;
  EXPECT_EQ(logs.size(), 6u);

  got.clear();
  // The device's flag decides this, not the real network: the address is well formed, but the
  // request fails as offline.
  e_.device().setNetworkReachable(false);
  e_.http().getText("http://127.0.0.1:1/", nullptr, keep);
  EXPECT_TRUE(got.empty());
  e_.frame(kFrame);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].error, "offline");
  EXPECT_EQ(traced_.size(), 7u);  // every request is traced, even those that never went out
}

TEST_F(HttpClientTest, ARetryFromInsideACallbackWaitsForTheNextFrame) {
  e_.device().setNetworkReachable(false);
  int calls = 0;
  // Held in a std::function because the callback passes itself on to the next request, which a
  // plain lambda cannot do by name.
  std::function<void(const HttpResponse&)> retry = [&](const HttpResponse&) {
    ++calls;
    e_.http().getText("http://127.0.0.1:1/", nullptr, retry);
  };
  e_.http().getText("http://127.0.0.1:1/", nullptr, retry);
  for (int i = 0; i < 3; ++i) e_.frame(kFrame);
  // One call per frame. If a request added during delivery were handled in the same pass, this
  // callback would feed itself and the first frame would never end.
  EXPECT_EQ(calls, 3);
}

// An empty component whose lifetime can be tied to a request.
struct Owner : engine::Component {};

TEST_F(HttpClientTest, CallbacksOfAGoneOwnerOrACancelledRequestAreDropped) {
  LocalHttpServer server({{"/a", {200, "text/plain", "a"}}});
  engine::SceneObject* o = e_.world().createObject("fetcher");
  auto* owner = o->addComponent<Owner>();
  bool ownedRan = false, cancelledRan = false, freeRan = false;
  // Three requests for the same address differ only in what happens to them: one loses its owner,
  // one is cancelled and one is left alone as the control.
  e_.http().getText(server.url("/a"), owner, [&](const HttpResponse&) { ownedRan = true; });
  auto id = e_.http().getText(server.url("/a"), nullptr, [&](const HttpResponse&) { cancelledRan = true; });
  e_.http().getText(server.url("/a"), nullptr, [&](const HttpResponse&) { freeRan = true; });
  // Both happen before any frame has run, so no callback can have been delivered yet.
  e_.world().destroy(o);
  e_.http().cancel(id);
  // Waits for the queue to empty rather than for the free callback, so that a wrongly kept
  // callback would have had its chance to run.
  ASSERT_TRUE(frameUntil([&] { return e_.http().pending() == 0; }));
  EXPECT_FALSE(ownedRan);
  EXPECT_FALSE(cancelledRan);
  EXPECT_TRUE(freeRan);
}

TEST_F(HttpClientTest, ACallbackThatThrowsEndsOnlyItself) {
  LocalHttpServer server({{"/a", {200, "text/plain", "a"}}});
  engine::SceneObject* o = e_.world().createObject("fetcher");
  auto* owner = o->addComponent<Owner>();
  std::vector<std::string> logs;
  e_.trace().addListener([&](const nlohmann::json& ev) {
    if (ev["ev"] == "log") logs.push_back(ev["text"]);
  });
  int after = 0;
  // The callback throws inside the frame. The exception has to be caught there and logged, since
  // otherwise it would leave e_.frame() and end the test.
  e_.http().getText(server.url("/a"), owner,
                    [&](const HttpResponse&) { engine::missing("missing icon slot"); });
  e_.http().getText(server.url("/a"), nullptr, [&](const HttpResponse&) { ++after; });
  ASSERT_TRUE(frameUntil([&] { return after == 1; }));
  ASSERT_EQ(logs.size(), 1u);
  // The log line names the place where the exception was caught as well as its own message.
  EXPECT_NE(logs[0].find("HTTP completion"), std::string::npos);
  EXPECT_NE(logs[0].find("missing icon slot"), std::string::npos);
}

TEST_F(HttpClientTest, FireAndForgetReachesTheServerAndDestructionCancelsEverything) {
  LocalHttpServer server({{"/hit", {200, "text/plain", ""}}, {"/hang", hanging()}});
  // There is no callback to wait for, so the pending count shows when the request is done.
  e_.http().send(server.url("/hit"));
  ASSERT_TRUE(frameUntil([&] { return e_.http().pending() == 0; }));
  EXPECT_EQ(server.requestsServed(), 1);

  // Declared outside the block, because the callbacks refer to it and it must outlive the inner
  // engine.
  bool ran = false;
  {
    engine::Engine inner({.contentDir = {}, .settingsFile = {}, .seed = 1});
    inner.http().getText(server.url("/hang"), nullptr, [&](const HttpResponse&) { ran = true; });
    inner.http().getText("nope://x", nullptr, [&](const HttpResponse&) { ran = true; });
    inner.frame(kFrame);  // the refused one would run here...
    // The refused request may have set this in the frame above. Clearing it leaves the hanging
    // request and the one added next, which gets no frame before the engine is destroyed.
    ran = false;
    inner.http().getText("nope://x", nullptr, [&](const HttpResponse&) { ran = true; });
  }  // ...but these two never do
  EXPECT_FALSE(ran);
}

}  // namespace
