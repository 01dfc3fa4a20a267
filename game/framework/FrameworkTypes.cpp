// Registers the pretend-play framework's components under the names scene files use.
#include "engine/core/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/framework/ActionHandler.h"
#include "game/framework/CameraController.h"
#include "game/framework/CharacterBarController.h"
#include "game/framework/CharacterManager.h"
#include "game/framework/Interactable.h"
#include "game/framework/ItemMover.h"
#include "game/framework/MainScript.h"
#include "game/framework/PlacingObjectData.h"
#include "game/framework/PlacingObjectDataEventHandler.h"
#include "game/framework/TouchController.h"

namespace game {

void registerFrameworkTypes() {
  auto& r = engine::TypeRegistry::global();
  r.add<MainScript>("MainScript");
  r.add<TouchController>("TouchController");
  r.add<ActionHandler>("ActionHandler");
  r.add<ItemMover>("ItemMover");
  r.add<Interactable>("Interactable");
  r.add<PlacingObjectData>("PlacingObjectData");
  r.add<PlacingObjectDataEventHandler>("PlacingObjectDataEventHandler");
  r.add<CharacterManager>("CharacterManager");
  r.add<CharacterBarController>("CharacterBarController");
  r.add<CameraController>("CameraController");
}

}  // namespace game
