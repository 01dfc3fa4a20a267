#include "game/shell/BackButtonScript.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"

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
