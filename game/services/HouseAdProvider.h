#pragma once
// Our own advertising network: it promotes our other games with cards drawn by our interface, on the
// advertising facade's own canvas (a high sorting order, so the cards lie over every scene and take the
// touches while shown). It behaves like a real network where the game can tell: loading takes a short
// while, fails while the device is offline, and a full-screen card closes itself. All of its timing is in
// unscaled seconds, so a paused game (time scale 0) does not freeze an advertisement on the screen.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/services/AdProvider.h"

namespace game {

class HouseAdProvider : public engine::Component, public AdProvider {
 public:
  // Set in the template.
  engine::Ref<engine::SceneObject> banner;  // the strip at the top; hidden until a banner shows
  // Over the strip's own buttons: shown while a popup of the scene is open below the banner, so that the
  // strip is dimmed with the rest of the screen and a tap on it reaches no advertised app.
  engine::Ref<engine::SceneObject> bannerShade;
  engine::Ref<engine::SceneObject> interstitial;  // the full-screen card, with its dimmer
  engine::Ref<engine::Button> interstitialClose;  // appears `closeButtonSeconds` after the card
  engine::Ref<engine::SceneObject> rewarded;      // the rewarded card, with its dimmer
  engine::Ref<engine::Button> rewardedClose;      // appears once the reward is earned
  float initialiseSeconds = 0.2f;                 // unscaled seconds until the network reports ready
  float loadSeconds = 0.5f;                       // unscaled seconds an ad takes to load (or to fail)
  // The interstitial cannot be closed before this; its close button shows from then on. Never more than
  // kLongestCloseDelay, whatever the template says: a child must be able to close the card soon.
  float closeButtonSeconds = 0;
  static constexpr float kLongestCloseDelay = 5;
  float interstitialSeconds = 5;  // the interstitial closes itself after this
  float rewardSeconds = 5;        // watching the rewarded card this long earns the reward
  // The apps the cards advertise (ours, the icon server's): a tap on appButtons[i] asks the grown-ups'
  // gate, then opens the store page of appPackages[i].
  std::vector<engine::Ref<engine::Button>> appButtons;
  std::vector<std::string> appPackages;

  void awake() override;
  void update() override;
  void lateUpdate() override;
  void onDestroy() override;

  void initialise(std::function<void()> done) override;
  std::unique_ptr<Banner> createBanner(const std::string& unitId, AMPosition position) override;
  std::unique_ptr<Interstitial> createInterstitial(const std::string& unitId) override;
  std::unique_ptr<Rewarded> createRewarded(const std::string& unitId) override;

  /// Closes the full-screen card on the screen, if any (its close button).
  void CloseInterstitial();
  void CloseRewarded();
  /// The tap on the advertised app number `index` of appPackages.
  void OpenApp(std::size_t index);
  /// A full-screen card is on the screen.
  [[nodiscard]] bool showingFullScreen() const;

  static void describe(engine::TypeBuilder<HouseAdProvider>& t);

  enum class Format { Banner, Interstitial, Rewarded };
  enum class Phase { Idle, Loading, Loaded, Failed, Showing, Done };
  /// One ad object's life, shared by its handle (which owns it) and this provider (which ticks it).
  struct AdState {
    Format format = Format::Banner;
    Phase phase = Phase::Idle;
    double elapsed = 0;   // unscaled seconds in the current phase
    bool visible = true;  // banners: shown once loaded unless hidden
    bool earned = false;  // rewarded: the reward was given for this showing
    std::string unitId;
    BannerEvents* bannerEvents = nullptr;
    InterstitialEvents* interstitialEvents = nullptr;
    RewardedEvents* rewardedEvents = nullptr;
  };

  // Used by the ad handles.
  void startLoad(const std::shared_ptr<AdState>& ad);
  void startShow(const std::shared_ptr<AdState>& ad);
  void adChanged();
  void adGone(AdState* ad);

 private:
  /// closeButtonSeconds, kept within 0 and kLongestCloseDelay.
  [[nodiscard]] float closeDelay() const;
  void tick(const std::shared_ptr<AdState>& ad, double dt);
  void finishShow(const std::shared_ptr<AdState>& ad);
  void refreshBanner();
  void refreshShade();
  void refreshCards();
  /// Runs one event handler of the facade at the callback boundary.
  void fire(const std::function<void()>& handler, const char* what);
  void track(const std::shared_ptr<AdState>& ad);

  struct PendingInit {
    double remaining;
    std::function<void()> done;
  };
  std::vector<PendingInit> inits_;
  std::vector<std::weak_ptr<AdState>> ads_;
  std::weak_ptr<AdState> onScreen_;  // the full-screen card being shown
};

}  // namespace game
