#pragma once
// Runs an engine in a real window (or renders it offscreen for a screenshot) with SDL2.
#include <filesystem>
#include <functional>

namespace engine {
class Engine;
}

namespace engine::sdl {

struct WindowOptions {
  int width = 1280, height = 720;  // window size in screen points
  bool fullscreen = false;
};

/// Opens the window, connects input, sound and device services to `engine`, and runs the frame loop
/// until the engine or the window asks to quit. `firstScene` runs once after the backends are set up
/// and before the first frame (it loads the first scene). Returns the process exit code.
int runWindow(Engine& engine, const WindowOptions& options, const std::function<bool()>& firstScene);

struct ScreenshotOptions {
  std::filesystem::path out;     // PNG
  int width = 1920, height = 1080;  // pixels
};

/// Headless: SDL's offscreen video driver and the software renderer. `advance` runs the engine's frames
/// (a script, or a number of seconds) and returns false on failure; then exactly what the window would
/// show is written to `out`. Returns the process exit code.
int takeScreenshot(Engine& engine, const ScreenshotOptions& options, const std::function<bool()>& advance);

}  // namespace engine::sdl
