#include "game/minigames/burger_shop/PattyBtnPress.h"

#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "game/minigames/burger_shop/ShopScene.h"

namespace game {

void PattyBtnPress::start() {
  shopscene = engine().world().findComponent<ShopScene>();
}

// The engine hands pointer events to every component of the object, enabled or not; a burnt patty's tap
// is switched off by disabling this component, so a disabled one must not answer.
void PattyBtnPress::onPointerDown() {
  if (!isActiveAndEnabled()) return;
  if (!shopscene) shopscene = engine().world().findComponent<ShopScene>();
  shopscene->BeefPattyClick();
  engine().world().destroy(this);
}

void PattyBtnPress::describe(engine::TypeBuilder<PattyBtnPress>& t) {
  t.field("shopscene", &PattyBtnPress::shopscene);
}

}  // namespace game
