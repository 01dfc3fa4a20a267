// Registers the room gadgets' components under the names scene files use.
#include "game/gadgets/GadgetsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/gadgets/BlinkEffect.h"
#include "game/gadgets/CollisionForJuiceMachine.h"
#include "game/gadgets/CollisionForWater.h"
#include "game/gadgets/DacingLights.h"
#include "game/gadgets/FillingGlass.h"
#include "game/gadgets/FlipImage.h"
#include "game/gadgets/ForBaking.h"
#include "game/gadgets/ForBublleMachine.h"
#include "game/gadgets/ForFireArea.h"
#include "game/gadgets/ForPaperCollision.h"
#include "game/gadgets/ForSettingClothesInCenter.h"
#include "game/gadgets/HandlingBedIssue.h"
#include "game/gadgets/HandlingSoundsOfInstruments.h"
#include "game/gadgets/JucierMachine.h"
#include "game/gadgets/MudDigging.h"
#include "game/gadgets/SeedBag.h"
#include "game/gadgets/ShovalCollision.h"
#include "game/gadgets/WaterCan.h"
#include "game/gadgets/WaterCanFill.h"

namespace game {

void registerGadgetsTypes() {
  auto& r = engine::TypeRegistry::global();
  r.add<MudDigging>("MudDigging");
  r.add<ShovalCollision>("ShovalCollision");
  r.add<SeedBag>("SeedBag");
  r.add<WaterCan>("WaterCan");
  r.add<CollisionForWater>("CollisionForWater");
  r.add<WaterCanFill>("WaterCanFill");
  r.add<JucierMachine>("JucierMachine");
  r.add<CollisionForJuiceMachine>("CollisionForJuiceMachine");
  r.add<FillingGlass>("FillingGlass");
  r.add<ForBaking>("ForBaking");
  r.add<ForBublleMachine>("ForBublleMachine");
  r.add<ForFireArea>("ForFireArea");
  r.add<ForSettingClothesInCenter>("ForSettingClothesInCenter");
  r.add<HandlingSoundsOfInstruments>("HandlingSoundsOfInstruments");
  r.add<HandlingBedIssue>("HandlingBedIssue");
  r.add<ForPaperCollision>("ForPaperCollision");
  r.add<FlipImage>("FlipImage");
  r.add<BlinkEffect>("BlinkEffect");
  r.add<DacingLights>("DacingLights");
}

}  // namespace game
