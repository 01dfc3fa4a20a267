// Compiled as if it were a file of the game: the executable's own code is no layer the game builds on,
// so this must not compile.
#include "app/CommandLine.h"
