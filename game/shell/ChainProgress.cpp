/*
 * Works on the GameManager of the current context: finishing level 2 with SelectedLevel at 4 keeps
 * 4.
 */
#include "game/shell/ChainProgress.h"

#include <algorithm>

#include "engine/core/Context.h"
#include "game/state/GameManager.h"

namespace game {

void completeChain(engine::SettingsStore& settings, int level) {
  GameManager& game = *GameManager::Instance(engine::Context::current());
  game.SelectedLevel = std::max(game.SelectedLevel, level);
  game.rememberProgress(settings);
}

}  // namespace game
