#include "game/gadgets/CollisionForWater.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/framework/ItemMover.h"
#include "game/gadgets/MudDigging.h"
#include "game/gadgets/WaterCan.h"

namespace game {

void CollisionForWater::onTriggerEnter(engine::Collider& other) {
  if (!other.object().compareTag(MudDigging::kMudAreaTag) || !object().activeInHierarchy() || isTriggered)
    return;
  WC->WaterPlant();
  isTriggered = true;
}

void CollisionForWater::onTriggerStay(engine::Collider& other) {
  if (!other.object().compareTag(MudDigging::kMudAreaTag)) return;
  // Lifted again where it was let go: the pour starts again as if the spout had just come in.
  if (!isTriggered && WC && object().activeInHierarchy() &&
      ItemMover::selectedItem(context()).get() == &WC->object()) {
    WC->WaterPlant();
    isTriggered = true;
    return;
  }
  if (WC->IsEmpty && isTriggered) other.object().requireComponent<MudDigging>().FlowerGrowing();
}

// Only the patch leaving ends the pour: the spout also passes ground lines and the tap's spot, and one of
// those slipping away while it is over the patch must not stop the water there.
void CollisionForWater::onTriggerExit(engine::Collider& other) {
  if (!other.object().compareTag(MudDigging::kMudAreaTag)) return;
  WC->StopWatering();
  isTriggered = false;
}

void CollisionForWater::describe(engine::TypeBuilder<CollisionForWater>& t) {
  t.field("isTriggered", &CollisionForWater::isTriggered).field("WC", &CollisionForWater::WC);
}

}  // namespace game
