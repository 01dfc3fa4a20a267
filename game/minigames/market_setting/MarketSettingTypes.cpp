// Registers the market-setting components under the names scene files use.
#include "game/minigames/market_setting/MarketSettingTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/minigames/market_setting/MarketSetting.h"
#include "game/minigames/market_setting/MarketSettingDrag.h"

namespace game {

void registerMarketSettingTypes() {
  auto& registry = engine::TypeRegistry::global();
  registry.add<MarketSetting>("MarketSetting");
  registry.add<MarketSettingDrag>("MarketSettingDrag");
}

}  // namespace game
