#include "game/GameTypes.h"

namespace game {

void registerDragHandleTypes() {}

}  // namespace game
