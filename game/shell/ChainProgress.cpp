#include "game/shell/ChainProgress.h"

#include <algorithm>

#include "game/shell/GameManager.h"

namespace game {

void completeChain(engine::SettingsStore& settings, int level) {
  GameManager& game = *GameManager::Instance();
  game.SelectedLevel = std::max(game.SelectedLevel, level);
  game.rememberProgress(settings);
}

}  // namespace game
