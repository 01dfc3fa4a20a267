// Registers the pretend-play framework's components under the names scene files use.
#include "game/framework/FrameworkTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/framework/ActionHandler.h"
#include "game/framework/AttacherObjects.h"
#include "game/framework/CameraController.h"
#include "game/framework/CellDoorHandler.h"
#include "game/framework/CharacterBarController.h"
#include "game/framework/CharacterCup.h"
#include "game/framework/CharacterFood.h"
#include "game/framework/CharacterLife.h"
#include "game/framework/CharacterManager.h"
#include "game/framework/ClothAttacherObjects.h"
#include "game/framework/CurtainHandler.h"
#include "game/framework/DepthSorter.h"
#include "game/framework/DoorScripts.h"
#include "game/framework/ForHandItemTapped.h"
#include "game/framework/ForHandlingLockerOnReset.h"
#include "game/framework/HandlingTwoItems.h"
#include "game/framework/HingeMachinesObjects.h"
#include "game/framework/Interactable.h"
#include "game/framework/InteractableEventHandler.h"
#include "game/framework/ItemMover.h"
#include "game/framework/LineDraw.h"
#include "game/framework/LockerObject.h"
#include "game/framework/MainScript.h"
#include "game/framework/ObjectGenerator.h"
#include "game/framework/PairHandOut.h"
#include "game/framework/PlacingObjectData.h"
#include "game/framework/PlacingObjectDataEventHandler.h"
#include "game/framework/StateChangerObject.h"
#include "game/framework/SwitcherObject.h"
#include "game/framework/ThreadHandler.h"
#include "game/framework/ThreadRenderer.h"
#include "game/framework/TouchController.h"

namespace game {

// Fills the one global registry, so it has to run before a scene that names one of these
// components is loaded.
void registerFrameworkTypes() {
  auto& r = engine::TypeRegistry::global();
  // The string is the key that scene data holds, and the template argument is the class behind it.
  // Renaming a class in C++ leaves scenes working as long as its string here stays the same;
  // changing a string cuts off the scenes that still use the old one.
  r.add<MainScript>("MainScript");
  r.add<TouchController>("TouchController");
  r.add<ActionHandler>("ActionHandler");
  r.add<ItemMover>("ItemMover");
  // CharacterManager and ClothAttacherObjects are Interactables too, as the casts in
  // Interactable.cpp show, but each has its own entry because a scene names the concrete class.
  r.add<Interactable>("Interactable");
  // Item sorting reads the surfaces listed on these components to draw what stands on a table just
  // in front of it.
  r.add<FurnitureDepth>("FurnitureDepth");
  r.add<PlacingObjectData>("PlacingObjectData");
  r.add<PlacingObjectDataEventHandler>("PlacingObjectDataEventHandler");
  r.add<CharacterManager>("CharacterManager");
  r.add<CharacterBarController>("CharacterBarController");
  r.add<CameraController>("CameraController");
  r.add<DoorScripts>("DoorScripts");
  r.add<HingeMachinesObjects>("HingeMachinesObjects");
  // Its describe() also publishes operations by name, such as SetInHands and BackToInitial, so
  // those strings need the same care as the type's.
  r.add<HandlingTwoItems>("HandlingTwoItems");
  r.add<PairHandOut>("PairHandOut");
  r.add<ForHandItemTapped>("ForHandItemTapped");
  r.add<AttacherObjects>("AttacherObjects");
  r.add<ThreadRenderer>("ThreadRenderer");
  r.add<ThreadHandler>("ThreadHandler");
  r.add<LineDraw>("LineDraw");
  r.add<SwitcherObject>("SwitcherObject");
  r.add<StateChangerObject>("StateChangerObject");
  r.add<ObjectGenerator>("ObjectGenerator");
  r.add<InteractableEventHandler>("InteractableEventHandler");
  r.add<ClothAttacherObjects>("ClothAttacherObjects");
  r.add<LockerObject>("LockerObject");
  r.add<CurtainHandler>("CurtainHandler");
  r.add<CellDoorHandler>("CellDoorHandler");
  // Holds a reference to a LockerObject, so a scene using this one needs that entry as well.
  r.add<ForHandlingLockerOnReset>("ForHandlingLockerOnReset");
  r.add<CharacterLife>("CharacterLife");
  r.add<CharacterFood>("CharacterFood");
  r.add<CharacterCup>("CharacterCup");
}

}  // namespace game
