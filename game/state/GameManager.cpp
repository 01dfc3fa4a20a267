/*
 * Copies the chain progress between the session's memory and the settings store, and registers the
 * fields by name for the type registry. The stored number only ever rises through
 * rememberProgress, and both directions keep to the range 0 to 5.
 */
#include "game/state/GameManager.h"

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"

namespace game {

void GameManager::rememberProgress(engine::SettingsStore& settings) const {
  // A level above 5 is not written, since rememberedProgress would report it and read it back as
  // 0.
  if (SelectedLevel > kMaxLevel) return;
  // With 3 stored, level 2 writes nothing and level 4 replaces it. A damaged value reads as 0, so
  // level 1 already overwrites it.
  if (SelectedLevel > rememberedProgress(settings)) settings.setInt(kUnlockedLevelKey, SelectedLevel);
}

int GameManager::rememberedProgress(const engine::SettingsStore& settings) {
  int level = settings.getInt(kUnlockedLevelKey, 0);
  if (level >= 0 && level <= kMaxLevel) return level;
  engine::log(std::string("the settings hold ") + kUnlockedLevelKey + " " + std::to_string(level) +
              ", not a chain progress from 0 to 5: chain 1 alone is open");
  return 0;
}

void GameManager::describe(engine::TypeBuilder<GameManager>& t) {
  t.field("CameraMovement", &GameManager::CameraMovement)
      .field("Tapped", &GameManager::Tapped)
      .field("ForUI", &GameManager::ForUI)
      .field("HandlingInstrumentSounds", &GameManager::HandlingInstrumentSounds)
      .field("ForMiniGame", &GameManager::ForMiniGame)
      .field("ForLift", &GameManager::ForLift)
      .field("SelectedLevel", &GameManager::SelectedLevel)
      .field("addcount", &GameManager::addcount)
      .field("AnimalsCount", &GameManager::AnimalsCount)
      .field("OneTimeFunction", &GameManager::OneTimeFunction)
      .field("TrayController", &GameManager::TrayController)
      .field("DustbinController", &GameManager::DustbinController)
      .field("counter", &GameManager::counter);
}

}  // namespace game
