#pragma once
namespace game {

/// Registers the types of the drag-handle skeleton under the names scene files and scripts use
/// (game/GameTypes.cpp calls it once per process).
void registerDragHandleTypes();

}  // namespace game
