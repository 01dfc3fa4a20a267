#pragma once
// The game's only door to advertising: one persistent component that initialises the provider, keeps
// one banner and one interstitial and offers a rewarded advertisement. Every operation writes
// {"ev":"ad","op":...} to the trace, and so does every ad request ({"op":"request"} with its keywords and
// extras) and every event an ad reports ({"op":"event"}). Ad unit identifiers and the package name are
// set on the object.
//
// The advertising network behind it is an AdProvider: the first one on this object or below it (the
// house provider of the template), or one given with setProvider.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/TypeRegistry.h"
#include "game/services/AdProvider.h"

namespace game {

enum class BannerStatus { Show = 0, Hide = 1 };
enum class AMPosition { Top = 0, Bottom = 1 };

class MobAdsNetwork : public engine::Component {
 public:
  /// What MobAdsNetwork keeps for the whole session (one per engine: see Context::session).
  struct Session {
    MobAdsNetwork* instance = nullptr;  // the surviving facade; cleared when it is destroyed
    std::string outputMessage;
    bool isBannerCreated = false;  // the banner is meant to be visible
  };
  static MobAdsNetwork*& instance(engine::Context& c) { return c.session<Session>().instance; }
  static std::string& outputMessage(engine::Context& c) { return c.session<Session>().outputMessage; }
  static bool& isBannerCreated(engine::Context& c) { return c.session<Session>().isBannerCreated; }

  BannerStatus statusOfBanner = BannerStatus::Show;  // the last banner request
  std::string BannerID;
  std::string RewardedVideoId;
  std::string PackageName;                   // for the store link of RateUs
  std::vector<std::string> InterstitialIds;  // used in rotation
  int interstitialCounter = 0;               // index of the identifier in use
  float deltaTime = 0;
  bool initialized = false;        // the provider reported that it is ready
  bool consentSet = false;         // "ConsentSet" was 1 at the last ad request
  bool initializedCalled = false;  // an offline retry is pending
  bool bannerUsed = true;
  bool interstitialUsed = true;
  bool rewardedAdUsed = true;
  bool rewardedInterstitialUsed = false;
  std::function<void()> successAction;  // callbacks of the current rewarded request
  std::function<void()> failAction;

  static void OutputMessage(const std::string& message);

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  void InitializeAds();
  void ShowBanner();
  void HideBanner();
  void ShowInterstitial();
  void LoadInterstitial(int id);
  void LoadInterstitial();
  void ShowRewardedAd(std::function<void()> success, std::function<void()> fail);
  void ShowRewardedAd();
  void RateUs();

  /// The network behind the facade (nullptr: none on the object). Tests may put their own.
  [[nodiscard]] AdProvider* provider() const { return provider_; }
  void setProvider(AdProvider* provider) { provider_ = provider; }
  /// The request every load carries: the keyword "game", and "npa" = "1" unless "ConsentSet" is 1.
  [[nodiscard]] AdRequest makeRequest();
  /// Writes a request to the trace, for `format` ("banner", "interstitial", "rewarded") and `unitId`.
  void traceRequest(const char* format, const std::string& unitId, const AdRequest& request);
  /// Writes an event an ad reported to the trace.
  void traceEvent(const char* format, const char* event);

  // A banner, interstitial and rewarded ad are loaded (tests and scripts).
  [[nodiscard]] bool hasBanner() const { return bannerView_ != nullptr; }
  /// The banner is on the screen now (loaded, and not hidden by the scene).
  [[nodiscard]] bool bannerOnScreen() const { return bannerView_ && bannerView_->onScreen(); }
  [[nodiscard]] bool interstitialLoaded() const { return interstitial_ && interstitial_->isLoaded(); }
  [[nodiscard]] bool rewardedLoaded() const { return rewardedAd_ && rewardedAd_->isLoaded(); }

  static void describe(engine::TypeBuilder<MobAdsNetwork>& t);

 private:
  void trace(const char* op);
  bool haveProvider();
  engine::Task retryInitialisation();
  void onInitialised();
  void RequestBanner();
  void LoadRewardedAd();

  AdProvider* provider_ = nullptr;
  std::unique_ptr<AdProvider::Banner> bannerView_;
  std::unique_ptr<AdProvider::Interstitial> interstitial_;
  std::unique_ptr<AdProvider::Rewarded> rewardedAd_;
  bool missingProviderLogged_ = false;
  bool retrying_ = false;  // inside the retry sequence, which loops by itself
};

}  // namespace game
