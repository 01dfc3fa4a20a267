#include "game/shell/BackButtonScript.h"

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"

namespace game {

void BackButtonScript::update() {
  if (!engine().input().backKeyDown() || stop) return;
  stop = true;
  engine().scenes().loadSceneAsync(goToSceneName);
}

void BackButtonScript::describe(engine::TypeBuilder<BackButtonScript>& t) {
  t.field("goToSceneName", &BackButtonScript::goToSceneName).field("stop", &BackButtonScript::stop);
}

}  // namespace game
