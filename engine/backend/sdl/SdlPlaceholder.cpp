// Stand-ins until the SDL backend lands in this folder.
#include "engine/backend/sdl/SdlRunner.h"
#include "engine/core/Log.h"

namespace engine::sdl {
int runWindow(Engine&, const WindowOptions&, const std::function<bool()>&) {
  log("this build has no window backend");
  return 1;
}
int takeScreenshot(Engine&, const ScreenshotOptions&, const std::function<bool()>&) {
  log("this build has no window backend");
  return 1;
}
}  // namespace engine::sdl
