/*
 * Arms the fireplace when a slot has a child and lets the lighter use that arming up. HasWood and
 * CanBurn are set in turn by update and cleared together on lighting.
 */
#include "game/gadgets/ForFireArea.h"

#include "engine/physics/Collider.h"
#include "game/state/SoundManager.h"

namespace game {

void ForFireArea::start() {
  HasWood = false;
  CanBurn = false;
}

void ForFireArea::update() {
  // Tested before the slots are searched, so CanBurn follows one update behind: wood found in one
  // frame can burn from the next.
  if (HasWood && !CanBurn) CanBurn = true;
  if (HasWood) return;
  for (const engine::Ref<engine::SceneObject>& slot : checkForChild) {
    if (slot && slot->childCount() > 0) {
      HasWood = true;
      break;
    }
  }
}

void ForFireArea::onTriggerEnter(engine::Collider& other) {
  if (!other.object().compareTag(kLighterTag) || !CanBurn) return;
  Fire->play();
  if (FireSound && SoundManager::instance(context()))
    SoundManager::instance(context())->PlayEffect(FireSound);
  HasWood = false;
  CanBurn = false;
}

void ForFireArea::describe(engine::TypeBuilder<ForFireArea>& t) {
  t.field("checkForChild", &ForFireArea::checkForChild)
      .field("Fire", &ForFireArea::Fire)
      .field("FireSound", &ForFireArea::FireSound)
      .field("HasWood", &ForFireArea::HasWood)
      .field("CanBurn", &ForFireArea::CanBurn);
}

}  // namespace game
