#pragma once
// Process-wide state that must outlive a scene or be shared by unrelated components: the input lock,
// the chain progress and a few mini-game counters. Kept in memory only: a restart begins afresh.
#include "engine/core/TypeRegistry.h"

namespace game {

class GameManager {
 public:
  /// The single object, created on first use.
  static GameManager* Instance();

  bool CamerMovement = false;
  bool Tapped = false;
  bool ForUI = false;  // input lock: while true, pointer handlers ignore the pointer
  bool HandlingInstrumentSounds = false;
  bool ForMiniGame = false;
  bool ForLift = false;
  int SelectedLevel = 1;  // chain progress shown by the selection screen
  int addcount = 0;
  int AnimalsCount = 1;  // burger-shop customer being served, 1 to 5
  bool OneTimeFunction = false;
  bool TrayControler = true;
  bool DustbinControler = false;
  int counter = 0;

  static void describe(engine::TypeBuilder<GameManager>& t);

 private:
  static GameManager* instance;
};

}  // namespace game
