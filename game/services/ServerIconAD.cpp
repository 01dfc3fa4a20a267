#include "game/services/ServerIconAD.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/runtime/Engine.h"
#include "game/state/SoundManager.h"

// The trace carries one {"ev":"icons"} event per step of the fetch ("wait" with its reason and seconds,
// "list" with the number of records, "picture" per picture that became ready), so that playthroughs can
// check the timing without reading the log.

namespace game {

namespace {

constexpr const char* kTraceEvent = "icons";
constexpr const char* kBadList = "icon list not read: ";
constexpr const char* kBadPicture = "icon picture not shown: ";
constexpr int kLongestOfflineWait = 10;  // seconds
constexpr float kLongestRetryWait = 60;  // seconds
constexpr std::size_t kMaxListBytes = 256 * 1024;

std::uint32_t bigEndian(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

std::optional<engine::Vec2> pngSize(const std::vector<std::uint8_t>& b) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (b.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), b.begin()))
    return std::nullopt;
  if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
  return engine::Vec2(static_cast<float>(bigEndian(b, 16, 4)), static_cast<float>(bigEndian(b, 20, 4)));
}

// Walks the markers up to the first start-of-frame, which holds the size.
std::optional<engine::Vec2> jpegSize(const std::vector<std::uint8_t>& b) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) return std::nullopt;
    const std::uint8_t marker = b[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const std::size_t length = bigEndian(b, at + 2, 2);
    if (length < 2) return std::nullopt;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > b.size()) return std::nullopt;
      return engine::Vec2(static_cast<float>(bigEndian(b, at + 7, 2)),
                          static_cast<float>(bigEndian(b, at + 5, 2)));
    }
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

void ServerIconAD::awake() {
  if (ServerIconAD* live = serverAdInstance(context()).get(); live && live != this) {
    engine().world().destroy(&object());
    return;
  }
  serverAdInstance(context()) = this;
  startCoroutine(fetch());
}

void ServerIconAD::onDestroy() {
  if (serverAdInstance(context()).get() == this) serverAdInstance(context()).reset();
}

std::string ServerIconAD::listAddress() const {
  return iconServerOverride(context()).value_or(fetchURL);
}

engine::Task ServerIconAD::fetch() {
  const std::string url = listAddress();
  if (url.empty()) co_return;  // no icon server: no icons, and nothing is asked
  while (true) {
    if (!engine().device().networkReachable()) {
      engine().trace().emit(
          {{"ev", kTraceEvent}, {"op", "wait"}, {"reason", "offline"}, {"seconds", waitTime}});
      co_await engine::wait(static_cast<float>(waitTime));
      if (waitTime < kLongestOfflineWait) ++waitTime;
      continue;
    }
    // The answer goes into a member, not this sequence's frame: the sequence may be stopped (its object
    // deactivated) while the request is under way, the component lives on.
    answer_.reset();
    engine::Ref<ServerIconAD> self(this);
    engine().http().getText(url, this,
                            [self](const engine::HttpResponse& r) {
                              if (ServerIconAD* s = self.get()) s->answer_ = r;
                            },
                            {.timeoutSeconds = timeoutSeconds, .maxBodyBytes = kMaxListBytes});
    while (!answer_) co_await engine::waitFrames(1);
    const engine::HttpResponse answer = std::move(*answer_);
    answer_.reset();
    if (answer.answered() && answer.status == 200) {
      retryWait_ = 1;
      readList(answer);
      co_return;
    }
    const std::string why = answer.answered() ? "status " + std::to_string(answer.status) : answer.error;
    engine().trace().emit({{"ev", kTraceEvent}, {"op", "wait"}, {"reason", why}, {"seconds", retryWait_}});
    co_await engine::wait(retryWait_);
    retryWait_ = std::min(retryWait_ * 2, kLongestRetryWait);
  }
}

void ServerIconAD::readList(const engine::HttpResponse& answer) {
  std::string error;
  std::vector<IconAd> records = ParseIconList(answer.body, error);
  if (!error.empty()) engine::log(kBadList + error);
  const std::size_t first = fetchedAds.size();
  for (auto& r : records) fetchedAds.push_back(std::move(r));
  engine().trace().emit({{"ev", kTraceEvent}, {"op", "list"}, {"records", fetchedAds.size() - first}});
  for (std::size_t i = first; i < fetchedAds.size(); ++i) downloadPicture(i);
  adsFetched = true;
}

