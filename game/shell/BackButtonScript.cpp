#include "game/shell/BackButtonScript.h"

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/state/BackKey.h"
#include "game/state/GameManager.h"
#include "game/state/RoomMemory.h"

namespace game {

// An open panel (the settings, holding ForUI) is the back key's to close first; the press that closed one
// does not also leave the scene.
void BackButtonScript::update() {
  if (stop || GameManager::Instance(context())->ForUI || !BackKey::takeDown(engine())) return;
  RoomMemory::remember(engine());  // a room left by the back key is found again as it was
  stop = true;
  engine().scenes().loadSceneAsync(goToSceneName);
}

void BackButtonScript::describe(engine::TypeBuilder<BackButtonScript>& t) {
  t.field("goToSceneName", &BackButtonScript::goToSceneName).field("stop", &BackButtonScript::stop);
}

}  // namespace game
