#pragma once
// State that must outlive a scene or be shared by unrelated components: the input lock, the chain
// progress and a few mini-game counters. A part of the session (one per engine), kept in memory, except
// the chain progress: its highest value is also kept in the settings store, so a chain finished once stays
// open after a restart.
#include <string>

#include "engine/core/Context.h"
#include "engine/core/TypeRegistry.h"
#include "game/state/SettingsKeys.h"

namespace engine {
class SettingsStore;
}

namespace game {

class GameManager {
 public:
  /// The session's game manager.
  static GameManager* Instance(engine::Context& c) { return &c.session<GameManager>(); }

  bool CameraMovement = false;
  bool Tapped = false;
  bool ForUI = false;  // input lock: while true, pointer handlers ignore the pointer
  bool HandlingInstrumentSounds = false;
  bool ForMiniGame = false;
  bool ForLift = false;
  /// The pointer belongs to a popup or a mini-game: the room's own handlers leave it alone.
  bool InputLocked() const { return ForUI || ForMiniGame; }
  int SelectedLevel = 1;  // chain progress shown by the selection screen
  int addcount = 0;
  int AnimalsCount = 1;  // burger-shop customer being served, 1 to 5
  bool OneTimeFunction = false;
  bool TrayController = true;
  bool DustbinController = false;
  int counter = 0;

  /// Settings-store key of the highest chain progress reached (the largest SelectedLevel, 2 to 5).
  static constexpr const char* kUnlockedLevelKey = keys::kUnlockedLevel;
  static constexpr int kMaxLevel = 5;  // every chain finished
  /// Stores SelectedLevel when it is above what the store holds (the selection screen and the finale call
  /// it when they start: every chain end passes through one of them).
  void rememberProgress(engine::SettingsStore& settings) const;
  /// The stored progress, 0 when there is none; a value outside 0..5 is reported and read as 0.
  [[nodiscard]] static int rememberedProgress(const engine::SettingsStore& settings);

  static void describe(engine::TypeBuilder<GameManager>& t);
};

}  // namespace game
