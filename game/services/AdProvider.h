#pragma once
// What the advertising facade needs of an advertising network, shaped like a mobile ads SDK: ad objects
// are created for a unit identifier, loaded with a request and report back through events, later and
// from the frame loop (never from inside the call that started the work). Destroying an ad object (its
// unique_ptr) stops its events and takes it off the screen.
//
// No real SDK can be linked into this build, so the game ships HouseAdProvider, which shows our own
// cards; a real network would be one more implementation of this interface.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

enum class AMPosition;

/// Targeting carried by every load: keywords and network extras ("npa" = "1": non-personalised ads).
struct AdRequest {
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;
};

class AdProvider {
 public:
  struct BannerEvents {
    std::function<void()> loaded, failed, opened, closed;
  };
  struct InterstitialEvents {
    std::function<void()> loaded, failed, opened, closed;
  };
  struct RewardedEvents {
    std::function<void()> loaded, earned, failedToShow, closed, failedToLoad;
  };

  /// A banner is shown as soon as it has loaded unless hide() was called on it.
  class Banner {
   public:
    virtual ~Banner() = default;
    virtual void load(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    /// Loaded and not hidden: the banner takes its strip of the screen now.
    [[nodiscard]] virtual bool onScreen() const = 0;
    /// Replacing the events (with {} to stop listening) is allowed at any time.
    BannerEvents events;
  };
  /// Shows once: after it has been shown it reads as not loaded.
  class Interstitial {
   public:
    virtual ~Interstitial() = default;
    virtual void load(const AdRequest& request) = 0;
    [[nodiscard]] virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    InterstitialEvents events;
  };
  class Rewarded {
   public:
    virtual ~Rewarded() = default;
    virtual void load(const AdRequest& request) = 0;
    [[nodiscard]] virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    RewardedEvents events;
  };

  virtual ~AdProvider() = default;

  /// Starts the network; `done` runs once it is ready.
  virtual void initialise(std::function<void()> done) = 0;
  virtual std::unique_ptr<Banner> createBanner(const std::string& unitId, AMPosition position) = 0;
  virtual std::unique_ptr<Interstitial> createInterstitial(const std::string& unitId) = 0;
  virtual std::unique_ptr<Rewarded> createRewarded(const std::string& unitId) = 0;
};

}  // namespace game
