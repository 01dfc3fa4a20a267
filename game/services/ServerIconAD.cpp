/*
 * Runs the icon ads of a scene from list to pictures. A coroutine asks for the list until it gets
 * a 200 answer, then readList stores the records and queues the pictures that slots can use. Each
 * finished download starts the next one from the queue, and a picture that passes its checks marks
 * its record ready. Queue and callbacks name records by index, so fetchedAds may grow but must not
 * be reordered or shortened while pictures are under way.
 */
#include "game/services/ServerIconAD.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/runtime/Engine.h"
#include "game/services/TSIconAds.h"
#include "game/state/SoundManager.h"

// The trace carries one {"ev":"icons"} event per step of the fetch ("wait" with its reason and seconds,
// "list" with the number of records, "picture" per picture that became ready), so that playthroughs can
// check the timing without reading the log.

namespace game {

namespace {

constexpr const char* kTraceEvent = "icons";
constexpr const char* kBadList = "icon list not read: ";
constexpr const char* kBadPicture = "icon picture not shown: ";
constexpr const char* kNoList = "icon list not fetched: ";
constexpr int kLongestOfflineWait = 10;  // seconds
constexpr float kLongestRetryWait = 60;  // seconds

}  // namespace

void ServerIconAD::awake() {
  // The duplicate leaves before registering or fetching, so the live instance keeps its place and
  // the list is asked for once.
  if (ServerIconAD* live = serverAdInstance(context()).get(); live && live != this) {
    engine().world().destroy(&object());
    return;
  }
  serverAdInstance(context()) = this;
  startCoroutine(fetch());
}

void ServerIconAD::onDestroy() {
  // A duplicate is destroyed too, and must not clear the entry of the live instance.
  if (serverAdInstance(context()).get() == this) serverAdInstance(context()).reset();
}

std::string ServerIconAD::listAddress() const {
  // An override that is set but empty still wins over fetchURL, and so turns the icons off.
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
      // Raised after the wait: from 1 the waits run 1, 2, 3 up to 10 and stay there. The value is
      // not set back when the network returns.
      if (waitTime < kLongestOfflineWait) ++waitTime;
      continue;
    }
    // The answer goes into a member, not this sequence's frame: the sequence may be stopped (its object
    // deactivated) while the request is under way, the component lives on.
    answer_.reset();
    engine::Ref<ServerIconAD> self(this);
    // The callback only stores the answer; the loop below polls for it once a frame, so the list
    // is read in this coroutine.
    engine().http().getText(url, this,
                            [self](const engine::HttpResponse& r) {
                              if (ServerIconAD* s = self.get()) s->answer_ = r;
                            },
                            {.timeoutSeconds = timeoutSeconds, .maxBodyBytes = engine::kMaxIconListBytes});
    while (!answer_) co_await engine::waitFrames(1);
    const engine::HttpResponse answer = std::move(*answer_);
    // Moving the answer out leaves the optional engaged, so it has to be emptied separately.
    answer_.reset();
    if (answer.answered() && answer.status == 200) {
      retryWait_ = 1;
      readList(answer);
      co_return;
    }
    // An answer with another status and no answer at all are retried alike; only the reason
    // differs.
    const std::string why = answer.answered() ? "status " + std::to_string(answer.status) : answer.error;
    if (!failureLogged_) {
      failureLogged_ = true;
      engine::log(kNoList + url + ": " + why + " (tried again later, without more log lines)");
    }
    engine().trace().emit({{"ev", kTraceEvent}, {"op", "wait"}, {"reason", why}, {"seconds", retryWait_}});
    co_await engine::wait(retryWait_);
    // Doubles after the wait, giving 1, 2, 4, 8, 16, 32 and then 60, since 64 is over the cap.
    retryWait_ = std::min(retryWait_ * 2, kLongestRetryWait);
  }
}

