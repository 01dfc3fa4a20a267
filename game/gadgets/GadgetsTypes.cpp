// Registers the room gadgets' components under the names scene files use.
#include "game/gadgets/GadgetsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/gadgets/BlinkEffect.h"
#include "game/gadgets/CelebrateWhenFull.h"
#include "game/gadgets/CollisionForJuiceMachine.h"
#include "game/gadgets/CollisionForWater.h"
#include "game/gadgets/DancingLights.h"
#include "game/gadgets/FillingGlass.h"
#include "game/gadgets/FlipImage.h"
#include "game/gadgets/ForBaking.h"
#include "game/gadgets/ForBubbleMachine.h"
#include "game/gadgets/ForFireArea.h"
#include "game/gadgets/ForPaperCollision.h"
#include "game/gadgets/ForSettingClothesInCenter.h"
#include "game/gadgets/ForToasting.h"
#include "game/gadgets/GardenBall.h"
#include "game/gadgets/GardenQuietArea.h"
#include "game/gadgets/GardenTapToy.h"
#include "game/gadgets/HandlingBedIssue.h"
#include "game/gadgets/HandlingSoundsOfInstruments.h"
#include "game/gadgets/JuicerMachine.h"
#include "game/gadgets/MudDigging.h"
#include "game/gadgets/PhoneDial.h"
#include "game/gadgets/SeedBag.h"
#include "game/gadgets/ShovelCollision.h"
#include "game/gadgets/ToyBalloon.h"
#include "game/gadgets/WaterCan.h"
#include "game/gadgets/WaterCanFill.h"

namespace game {

// Pairs each class with the string that stands for it in scene files. The two are separate
// arguments and nothing ties them together: a class can be renamed as long as its string stays,
// but a changed string cuts off scenes that still use the old one. A new gadget needs both its
// include above and a line here.
void registerGadgetsTypes() {
  // The reference matters: the entries must land in the one global registry, and a plain `auto`
  // would ask for a local copy that is gone when the function returns.
  auto& r = engine::TypeRegistry::global();
  r.add<MudDigging>("MudDigging");
  r.add<ShovelCollision>("ShovelCollision");
  r.add<SeedBag>("SeedBag");
  r.add<WaterCan>("WaterCan");
  r.add<CollisionForWater>("CollisionForWater");
  r.add<WaterCanFill>("WaterCanFill");
  r.add<JuicerMachine>("JuicerMachine");
  r.add<CollisionForJuiceMachine>("CollisionForJuiceMachine");
  r.add<FillingGlass>("FillingGlass");
  r.add<ForBaking>("ForBaking");
  r.add<ForToasting>("ForToasting");
  r.add<ForBubbleMachine>("ForBubbleMachine");
  r.add<ForFireArea>("ForFireArea");
  r.add<ForSettingClothesInCenter>("ForSettingClothesInCenter");
  r.add<HandlingSoundsOfInstruments>("HandlingSoundsOfInstruments");
  r.add<HandlingBedIssue>("HandlingBedIssue");
  r.add<ForPaperCollision>("ForPaperCollision");
  r.add<FlipImage>("FlipImage");
  r.add<BlinkEffect>("BlinkEffect");
  r.add<DancingLights>("DancingLights");
  r.add<PhoneDial>("PhoneDial");
  r.add<CelebrateWhenFull>("CelebrateWhenFull");
  r.add<ToyBalloon>("ToyBalloon");
  // GardenTool, the base for the garden's hand tools, has no entry: its toolItem and actOn are
  // pure virtual, so no object of that class can be created.
  r.add<GardenTapToy>("GardenTapToy");
  r.add<GardenBall>("GardenBall");
  r.add<GardenQuietArea>("GardenQuietArea");
}

}  // namespace game
