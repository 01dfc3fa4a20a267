/*
 * Runs the game's banner, interstitial and rewarded ads through one provider, from a single object
 * kept for the whole run. InitializeAds waits until the device is online, and the provider's
 * report then leads to onInitialised, which loads the formats in use. Each load drops the old ad
 * handle, creates another, attaches its event handlers and only then sends the request. Those
 * handlers trace what happened, keep the banner flag in step and load the next full-screen ad once
 * one closes. Show calls made too early present nothing, though some of them start a load for
 * later.
 */
#include "game/services/MobAdsNetwork.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Engine.h"
#include "game/services/ParentalGate.h"
#include "game/services/RatePrompt.h"
#include "game/state/SettingsKeys.h"

namespace game {

namespace {
constexpr const char* kTraceEvent = "ad";
constexpr const char* kKeyword = "game";
constexpr const char* kConsentKey = keys::kConsentSet;
constexpr const char* kNonPersonalisedExtra = "npa";
constexpr const char* kNonPersonalisedOn = "1";
constexpr float kOfflineRetrySeconds = 5;  // real seconds: a paused game keeps retrying
constexpr const char* kNoPackageLog = "Enter a valid package name in inspector view!";
constexpr const char* kRewardedNotReadyLog = "Rewarded ad is not ready yet";
constexpr const char* kNoProviderLog = "MobAdsNetwork: no advertising provider on the object, ads are off";
constexpr const char* kNoInterstitialIdsLog =
    "MobAdsNetwork: InterstitialIds is empty, no interstitial loaded";
}  // namespace

void MobAdsNetwork::OutputMessage(const std::string& message) {
  outputMessage(engine::Context::current()) = message;
}

// The first facade the player meets lives for the whole run; every scene carries a copy so that any scene
// can be the first, and the copies remove themselves before anything on them wakes.
void MobAdsNetwork::awake() {
  // A copy returns here, so it neither replaces the live instance nor reaches CountAppStart below.
  // One run therefore counts as one start however many scenes carry a copy.
  if (instance(context()) && instance(context()) != this) {
    object().setActive(false);
    object().world().destroy(&object());
    return;
  }
  instance(context()) = this;
  isBannerCreated(context()) = false;
  object().world().markPersistent(&object());
  // A provider that is already set is kept; the search through the children only fills an empty
  // one.
  if (!provider_) provider_ = object().getComponentInChildren<AdProvider>(true);
  rate::CountAppStart();
}

void MobAdsNetwork::start() {
  if (instance(context()) != this || initialized) return;
  if (PackageName.empty())
    engine::log(kNoPackageLog);
  else
    engine::log(PackageName);
}

void MobAdsNetwork::update() {
  // Unscaled time goes on counting while the game is paused, so the play time handed to rate
  // includes pauses.
  deltaTime = engine().clock().unscaledDeltaTime();
  rate::AddPlayTime(deltaTime);
}

// Copies removed in awake are destroyed too, and without this check they would clear the pointer
// to the facade that is still live.
void MobAdsNetwork::onDestroy() {
  if (instance(context()) == this) instance(context()) = nullptr;
}

void MobAdsNetwork::trace(const char* op) {
  engine().trace().emit({{"ev", kTraceEvent}, {"op", op}});
}

void MobAdsNetwork::traceEvent(const char* format, const char* event) {
  engine().trace().emit({{"ev", kTraceEvent}, {"op", "event"}, {"format", format}, {"event", event}});
}

void MobAdsNetwork::traceRequest(const char* format, const std::string& unitId, const AdRequest& request) {
  engine().trace().emit({{"ev", kTraceEvent},
                         {"op", "request"},
                         {"format", format},
                         {"unit", unitId},
                         {"keywords", request.keywords},
                         {"extras", request.extras}});
}

// Consent is read from the settings for every request, so a changed answer applies from the next
// load on, not to an ad already requested. Any stored value other than 1 adds the non-personalised
// extra.
AdRequest MobAdsNetwork::makeRequest() {
  AdRequest r;
  r.keywords.emplace_back(kKeyword);
  consentSet = engine().settings().getInt(kConsentKey) == 1;
  if (!consentSet) r.extras[kNonPersonalisedExtra] = kNonPersonalisedOn;
  return r;
}

// The missing provider is logged once, however often ads are asked for afterwards.
bool MobAdsNetwork::haveProvider() {
  if (provider_) return true;
  if (!missingProviderLogged_) engine::log(kNoProviderLog);
  missingProviderLogged_ = true;
  return false;
}

// While offline, the first call sets initializedCalled and starts the retry sequence; further
// calls return at that flag, so only one sequence waits. When online, the provider is asked
// directly and the rest happens in onInitialised.
void MobAdsNetwork::InitializeAds() {
  trace("InitializeAds");
  if (initialized) return;
  if (!engine().device().networkReachable()) {
    if (initializedCalled) return;
    initializedCalled = true;
    if (!retrying_) startCoroutine(retryInitialisation());
    return;
  }
  if (!haveProvider()) return;
  engine::Ref<MobAdsNetwork> self(this);
  provider_->initialise([self] {
    // The report comes later, and the object may be gone by then; in that case it is dropped.
    if (MobAdsNetwork* ads = self.get()) ads->onInitialised();
  });
}

// One sequence loops for as long as the retries go on: a retry that is still offline marks the next one
// pending instead of starting a sequence from inside this one.
engine::Task MobAdsNetwork::retryInitialisation() {
  do {
    co_await engine::waitRealtime(kOfflineRetrySeconds);
    // The flag must be cleared before the call, or InitializeAds would return at once while
    // offline. If it is set again afterwards the device is still offline and the loop waits
    // another five seconds; if it stays false the loop ends.
    initializedCalled = false;
    retrying_ = true;
    InitializeAds();
    retrying_ = false;
  } while (initializedCalled);
}

void MobAdsNetwork::onInitialised() {
  // A second initialisation (asked for again before the first reported) must not load everything twice.
  if (initialized) return;
  initialized = true;
  traceEvent("sdk", "initialized");
  if (interstitialUsed) LoadInterstitial(0);
  if (bannerUsed) RequestBanner();
  if (rewardedAdUsed) LoadRewardedAd();
  // The load above used entry 0 without moving the counter, so the next automatic load takes entry
  // 1, or entry 0 again if there is only one.
  interstitialCounter = 0;
}

// The wish is stored even before initialisation, because the loaded handler reads statusOfBanner
// to decide whether an arriving banner stays visible.
void MobAdsNetwork::ShowBanner() {
  trace("ShowBanner");
  statusOfBanner = BannerStatus::Show;
  if (!initialized) return;
  if (!bannerView_) {
    RequestBanner();
  } else if (!isBannerCreated(context())) {
    // The flag means the banner is meant to be on screen, not that a handle exists: after
    // HideBanner the handle remains and is simply shown again, without a new request.
    isBannerCreated(context()) = true;
    bannerView_->show();
  }
}

void MobAdsNetwork::HideBanner() {
  trace("HideBanner");
  statusOfBanner = BannerStatus::Hide;
  if (initialized && isBannerCreated(context()) && bannerView_) {
    isBannerCreated(context()) = false;
    bannerView_->hide();
  }
}

void MobAdsNetwork::RequestBanner() {
  if (!haveProvider()) return;
  // Releasing the old handle first means two banners never exist together; plain assignment would
  // destroy the old one only after the new one was created.
  bannerView_.reset();
  bannerView_ = provider_->createBanner(BannerID, AMPosition::Top);
  engine::Ref<MobAdsNetwork> self(this);
  bannerView_->events.loaded = [self] {
    MobAdsNetwork& ads = *self;
    ads.traceEvent("banner", "loaded");
    // A banner asked for while visible may arrive after the scene hid it: the last request wins.
    if (ads.statusOfBanner == BannerStatus::Hide) {
      if (ads.bannerView_) ads.bannerView_->hide();
      isBannerCreated(ads.context()) = false;
    } else {
      isBannerCreated(ads.context()) = true;
    }
  };
  bannerView_->events.failed = [self] { self->traceEvent("banner", "failed"); };
  bannerView_->events.opened = [self] { self->traceEvent("banner", "opened"); };
  bannerView_->events.closed = [self] { self->traceEvent("banner", "closed"); };
  AdRequest request = makeRequest();
  traceRequest("banner", BannerID, request);
  bannerView_->load(request);
  // Set while the banner is still loading, so that HideBanner passes its check during the load and
  // a repeated ShowBanner has nothing left to do.
  isBannerCreated(context()) = true;
}

// When no ad is ready this call shows nothing; it only starts a load, so that a later call can
// find one.
void MobAdsNetwork::ShowInterstitial() {
  trace("ShowInterstitial");
  if (interstitial_ && interstitial_->isLoaded()) {
    interstitial_->show();
  } else if (engine().device().networkReachable() && initialized) {
    LoadInterstitial();
  }
}

void MobAdsNetwork::LoadInterstitial(int id) {
  trace("LoadInterstitial");
  if (!haveProvider()) return;
  if (InterstitialIds.empty()) {
    engine::log(kNoInterstitialIdsLog);
    return;
  }
  const int count = static_cast<int>(InterstitialIds.size());
  // An id within the list is used as it is and leaves the counter alone. Any other id advances the
  // counter and wraps: with three entries and the counter at 2, id -1 gives entry 0.
  if (id < 0 || id >= count) {
    interstitialCounter =
        interstitialCounter + 1 >= count || interstitialCounter < 0 ? 0 : interstitialCounter + 1;
    id = interstitialCounter;
  }
  const std::string& unit = InterstitialIds[static_cast<size_t>(id)];
  interstitial_.reset();
  interstitial_ = provider_->createInterstitial(unit);
  engine::Ref<MobAdsNetwork> self(this);
  interstitial_->events.loaded = [self] { self->traceEvent("interstitial", "loaded"); };
  interstitial_->events.failed = [self] {
    MobAdsNetwork& ads = *self;
    ads.traceEvent("interstitial", "failed");
    // No retry here: the next ShowInterstitial asks again, so an offline game does not hammer the network.
    if (ads.interstitial_) ads.interstitial_->events = {};
  };
  interstitial_->events.opened = [self] { self->traceEvent("interstitial", "opened"); };
  interstitial_->events.closed = [self] {
    // The reference is taken before the events are cleared, because clearing them destroys this
    // handler together with its captured self. Nothing after that point may use self.
    MobAdsNetwork& ads = *self;
    ads.traceEvent("interstitial", "closed");
    if (ads.interstitial_) ads.interstitial_->events = {};
    ads.LoadInterstitial();
  };
  AdRequest request = makeRequest();
  traceRequest("interstitial", unit, request);
  interstitial_->load(request);
}

// Rotates through the ids, so consecutive loads use different units when there are several. With
// an empty list the counter becomes 0 and the call below logs and returns.
void MobAdsNetwork::LoadInterstitial() {
  const int count = static_cast<int>(InterstitialIds.size());
  interstitialCounter =
      interstitialCounter + 1 >= count || interstitialCounter < 0 ? 0 : interstitialCounter + 1;
  LoadInterstitial(interstitialCounter);
}

void MobAdsNetwork::LoadRewardedAd() {
  if (!haveProvider()) return;
  rewardedAd_.reset();
  rewardedAd_ = provider_->createRewarded(RewardedVideoId);
  engine::Ref<MobAdsNetwork> self(this);
  rewardedAd_->events.loaded = [self] { self->traceEvent("rewarded", "loaded"); };
  rewardedAd_->events.earned = [self] {
    MobAdsNetwork& ads = *self;
    ads.traceEvent("rewarded", "earned");
    // Calls a copy, since the callback may itself ask for another rewarded ad and so replace
    // successAction while it is running. The reward is paid on this event, not on closing, so
    // closing the card early pays nothing.
    if (auto success = ads.successAction) success();
  };
  rewardedAd_->events.failedToShow = [self] {
    MobAdsNetwork& ads = *self;
    ads.traceEvent("rewarded", "failedToShow");
    if (ads.rewardedAd_) ads.rewardedAd_->events = {};
    // The caller hears of the failure before the replacement load begins.
    if (auto fail = ads.failAction) fail();
    ads.LoadRewardedAd();
  };
  rewardedAd_->events.closed = [self] {
    MobAdsNetwork& ads = *self;
    ads.traceEvent("rewarded", "closed");
    if (ads.rewardedAd_) ads.rewardedAd_->events = {};
    ads.LoadRewardedAd();
  };
  // Does not load again by itself; the next ShowRewardedAd with callbacks does so if the device is
  // online.
  rewardedAd_->events.failedToLoad = [self] {
    MobAdsNetwork& ads = *self;
    ads.traceEvent("rewarded", "failedToLoad");
    if (ads.rewardedAd_) ads.rewardedAd_->events = {};
  };
  AdRequest request = makeRequest();
  traceRequest("rewarded", RewardedVideoId, request);
  rewardedAd_->load(request);
}

void MobAdsNetwork::ShowRewardedAd(std::function<void()> success, std::function<void()> fail) {
  trace("ShowRewardedAd");
  successAction = std::move(success);
  failAction = std::move(fail);
  if (rewardedAd_ && rewardedAd_->isLoaded()) {
    rewardedAd_->show();
    return;
  }
  // This load serves a later request: the present one fails straight away instead of waiting for
  // it.
  if (engine().device().networkReachable() && initialized && rewardedAdUsed) LoadRewardedAd();
  if (auto f = failAction) f();
}

// Unlike the overload with callbacks, this one starts no load when nothing is ready; it only logs.
void MobAdsNetwork::ShowRewardedAd() {
  trace("ShowRewardedAd");
  // Callbacks of an earlier request that already failed must not pay out for this showing.
  successAction = nullptr;
  failAction = nullptr;
  if (rewardedAd_ && rewardedAd_->isLoaded())
    rewardedAd_->show();
  else
    engine::log(kRewardedNotReadyLog);
}

void MobAdsNetwork::RateUs() {
  trace("RateUs");
  if (PackageName.empty()) {
    engine::log(kNoPackageLog);
    return;
  }
  // The store link goes through the parental gate instead of being opened on the device directly.
  ParentalGate::OpenUrl(engine().device(), engine::Device::storeLink(PackageName));
}

void MobAdsNetwork::describe(engine::TypeBuilder<MobAdsNetwork>& t) {
  t.field("statusOfBanner", &MobAdsNetwork::statusOfBanner);
  t.field("BannerID", &MobAdsNetwork::BannerID);
  t.field("RewardedVideoId", &MobAdsNetwork::RewardedVideoId);
  t.field("PackageName", &MobAdsNetwork::PackageName);
  t.field("InterstitialIds", &MobAdsNetwork::InterstitialIds);
  t.field("interstitialCounter", &MobAdsNetwork::interstitialCounter);
  t.field("deltaTime", &MobAdsNetwork::deltaTime);
  // Session fields live in the context's shared state, not in the component, and so are registered
  // differently from the others.
  t.sessionField("outputMessage", &MobAdsNetwork::Session::outputMessage);
  t.field("initialized", &MobAdsNetwork::initialized);
  t.field("consentSet", &MobAdsNetwork::consentSet);
  t.field("initializedCalled", &MobAdsNetwork::initializedCalled);
  t.field("bannerUsed", &MobAdsNetwork::bannerUsed);
  t.field("interstitialUsed", &MobAdsNetwork::interstitialUsed);
  t.field("rewardedAdUsed", &MobAdsNetwork::rewardedAdUsed);
  t.field("rewardedInterstitialUsed", &MobAdsNetwork::rewardedInterstitialUsed);
  t.sessionField("isBannerCreated", &MobAdsNetwork::Session::isBannerCreated);
  t.op("InitializeAds", &MobAdsNetwork::InitializeAds);
  t.op("ShowBanner", &MobAdsNetwork::ShowBanner);
  t.op("HideBanner", &MobAdsNetwork::HideBanner);
  t.op("ShowInterstitial", &MobAdsNetwork::ShowInterstitial);
  // The lambda picks the overload without arguments; a bare member pointer would be ambiguous
  // here, as it would for ShowRewardedAd.
  t.op("LoadInterstitial", [](MobAdsNetwork& m) { m.LoadInterstitial(); });
  t.op("ShowRewardedAd", [](MobAdsNetwork& m) { m.ShowRewardedAd(); });
  t.op("RateUs", &MobAdsNetwork::RateUs);
}

}  // namespace game
