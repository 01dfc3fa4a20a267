#pragma once
// A rewarded advertisement of its own, apart from the facade's: loaded a second after its scene starts
// and shown on request; the reward only writes a log line naming the kind of scene it was earned in.
// It loads through the facade's advertising provider, with the facade's ad request.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/services/AdProvider.h"

namespace game {

enum class ActiveScene { MainMenu = 0, Selection = 1, Level = 2, Gameplay = 3 };

class RewardedVideo : public engine::Component {
 public:
  static std::string MainRewardedVideoID;
  static std::string AppleRewardedVideoID;
  static std::string RewardedInterstitialFinal;
  static std::string adUnitId;
  static bool FirstTimeFlag;
  static bool isLoaded;
  ActiveScene activeScene = ActiveScene::MainMenu;

  void start() override;

  void CreateAndLoadRewardedAd();
  void ShowRewardedAd();

  static void describe(engine::TypeBuilder<RewardedVideo>& t);

 private:
  std::unique_ptr<AdProvider::Rewarded> rewardedAd_;
};

}  // namespace game
