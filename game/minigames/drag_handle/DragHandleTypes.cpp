#include "game/minigames/drag_handle/DragHandleTypes.h"

namespace game {

void registerDragHandleTypes() {}

}  // namespace game
