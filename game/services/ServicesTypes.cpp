// Registers the services' components under the names scene files use.
#include "engine/core/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/services/HouseAdProvider.h"
#include "game/services/MobAdsNetwork.h"
#include "game/services/RatePopup.h"
#include "game/services/RewardedVideo.h"

namespace game {

void registerServicesTypes() {
  auto& r = engine::TypeRegistry::global();
  r.add<MobAdsNetwork>("MobAdsNetwork");
  r.add<HouseAdProvider>("HouseAdProvider");
  r.add<RatePopup>("RatePopup");
  r.add<RewardedVideo>("RewardedVideo");
}

}  // namespace game
