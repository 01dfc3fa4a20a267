/*
 * Turns the button on its own object into a hop by build number: start subscribes LoadScene, and a
 * click plays a sound and passes the number to Loading::LoadingScene.
 */
#include "game/shell/LoadNextScene.h"

#include "engine/core/SceneObject.h"
#include "game/shell/Loading.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"

namespace game {

void LoadNextScene::start() {
  myButton = &object().requireComponent<engine::Button>();
  myButton->addListener([ref = engine::Ref<LoadNextScene>(this)] { ref->LoadScene(); });
}

void LoadNextScene::LoadScene() {
  // Stored before the hop because SelectionScene derives its open chains from SelectedLevel when
  // it starts: 3 opens chains 2 and 3 beside chain 1.
  if (IsSetting) GameManager::Instance(context())->SelectedLevel = SceneToLoad;
  SoundManager::instance(context())->PlayEffect(SoundManager::instance(context())->SelectClick);
  Loading::LoadingScene(SceneToLoad);
}

void LoadNextScene::describe(engine::TypeBuilder<LoadNextScene>& t) {
  t.field("SceneToLoad", &LoadNextScene::SceneToLoad)
      .field("myButton", &LoadNextScene::myButton)
      .field("IsSetting", &LoadNextScene::IsSetting);
  t.op("LoadScene", &LoadNextScene::LoadScene);
}

}  // namespace game
