/*
 * Destroys the object behind each collider that enters, whatever its tag, after telling the
 * controller found in start to stop its tag check.
 */
#include "game/minigames/burger_cutting/BurnBurgerDestroyer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"
#include "game/minigames/burger_cutting/BurgerCutting.h"

namespace game {

void BurnBurgerDestroyer::start() {
  burgercutting = engine().world().findComponent<BurgerCutting>();
}

void BurnBurgerDestroyer::onTriggerEnter(engine::Collider& other) {
  // Pauses the tagging in BurgerCutting::update until the next SpawnBurgers.
  burgercutting->TagCheckPending = false;
  engine().world().destroy(&other.object());
}

void BurnBurgerDestroyer::describe(engine::TypeBuilder<BurnBurgerDestroyer>& t) {
  t.field("burgercutting", &BurnBurgerDestroyer::burgercutting);
}

}  // namespace game