void ServerIconAD::readList(const engine::HttpResponse& answer) {
  std::string error;
  std::vector<IconAd> records = ParseIconList(answer.body, error, engine::kMaxIconListRecords);
  // An error is only logged; whatever records the parser returned are still used, and an empty
  // result still ends with adsFetched set.
  if (!error.empty()) engine::log(kBadList + error);
  // Marks where the new records begin, so the trace and the queue below leave earlier ones out.
  const std::size_t first = fetchedAds.size();
  for (auto& r : records) fetchedAds.push_back(std::move(r));
  engine().trace().emit({{"ev", kTraceEvent}, {"op", "list"}, {"records", fetchedAds.size() - first}});
  // Only pictures that a slot of this scene can show (the popup's included, open or not).
  std::vector<int> slots;
  for (TSIconAds* slot : engine().world().findComponents<TSIconAds>(true)) slots.push_back(slot->indexOfAd);
  // The cap applies to queued pictures, not to records looked at, so inactive or unmatched records
  // do not use it up.
  for (std::size_t i = first; i < fetchedAds.size() && toDownload_.size() < engine::kMaxIconPictures; ++i) {
    const IconAd& ad = fetchedAds[i];
    if (ad.active && std::find(slots.begin(), slots.end(), ad.id) != slots.end()) toDownload_.push_back(i);
  }
  downloadNextPictures();
  // Says that the list was read, not that pictures are there; those set ready on their own records
  // later.
  adsFetched = true;
}

void ServerIconAD::downloadNextPictures() {
  while (downloading_ < engine::kMaxIconDownloadsAtOnce && !toDownload_.empty()) {
    const std::size_t index = toDownload_.front();
    toDownload_.erase(toDownload_.begin());
    // Counted before the request goes out, so its callback always has a count to take away; the
    // counter is unsigned and would wrap below zero.
    ++downloading_;
    downloadPicture(index);
  }
}

void ServerIconAD::downloadPicture(std::size_t index) {
  engine::Ref<ServerIconAD> self(this);
  engine().http().getImage(fetchedAds[index].image_link, this,
                           [self, index](const engine::HttpImage& image) {
                             ServerIconAD* s = self.get();
                             if (!s) return;
                             --s->downloading_;
                             // The next download starts before this picture is handled, so a bad
                             // picture does not hold up the queue.
                             s->downloadNextPictures();
                             s->pictureArrived(index, image);
                           },
                           // One byte over the limit is enough to know the picture is too large.
                           {.timeoutSeconds = timeoutSeconds, .maxBodyBytes = kMaxPictureBytes + 1});
}

// Each failed check logs the record and returns with ready untouched, and the picture is not
// queued again.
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
  // The client checked the bytes before anything decoded them; a window's decoder made the sprite.
  if (!image.header) {
    engine::log(kBadPicture + which + "not checked");
    return;
  }
  if (image.sprite) {
    ad.spriteRunTime = image.sprite;  // the decoded pixels: the file itself is not kept as well
  } else {
    // Without a decoded sprite the bytes are kept in shared ownership, and the sprite gets its
    // size from the checked header.
    ad.myTexture = std::make_shared<const std::vector<std::uint8_t>>(image.bytes);
    const engine::Vec2 size{static_cast<float>(image.header->width),
                            static_cast<float>(image.header->height)};
    ad.spriteRunTime = engine::makeDownloadedSprite(image.url, ad.myTexture, size);
  }
  // Set last, once the sprite is in place, so a ready record has its picture.
  ad.ready = true;
  engine().trace().emit({{"ev", kTraceEvent}, {"op", "picture"}, {"id", ad.id}});
}

// Reads only the header, with the default limits, and decodes no pixels.
std::optional<engine::Vec2> ServerIconAD::pictureSize(const std::vector<std::uint8_t>& bytes,
                                                      std::string& error) {
  std::optional<engine::PictureHeader> header = engine::readPictureHeader(bytes, {}, error);
  if (!header) return std::nullopt;
  return engine::Vec2(static_cast<float>(header->width), static_cast<float>(header->height));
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
  // The sound plays even in a scene that has no popup placement, where the next call does nothing.
  playEffect(&SoundManager::PopUpOpen);
  setPlacement(2, true);
}

void ServerIconAD::DisablePopupIconAd() {
  playEffect(&SoundManager::PopUpClose);
  setPlacement(2, false);
}

// Queue, download count and fetched records are not registered here; they belong to the running
// fetch.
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
