// Compiled as if it were a file of game/services: the shell sits above the services, so this must not
// compile.
#include "game/services/StoreLink.h"
#include "game/shell/MainMenu.h"
