#pragma once
// Runs an engine in a real window (or renders it offscreen for a screenshot) with SDL2.
#include <filesystem>
#include <functional>

namespace engine {
class Engine;
}

namespace engine::sdl {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizerBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizerBuild = true;
#else
inline constexpr bool kSanitizerBuild = false;
#endif
#else
inline constexpr bool kSanitizerBuild = false;
#endif

struct WindowOptions {
  int width = 1280, height = 720;  // window size in screen points
  bool fullscreen = false;
  /// Draw with SDL's software renderer instead of OpenGL: far too slow to play, but free of the GL
  /// driver's own leaks, which LeakSanitizer would report (so sanitizer builds default to it).
  bool softwareRenderer = kSanitizerBuild;
  /// Ends the loop after this many frames were run (0: only when the game or the window quits); the first
  /// is always shown. 1 serves to measure the cold start (`--exit-after-first-frame`).
  int exitAfterFrames = 0;
  /// The sound device opens on a thread of its own while the window and the first scene come up; until it
  /// is open the headless one plays, and it takes over at the start of a frame once it is open and the
  /// first frame was shown (sources keep playing). false: the headless sound device stays.
  bool sound = true;
  /// Called after each frame, drawn or left out (benchmarks read the process's memory here).
  std::function<void()> afterFrame;
  /// A frame that would show the same picture as the last one shown is left out (the loop still runs the
  /// game every frame); true draws every frame anyway (to measure what the drawing of a still screen costs).
  bool drawStillFrames = false;
  /// Called with the exit code once the loop has ended, before anything is torn down. A process that has
  /// written what it keeps may end here (std::_Exit): closing the sound device waits for its thread's
  /// next buffer, and the GL context and the world take as long again to tear down, all of it memory and
  /// devices the system takes back at once anyway.
  std::function<void(int)> quitAtOnce;
};

/// Opens the window, connects input, sound and device services to `engine`, and runs the frame loop
/// until the engine or the window asks to quit. `firstScene` runs once after the window, the renderer and
/// the device service are set up (the sound device may still be opening) and before the first frame (it
/// loads the first scene). Returns the process exit code. The engine's headless sound and device services
/// are back in place when it returns.
int runWindow(Engine& engine, const WindowOptions& options, const std::function<bool()>& firstScene);

/// The same window without a frame loop of its own: `advance` steps the engine itself (a playthrough
/// script, a benchmark) and calls `show()` after each frame to draw it, take window events and move the
/// sound over to the mixer once it is open; `show()` is false once the window was closed. The pointer
/// comes from whatever `advance` pushes into the engine's input (and the window's own events). Returns 0
/// when `advance` returned true.
int runWindowDriven(Engine& engine, const WindowOptions& options,
                    const std::function<bool(const std::function<bool()>& show)>& advance);

struct ScreenshotOptions {
  std::filesystem::path out;        // PNG
  int width = 1920, height = 1080;  // pixels
};

/// Headless: SDL's offscreen video driver and the software renderer. `advance` runs the engine's frames
/// (a script, or a number of seconds) and returns false on failure; then exactly what the window would
/// show is written to `out` (also after a failure, to show where it stopped; the exit code is then 1).
/// Returns the process exit code.
int takeScreenshot(Engine& engine, const ScreenshotOptions& options, const std::function<bool()>& advance);

}  // namespace engine::sdl
