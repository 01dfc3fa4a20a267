#pragma once
// The content author's tools: a check of every scene and template of the build, a JSON Schema of every
// component's fields, and a watcher that reloads the scene in the window when its files change.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

/// Loads every scene of the build (and runs its first frames), places every shared template, and checks
/// that every scene the game names in code is in the build, except `missingOk` (scenes not drawn yet,
/// told as notes). Problems go to `out`, one line each. Returns the number of problems.
int checkContent(engine::Engine& engine, const std::set<std::string>& missingOk, std::FILE* out);

/// A JSON Schema of scene files, with every registered component type and its fields.
std::string contentSchema();

/// Watches the files of one scene: its scene file and the shared templates.
class SceneWatcher {
 public:
  SceneWatcher(engine::Engine& engine, std::string scene);
  /// Called between frames: reloads the scene when a file changed since the last look (at most every
  /// kInterval). A scene that does not load keeps the old one running; the message goes to `out`.
  void poll(std::FILE* out);

  static constexpr std::chrono::milliseconds kInterval{300};

 private:
  using Stamp = std::pair<std::filesystem::file_time_type, std::uintmax_t>;
  std::map<std::filesystem::path, Stamp> stamps() const;

  engine::Engine& engine_;
  std::string scene_;
  std::map<std::filesystem::path, Stamp> seen_;
  std::chrono::steady_clock::time_point next_;
};

}  // namespace app
