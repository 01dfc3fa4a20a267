/*
 * While enabled, it listens to the touch-down and touch-ended events of the Interactable on its
 * own object. Touch-down runs StartEffect() and touch-ended runs EndEffect(), which turns back to
 * the angle that start() recorded. The particles and the loop sound are optional, so an item with
 * neither only tilts.
 */
#include "game/framework/InteractableEventHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/time/Tween.h"
#include "game/framework/Interactable.h"
#include "game/state/SoundManager.h"

namespace game {

void InteractableEventHandler::onEnable() {
  auto& item = object().requireComponent<Interactable>();
  downId_ = item.OnTouchDown.add(this, [this] { StartEffect(); });
  endedId_ = item.OnTouchEnded.add(this, [this] { EndEffect(); });
}

void InteractableEventHandler::onDisable() {
  // Unlike onEnable(), which requires the Interactable, this accepts that none is found and then
  // has nothing to unsubscribe.
  if (auto* item = getComponent<Interactable>()) {
    item->OnTouchDown.remove(downId_);
    item->OnTouchEnded.remove(endedId_);
  }
}

void InteractableEventHandler::start() {
  initialAngle = transform().rotationZ();
}

void InteractableEventHandler::StartEffect() {
  // The angle is a target, not an amount added: with initialAngle 10 and rotationAngle 45 the item
  // turns by 35 degrees.
  engine::tween::rotate(object(), {0, 0, rotationAngle}, kTiltSeconds);
  if (grainPS) grainPS->play();
  if (soundToPlay)
    if (SoundManager* s = SoundManager::instance(context()).get()) s->PlayLoop(soundToPlay);
}

void InteractableEventHandler::EndEffect() {
  engine::tween::rotate(object(), {0, 0, initialAngle}, kBackSeconds);
  if (grainPS) grainPS->stop();
  if (soundToPlay)
    if (SoundManager* s = SoundManager::instance(context()).get()) s->StopLoop();
}

void InteractableEventHandler::describe(engine::TypeBuilder<InteractableEventHandler>& t) {
  t.field("rotationAngle", &InteractableEventHandler::rotationAngle)
      .field("grainPS", &InteractableEventHandler::grainPS)
      .field("soundToPlay", &InteractableEventHandler::soundToPlay)
      .field("initialAngle", &InteractableEventHandler::initialAngle);
  t.op("StartEffect", &InteractableEventHandler::StartEffect)
      .op("EndEffect", &InteractableEventHandler::EndEffect);
}

}  // namespace game
