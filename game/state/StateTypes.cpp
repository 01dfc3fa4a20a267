#include "game/state/StateTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/state/GameManager.h"

namespace game {

void registerStateTypes() {
  // Scripts read the game manager of the running engine's session (GameManager.SelectedLevel).
  engine::TypeRegistry::global().addSession<GameManager>("GameManager");
}

}  // namespace game
