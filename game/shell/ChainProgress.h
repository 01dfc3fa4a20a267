#pragma once
// The end of a chain of mini-games: the selection screen opens the next chain from then on.
namespace engine {
class SettingsStore;
}

namespace game {

/// The last step of a chain is done: GameManager.SelectedLevel becomes `level` and the settings keep it at
/// once, so quitting during the transition that follows loses nothing. Never lowers either: a player who
/// replays an earlier chain keeps every chain already open.
void completeChain(engine::SettingsStore& settings, int level);

}  // namespace game
