#include "game/shell/BgSoundController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace game {

void BgSoundController::awake() {
  if (instance(context()) && instance(context()).get() != this) {
    // Hidden first so that nothing on the copy starts playing in the frame before it is freed.
    object().setActive(false);
    object().world().destroy(&object());
    return;
  }
  instance(context()) = this;
  object().world().markPersistent(&object());
}

void BgSoundController::describe(engine::TypeBuilder<BgSoundController>&) {}

}  // namespace game
