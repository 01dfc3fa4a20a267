#pragma once
// The build list and scene loading. Loads asked for during a frame (loadNow and loadFile included) or
// while a scene change runs its callbacks happen at the end of the frame; a background load replaces the
// scene a frame later. A scene that cannot be loaded (unknown, or with a content error)
// writes one log line and the current scene goes on.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/SceneLoader.h"

namespace engine {

class Engine;

struct BuildEntry {
  int number = 0;
  std::string name;
  std::string file;  // relative to content/scenes/
};

/// A background load: progress reaches 1 when the new scene has replaced the old one.
struct SceneLoadOperation {
  std::string sceneName;
  float progress = 0;
  bool isDone = false;
  bool failed = false;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);

  /// Reads content/build.json: {"scenes": ["Name", ...]} or [{"name":..., "file":...}, ...], plus "layers"
  /// and "sortingLayers". False with a log line when it cannot be read.
  bool loadBuildList();
  /// Replaces the build list (tests).
  void setBuildList(std::vector<BuildEntry> list) { build_ = std::move(list); }
  [[nodiscard]] const std::vector<BuildEntry>& buildList() const { return build_; }
  [[nodiscard]] const BuildEntry* entry(const std::string& name) const;
  [[nodiscard]] const BuildEntry* entry(int number) const;

  /// At the end of this frame.
  void loadScene(const std::string& name);
  void loadScene(int number);
  std::shared_ptr<SceneLoadOperation> loadSceneAsync(const std::string& name);
  /// Now, from outside any frame (the first scene). False when it failed (with a log line). Asked for
  /// inside a frame it waits for the frame's end, as loadScene does (true when the scene is in the build).
  bool loadNow(const std::string& name);
  /// Loads a scene file that is not in the build list (tests, tools); waits like loadNow.
  bool loadFile(const std::filesystem::path& file, const std::string& name);

  [[nodiscard]] const std::string& currentName() const { return currentName_; }
  /// Build number of the current scene, -1 when it is not in the build list.
  [[nodiscard]] int currentNumber() const;
  [[nodiscard]] int loadCount() const { return loadCount_; }

  /// Called by the engine at the end of each frame.
  void applyPending();

  /// Listeners told right after a new scene replaced the old one (before its first frame).
  void onSceneLoaded(std::function<void(const std::string&)> fn) { loaded_.push_back(std::move(fn)); }

  SceneLoader& loader() { return loader_; }

 private:
  bool switchTo(const std::filesystem::path& file, const std::string& name);
  /// Objects are being walked (a frame, a flush, a scene change's callbacks): loads must wait.
  [[nodiscard]] bool mustWait() const;

  struct PendingLoad {
    std::string name;
    std::filesystem::path file;  // empty: the build list's file for `name`
  };

  Engine& engine_;
  SceneLoader loader_;
  std::vector<BuildEntry> build_;
  std::string currentName_;
  std::optional<PendingLoad> pending_;
  bool switching_ = false;
  std::shared_ptr<SceneLoadOperation> async_;
  int asyncFrames_ = 0;
  int loadCount_ = 0;
  std::vector<std::function<void(const std::string&)>> loaded_;
};

}  // namespace engine
