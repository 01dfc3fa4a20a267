/*
 * Loads one rewarded ad through the facade's provider and shows it when asked. The start of the
 * scene picks the ad unit and schedules the load, which replaces the ad held before, attaches the
 * handlers and sends the request. The handlers keep a session-wide loaded flag up to date, but
 * showing asks the ad itself. With no facade or provider the load ends after a log line.
 */
#include "game/services/RewardedVideo.h"

#include "engine/core/Log.h"
#include "game/services/MobAdsNetwork.h"

namespace game {

namespace {
constexpr float kLoadDelaySeconds = 1;
// Spelled as describe registers the operation, because start hands invoke a name and not a
// function.
constexpr const char* kLoadOperation = "CreateAndLoadRewardedAd";
constexpr const char* kNotReadyLog = "Rewarded ad is not ready yet";
constexpr const char* kNoFacadeLog = "RewardedVideo: no advertising facade, no rewarded ad loaded";
// In the order of ActiveScene's values, which index this table.
constexpr const char* kSuccessLogs[] = {"onSuccess: MM", "onSuccess: SS", "onSuccess: LS", "onSuccess: GP"};
}  // namespace

void RewardedVideo::start() {
  if (FirstTimeFlag(context())) return;
  // Set before the delayed load, which reads the unit from the session.
  adUnitId(context()) = MainRewardedVideoID(context());
  invoke(kLoadOperation, kLoadDelaySeconds);
}

void RewardedVideo::CreateAndLoadRewardedAd() {
  MobAdsNetwork* ads = MobAdsNetwork::instance(context());
  if (!ads || !ads->provider()) {
    engine::log(kNoFacadeLog);
    return;
  }
  rewardedAd_.reset();
  // The ad this flag spoke of has just been released, so it must not stay true while the next one
  // loads.
  isLoaded(context()) = false;
  rewardedAd_ = ads->provider()->createRewarded(adUnitId(context()));
  engine::Ref<RewardedVideo> self(this);
  // Handlers go on before load is called, so an event raised during that call already finds them.
  rewardedAd_->events.loaded = [] { isLoaded(engine::Context::current()) = true; };
  rewardedAd_->events.failedToLoad = [] { isLoaded(engine::Context::current()) = false; };
  rewardedAd_->events.closed = [] { isLoaded(engine::Context::current()) = false; };
  rewardedAd_->events.earned = [self] {
    // As an unsigned value a negative scene becomes huge and fails the bound below, like one past
    // the end; Level, 2, logs "onSuccess: LS".
    const auto scene = static_cast<size_t>(self->activeScene);
    if (scene < std::size(kSuccessLogs)) engine::log(kSuccessLogs[scene]);
  };
  AdRequest request = ads->makeRequest();
  ads->traceRequest("rewarded", adUnitId(context()), request);
  rewardedAd_->load(request);
}

void RewardedVideo::ShowRewardedAd() {
  if (rewardedAd_ && rewardedAd_->isLoaded())
    rewardedAd_->show();
  else
    engine::log(kNotReadyLog);
}

void RewardedVideo::describe(engine::TypeBuilder<RewardedVideo>& t) {
  t.sessionField("MainRewardedVideoID", &RewardedVideo::Session::MainRewardedVideoID);
  t.sessionField("AppleRewardedVideoID", &RewardedVideo::Session::AppleRewardedVideoID);
  t.sessionField("RewardedInterstitialFinal", &RewardedVideo::Session::RewardedInterstitialFinal);
  t.sessionField("adUnitId", &RewardedVideo::Session::adUnitId);
  t.sessionField("FirstTimeFlag", &RewardedVideo::Session::FirstTimeFlag);
  t.sessionField("isLoaded", &RewardedVideo::Session::isLoaded);
  t.field("activeScene", &RewardedVideo::activeScene);
  t.op("CreateAndLoadRewardedAd", &RewardedVideo::CreateAndLoadRewardedAd);
  t.op("ShowRewardedAd", &RewardedVideo::ShowRewardedAd);
}

}  // namespace game
