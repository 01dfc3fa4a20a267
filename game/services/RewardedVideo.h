#pragma once
// A rewarded advertisement of its own, apart from the facade's: loaded a second after its scene starts
// and shown on request; the reward only writes a log line naming the kind of scene it was earned in.
// It loads through the facade's advertising provider, with the facade's ad request.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/TypeRegistry.h"
#include "game/services/AdProvider.h"

namespace game {

enum class ActiveScene { MainMenu = 0, Selection = 1, Level = 2, Gameplay = 3 };

class RewardedVideo : public engine::Component {
 public:
  /// What RewardedVideo keeps for the whole session (one per engine: see Context::session).
  struct Session {
    std::string MainRewardedVideoID;
    std::string AppleRewardedVideoID;
    std::string RewardedInterstitialFinal;
    std::string adUnitId;
    bool FirstTimeFlag = false;
    bool isLoaded = false;
  };
  static std::string& MainRewardedVideoID(engine::Context& c) {
    return c.session<Session>().MainRewardedVideoID;
  }
  static std::string& AppleRewardedVideoID(engine::Context& c) {
    return c.session<Session>().AppleRewardedVideoID;
  }
  static std::string& RewardedInterstitialFinal(engine::Context& c) {
    return c.session<Session>().RewardedInterstitialFinal;
  }
  static std::string& adUnitId(engine::Context& c) { return c.session<Session>().adUnitId; }
  static bool& FirstTimeFlag(engine::Context& c) { return c.session<Session>().FirstTimeFlag; }
  static bool& isLoaded(engine::Context& c) { return c.session<Session>().isLoaded; }
  ActiveScene activeScene = ActiveScene::MainMenu;

  void start() override;

  void CreateAndLoadRewardedAd();
  void ShowRewardedAd();

  static void describe(engine::TypeBuilder<RewardedVideo>& t);

 private:
  std::unique_ptr<AdProvider::Rewarded> rewardedAd_;
};

}  // namespace game
