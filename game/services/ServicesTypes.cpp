// Registers the services' components under the names scene files use.
#include "game/services/ServicesTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/services/HouseAdProvider.h"
#include "game/services/IconAdsButton.h"
#include "game/services/MobAdsNetwork.h"
#include "game/services/ParentalGate.h"
#include "game/services/PopupDimmer.h"
#include "game/services/RatePopup.h"
#include "game/services/RewardedVideo.h"
#include "game/services/SafeAreaDetection.h"
#include "game/services/SafeAreaPanel.h"
#include "game/services/ScaleIcons.h"
#include "game/services/ServerIconAD.h"
#include "game/services/TSIconAds.h"

namespace game {

// Adds each component type of the services to the process-wide type registry, pairing a class with
// the text name that scene files use for it. The names here match the class names, but they are
// plain strings, so renaming a class leaves its registered name as it was.
void registerServicesTypes() {
  auto& r = engine::TypeRegistry::global();
  r.add<MobAdsNetwork>("MobAdsNetwork");
  r.add<HouseAdProvider>("HouseAdProvider");
  r.add<RatePopup>("RatePopup");
  r.add<RewardedVideo>("RewardedVideo");
  // Changing a string breaks the scene files that still use the old name.
  r.add<ServerIconAD>("ServerIconAD");
  r.add<TSIconAds>("TSIconAds");
  r.add<ScaleIcons>("ScaleIcons");
  r.add<SafeAreaDetection>("SafeAreaDetection");
  r.add<SafeAreaPanel>("SafeAreaPanel");
  r.add<PopupDimmer>("PopupDimmer");
  r.add<ParentalGate>("ParentalGate");
  r.add<IconAdsButton>("IconAdsButton");
}

}  // namespace game
