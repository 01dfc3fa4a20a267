#pragma once
// Fetches the promoted apps' list from the icon server once per scene that carries it and downloads the
// pictures of the records a slot of the scene can show (active, with a slot's number: a handful at most,
// two at a time); the icon slots (TSIconAds) pick their records from here. A list of more records than
// the menus could ever use is refused whole, with one log line. One live instance at a time:
// a second one destroys its own object when it is created.
//
// The list address `fetchURL` is set in the content; `kitchen --icon-server URL` overrides it for every
// scene (iconServerOverride), and an empty address means no icons and no requests. While the device is
// offline the fetch waits `waitTime` seconds, growing by 1 s up to 10 s; a failed request (no answer, or
// any status but 200) is tried again after a wait of its own that starts at 1 s and doubles up to 60 s,
// so a broken server is asked a few times a minute, never in a loop; the first failure is logged, the
// retries only traced. Requests for the list go one at a time.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/DownloadLimits.h"
#include "engine/platform/HttpClient.h"
#include "game/services/IconAd.h"

namespace game {

class ServerIconAD : public engine::Component {
 public:
  static constexpr std::size_t kMaxPictureBytes = engine::kMaxPictureBytes;
  static constexpr int kMaxPictureSide = engine::kMaxPictureSide;  // pixels

  std::vector<IconAd> fetchedAds;  // in server order
  bool showIcon = false;           // not used
  int indexToShow = 0;             // not used
  bool adsFetched = false;         // the list has been read
  int waitTime = 1;                // seconds to wait before the next try while offline
  std::string fetchURL;            // the list's address (a setting of the content)
  std::vector<engine::Ref<engine::SceneObject>> iconsPlacements;  // 0, 1: the menu's; 2: the popup's
  std::vector<engine::Ref<engine::SceneObject>> attachedObjects;  // the slots showing an ad
  /// What ServerIconAD keeps for the whole session (one per engine: see Context::session).
  struct Session {
    engine::Ref<ServerIconAD> serverAdInstance;  // the live instance
    /// Set by the command line: replaces every scene's fetchURL.
    std::optional<std::string> iconServerOverride;
  };
  static engine::Ref<ServerIconAD>& serverAdInstance(engine::Context& c) {
    return c.session<Session>().serverAdInstance;
  }
  static std::optional<std::string>& iconServerOverride(engine::Context& c) {
    return c.session<Session>().iconServerOverride;
  }
  float lastEscape = 0;       // not used
  float timeoutSeconds = 10;  // a request without an answer by then has failed

  /// Set by the command line: replaces every scene's fetchURL.

  void awake() override;
  void onDestroy() override;

  // Bound to buttons and popups in the scenes.
  void EnableMenuIconAd();
  void DisableMenuIconAd();
  void EnablePopupIconAd();
  void DisablePopupIconAd();

  /// The address the fetch asks: the override when there is one, else fetchURL.
  [[nodiscard]] std::string listAddress() const;
  /// Seconds before the next try after a failed request (1, 2, 4 … 60).
  [[nodiscard]] float retryWait() const { return retryWait_; }
  /// Width and height of a PNG or JPEG from its header; nullopt with `error` set when the bytes are no
  /// such picture, or larger than kMaxPictureBytes or kMaxPictureSide on a side.
  [[nodiscard]] static std::optional<engine::Vec2> pictureSize(const std::vector<std::uint8_t>& bytes,
                                                               std::string& error);

  static void describe(engine::TypeBuilder<ServerIconAD>& t);

 private:
  engine::Task fetch();
  void readList(const engine::HttpResponse& answer);
  void downloadPicture(std::size_t index);
  void downloadNextPictures();
  void pictureArrived(std::size_t index, const engine::HttpImage& image);
  void setPlacement(std::size_t index, bool on);

  float retryWait_ = 1;
  bool failureLogged_ = false;                  // a failed fetch is logged once, its retries only traced
  std::vector<std::size_t> toDownload_;         // records whose picture waits its turn, in list order
  std::size_t downloading_ = 0;                 // picture requests under way
  std::optional<engine::HttpResponse> answer_;  // of the list request under way
};

}  // namespace game
