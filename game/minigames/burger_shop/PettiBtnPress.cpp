#include "game/minigames/burger_shop/PettiBtnPress.h"

#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "game/minigames/burger_shop/ShopScene.h"

namespace game {

void PettiBtnPress::start() {
  shopscene = engine().world().findComponent<ShopScene>();
}

// The engine hands pointer events to every component of the object, enabled or not; a burnt patty's tap
// is switched off by disabling this component, so a disabled one must not answer.
void PettiBtnPress::onPointerDown() {
  if (!isActiveAndEnabled()) return;
  if (!shopscene) shopscene = engine().world().findComponent<ShopScene>();
  shopscene->BeafPattyCliCk();
  engine().world().destroy(this);
}

void PettiBtnPress::describe(engine::TypeBuilder<PettiBtnPress>& t) {
  t.field("shopscene", &PettiBtnPress::shopscene);
}

}  // namespace game
