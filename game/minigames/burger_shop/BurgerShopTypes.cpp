// Registers the burger-shop components under the names scene files use.
#include "game/minigames/burger_shop/BurgerShopTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/minigames/burger_shop/AnimalCollision.h"
#include "game/minigames/burger_shop/AnimalVoice.h"
#include "game/minigames/burger_shop/GrillBurnTimer.h"
#include "game/minigames/burger_shop/PattyBtnPress.h"
#include "game/minigames/burger_shop/ShopScene.h"
#include "game/minigames/burger_shop/ShopSceneCollision.h"
#include "game/minigames/burger_shop/ShopSceneDrag.h"

namespace game {

// Puts each component class into the one global registry under a fixed string. The string is what
// content refers to, so a class renamed in C++ must keep its string here or content using the old
// name stops resolving. Register before loading a shop scene, since a lookup finds only what was
// added.
void registerBurgerShopTypes() {
  auto& registry = engine::TypeRegistry::global();
  registry.add<ShopScene>("ShopScene");
  registry.add<ShopSceneDrag>("ShopSceneDrag");
  registry.add<ShopSceneCollision>("ShopSceneCollision");
  registry.add<AnimalCollision>("AnimalCollision");
  registry.add<PattyBtnPress>("PattyBtnPress");
  registry.add<GrillBurnTimer>("GrillBurnTimer");
  registry.add<AnimalVoice>("AnimalVoice");
}

}  // namespace game
