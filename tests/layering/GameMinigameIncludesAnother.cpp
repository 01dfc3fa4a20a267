// Compiled as if it were a file of game/minigames/burger_shop: mini-games stand side by side and never
// see each other, so this must not compile.
#include "game/minigames/burger_cutting/BurgerCutting.h"
#include "game/minigames/drag_handle/MiniGameDrag.h"
