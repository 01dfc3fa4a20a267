// Compiled as if it were a file of game/shell: the services, the game's state and the engine sit below
// it, so this compiles (it shows the two failing checks fail for the include, not for the command).
#include "engine/runtime/Engine.h"
#include "game/services/StoreLink.h"
#include "game/shell/MainMenu.h"
#include "game/state/GameManager.h"