void ServerIconAD::downloadPicture(std::size_t index) {
  engine::Ref<ServerIconAD> self(this);
  engine().http().getImage(fetchedAds[index].image_link, this,
                           [self, index](const engine::HttpImage& image) {
                             if (ServerIconAD* s = self.get()) s->pictureArrived(index, image);
                           },
                           // One byte over the limit is enough to know the picture is too large.
                           {.timeoutSeconds = timeoutSeconds, .maxBodyBytes = kMaxPictureBytes + 1});
}

void ServerIconAD::pictureArrived(std::size_t index, const engine::HttpImage& image) {
  IconAd& ad = fetchedAds.at(index);
  const std::string which = "record " + std::to_string(ad.id) + " (" + image.url + "): ";
  if (!image.answered()) {
    engine::log(kBadPicture + which + image.error);
    return;
  }
  if (image.status != 200) {
    engine::log(kBadPicture + which + "status " + std::to_string(image.status));
    return;
  }
  std::string error;
  std::optional<engine::Vec2> size = pictureSize(image.bytes, error);
  if (!size) {
    engine::log(kBadPicture + which + error);
    return;
  }
  ad.myTexture = std::make_shared<const std::vector<std::uint8_t>>(image.bytes);
  // A window decodes the picture as it arrives; without one the header's size stands for it.
  ad.spriteRunTime =
      image.sprite ? image.sprite : engine::makeDownloadedSprite(image.url, ad.myTexture, *size);
  ad.ready = true;
  engine().trace().emit({{"ev", kTraceEvent}, {"op", "picture"}, {"id", ad.id}});
}

std::optional<engine::Vec2> ServerIconAD::pictureSize(const std::vector<std::uint8_t>& bytes,
                                                      std::string& error) {
  if (bytes.size() > kMaxPictureBytes) {
    error = "larger than " + std::to_string(kMaxPictureBytes) + " bytes";
    return std::nullopt;
  }
  std::optional<engine::Vec2> size = pngSize(bytes);
  if (!size) size = jpegSize(bytes);
  if (!size) {
    error = "not a PNG or JPEG picture";
    return std::nullopt;
  }
  if (size->x < 1 || size->y < 1 || size->x > kMaxPictureSide || size->y > kMaxPictureSide) {
    error = "its size " + std::to_string(static_cast<int>(size->x)) + "x" +
            std::to_string(static_cast<int>(size->y)) + " is not within 1 to " +
            std::to_string(kMaxPictureSide) + " pixels a side";
    return std::nullopt;
  }
  return size;
}

void ServerIconAD::setPlacement(std::size_t index, bool on) {
  if (index >= iconsPlacements.size()) return;  // a scene without that placement
  iconsPlacements[index]->setActive(on);
}

void ServerIconAD::EnableMenuIconAd() {
  setPlacement(0, true);
  setPlacement(1, true);
}

void ServerIconAD::DisableMenuIconAd() {
  setPlacement(0, false);
  setPlacement(1, false);
}

void ServerIconAD::EnablePopupIconAd() {
  playEffect(&SoundManager::PopUpOpen);
  setPlacement(2, true);
}

void ServerIconAD::DisablePopupIconAd() {
  playEffect(&SoundManager::PopUpClose);
  setPlacement(2, false);
}

void ServerIconAD::describe(engine::TypeBuilder<ServerIconAD>& t) {
  t.field("showIcon", &ServerIconAD::showIcon);
  t.field("indexToShow", &ServerIconAD::indexToShow);
  t.field("adsFetched", &ServerIconAD::adsFetched);
  t.field("waitTime", &ServerIconAD::waitTime);
  t.field("fetchURL", &ServerIconAD::fetchURL);
  t.field("iconsPlacements", &ServerIconAD::iconsPlacements);
  t.field("attachedObjects", &ServerIconAD::attachedObjects);
  t.field("lastEscape", &ServerIconAD::lastEscape);
  t.field("timeoutSeconds", &ServerIconAD::timeoutSeconds);
  t.op("EnableMenuIconAd", &ServerIconAD::EnableMenuIconAd);
  t.op("DisableMenuIconAd", &ServerIconAD::DisableMenuIconAd);
  t.op("EnablePopupIconAd", &ServerIconAD::EnablePopupIconAd);
  t.op("DisablePopupIconAd", &ServerIconAD::DisablePopupIconAd);
}

}  // namespace game
