// Compiled as if it were a file of engine/audio: render is beside audio, not below it (both sit on core),
// so this must not compile, though render is declared before audio.
#include "engine/audio/AudioClip.h"
#include "engine/render/Camera.h"
