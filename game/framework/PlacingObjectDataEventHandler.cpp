#include "game/framework/PlacingObjectDataEventHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/render/AnimationPlayer.h"

namespace game {

void PlacingObjectDataEventHandler::update() {
  engine::SceneObject& point = object().child(0);
  if (point.childCount() == 0) {
    if (!check) {
      check = true;
      character->requireComponent<engine::AnimationPlayer>().play(kIdle);
    }
    return;
  }
  const std::string& held = point.child(0).name();
  const char* state = held == kGuitar ? kPlayGuitar : held == kDrum ? kPlayDrum : nullptr;
  if (!state) return;
  auto& animator = character->requireComponent<engine::AnimationPlayer>();
  // Asking for the state that already plays continues it, so the clip is not restarted every frame.
  animator.play(state);
  check = false;
}

void PlacingObjectDataEventHandler::describe(engine::TypeBuilder<PlacingObjectDataEventHandler>& t) {
  t.field("character", &PlacingObjectDataEventHandler::character);
}

}  // namespace game
