#include "support/GameState.h"

#include "game/GameTypes.h"

namespace testsupport {

void newGame() {
  game::registerGameTypes();
}

}  // namespace testsupport
