/*
 * Loads a rewarded ad through the provider of MobAdsNetwork and shows it on request. start
 * schedules the load, which drops the ad held so far, wires the new one's events and sends the
 * request. ShowRewardedAd asks the ad itself whether it is ready, while the static isLoaded
 * follows the ad's events. The flag and the unit ids are shared by all instances, but each
 * instance owns its ad.
 */
#include "game/services/RewardedVideo.h"

#include "engine/core/Log.h"
#include "game/services/MobAdsNetwork.h"

namespace game {

namespace {
constexpr float kLoadDelaySeconds = 1;
// Must match the operation name registered in describe, since the load is invoked by this string.
constexpr const char* kLoadOperation = "CreateAndLoadRewardedAd";
constexpr const char* kNotReadyLog = "Rewarded ad is not ready yet";
constexpr const char* kNoFacadeLog = "RewardedVideo: no advertising facade, no rewarded ad loaded";
// Indexed by the value of ActiveScene, so the order must follow the enum: Level is 2 and logs
// "onSuccess: LS".
constexpr const char* kSuccessLogs[] = {"onSuccess: MM", "onSuccess: SS", "onSuccess: LS", "onSuccess: GP"};
}  // namespace

std::string RewardedVideo::MainRewardedVideoID;
std::string RewardedVideo::AppleRewardedVideoID;
std::string RewardedVideo::RewardedInterstitialFinal;
std::string RewardedVideo::adUnitId;
bool RewardedVideo::FirstTimeFlag = false;
bool RewardedVideo::isLoaded = false;

void RewardedVideo::start() {
  if (FirstTimeFlag) return;
  adUnitId = MainRewardedVideoID;
  invoke(kLoadOperation, kLoadDelaySeconds);
}

void RewardedVideo::CreateAndLoadRewardedAd() {
  MobAdsNetwork* ads = MobAdsNetwork::instance;
  if (!ads || !ads->provider()) {
    engine::log(kNoFacadeLog);
    return;
  }
  // The old ad goes and the flag falls before the new request, so isLoaded does not speak for an
  // ad that is no longer held.
  rewardedAd_.reset();
  isLoaded = false;
  rewardedAd_ = ads->provider()->createRewarded(adUnitId);
  engine::Ref<RewardedVideo> self(this);
  // The handlers are set before load is called, so an event raised during that call already finds
  // them.
  rewardedAd_->events.loaded = [] { isLoaded = true; };
  rewardedAd_->events.failedToLoad = [] { isLoaded = false; };
  rewardedAd_->events.closed = [] { isLoaded = false; };
  rewardedAd_->events.earned = [self] {
    const auto scene = static_cast<size_t>(self->activeScene);
    // A value outside the enum logs nothing; a negative one becomes a huge size_t and fails this
    // test too.
    if (scene < std::size(kSuccessLogs)) engine::log(kSuccessLogs[scene]);
  };
  AdRequest request = ads->makeRequest();
  ads->traceRequest("rewarded", adUnitId, request);
  rewardedAd_->load(request);
}

void RewardedVideo::ShowRewardedAd() {
  if (rewardedAd_ && rewardedAd_->isLoaded())
    rewardedAd_->show();
  else
    engine::log(kNotReadyLog);
}

void RewardedVideo::describe(engine::TypeBuilder<RewardedVideo>& t) {
  t.staticField("MainRewardedVideoID", &RewardedVideo::MainRewardedVideoID);
  t.staticField("AppleRewardedVideoID", &RewardedVideo::AppleRewardedVideoID);
  t.staticField("RewardedInterstitialFinal", &RewardedVideo::RewardedInterstitialFinal);
  t.staticField("adUnitId", &RewardedVideo::adUnitId);
  t.staticField("FirstTimeFlag", &RewardedVideo::FirstTimeFlag);
  t.staticField("isLoaded", &RewardedVideo::isLoaded);
  t.field("activeScene", &RewardedVideo::activeScene);
  t.op("CreateAndLoadRewardedAd", &RewardedVideo::CreateAndLoadRewardedAd);
  t.op("ShowRewardedAd", &RewardedVideo::ShowRewardedAd);
}

}  // namespace game
