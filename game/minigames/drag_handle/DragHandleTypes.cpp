// Registers the components shared by the mini-games under the names scene files use.
#include "game/minigames/drag_handle/DragHandleTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/minigames/drag_handle/GestureHand.h"
#include "game/minigames/drag_handle/ZoneGlow.h"

namespace game {

void registerDragHandleTypes() {
  engine::TypeRegistry::global().add<ZoneGlow>("ZoneGlow");
  engine::TypeRegistry::global().add<GestureHand>("GestureHand");
}

}  // namespace game
