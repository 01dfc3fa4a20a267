/*
 * Hands out one object for the whole process, made by the first Instance() call and returned by
 * each later one. Its state therefore carries over from scene to scene, and a value set in one
 * scene stays until some code changes it.
 */
#include "game/shell/GameManager.h"

namespace game {

GameManager* GameManager::instance = nullptr;

GameManager* GameManager::Instance() {
  if (!instance) instance = new GameManager();  // lives for the whole run, by design
  return instance;
}

void GameManager::describe(engine::TypeBuilder<GameManager>& t) {
  // The strings are the names the type registry gets for these fields; renaming a member leaves
  // its registered name as it is.
  t.field("CamerMovement", &GameManager::CamerMovement)
      .field("Tapped", &GameManager::Tapped)
      .field("ForUI", &GameManager::ForUI)
      .field("HandlingInstrumentSounds", &GameManager::HandlingInstrumentSounds)
      .field("ForMiniGame", &GameManager::ForMiniGame)
      .field("ForLift", &GameManager::ForLift)
      .field("SelectedLevel", &GameManager::SelectedLevel)
      .field("addcount", &GameManager::addcount)
      .field("AnimalsCount", &GameManager::AnimalsCount)
      .field("OneTimeFunction", &GameManager::OneTimeFunction)
      .field("TrayControler", &GameManager::TrayControler)
      .field("DustbinControler", &GameManager::DustbinControler)
      .field("counter", &GameManager::counter);
}

}  // namespace game
