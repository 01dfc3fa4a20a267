/*
 * Moves one part of a pair between its carrier and a hand. start() records the home place and
 * switches the part's collider off; SetInHands() switches it on. BackToInitial() sends this part
 * home, makes the carrier usable again and has the partner follow through CallFromBrother().
 */
#include "game/framework/HandlingTwoItems.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Easing.h"
#include "engine/time/Tween.h"
#include "game/framework/Interactable.h"

namespace game {

void HandlingTwoItems::start() {
  myCollider = &object().requireComponent<engine::BoxCollider>();
  initialParent = object().parent();
  // Kept in the parent's space, so the way home stays right even if the carrier has been moved
  // since.
  initialPos = transform().localPosition();
  myCollider->setEnabled(false);
  isHanded = false;
}

void HandlingTwoItems::SetInHands() {
  myCollider.checked("HandlingTwoItems.myCollider").setEnabled(true);
  isHanded = true;
}

void HandlingTwoItems::goHome() {
  myCollider.checked("HandlingTwoItems.myCollider").setEnabled(false);
  isHanded = false;
  // Keeps the world position, so the part glides home from where it is now instead of jumping
  // first.
  object().setParent(initialParent.get(), true);
  engine::tween::moveLocal(object(), initialPos, kBackSeconds).ease(engine::Ease::Linear);
}

void HandlingTwoItems::BackToInitial() {
  goHome();
  engine::SceneObject& carrier = initialParent.checked("HandlingTwoItems.initialParent");
  // The carrier must have both an Interactable and a BoxCollider.
  auto& item = carrier.requireComponent<Interactable>();
  item.setEnabled(true);
  item.isAllowToDrag = true;
  carrier.requireComponent<engine::BoxCollider>().setEnabled(true);
  MySecondBrother.checked("HandlingTwoItems.MySecondBrother").CallFromBrother();
}

// Goes home and nothing more: calling BackToInitial() here would send the two parts calling each
// other without end.
void HandlingTwoItems::CallFromBrother() {
  goHome();
}

int HandlingTwoItems::GetHighestSortingOrder() const {
  return object().requireComponent<engine::SpriteRenderer>().sortingOrder;
}

void HandlingTwoItems::describe(engine::TypeBuilder<HandlingTwoItems>& t) {
  t.field("isHanded", &HandlingTwoItems::isHanded)
      .field("MySecondBrother", &HandlingTwoItems::MySecondBrother);
  t.op("SetInHands", &HandlingTwoItems::SetInHands)
      .op("BackToInitial", &HandlingTwoItems::BackToInitial)
      .op("CallFromBrother", &HandlingTwoItems::CallFromBrother);
}

}  // namespace game
