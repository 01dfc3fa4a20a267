#pragma once
// Builds scene objects from scene files and templates (the format is documented in content/README.md).
//
// Two passes, as a level loader should: first every object and component is created (with the
// lifecycle suspended), then every field is set, so references by path may point anywhere in the file.
// Any error (bad JSON, unknown component type, unknown field, wrong value type, unresolved reference)
// removes what was built and reports "file: object path: field: problem"; nothing of it ever woke.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

namespace engine {

class Context;
class SceneObject;

struct SceneFile {
  std::string name;
  std::string file;                         // for messages
  std::shared_ptr<const std::string> text;  // as read, for line and column in messages
  nlohmann::json json;
  std::map<std::string, PrefabRef> templates;  // the file's own templates
};

class SceneLoader {
 public:
  /// Limits that keep a broken or hostile file from exhausting the stack or the memory.
  static constexpr int kMaxNesting = 256;      // levels of JSON
  static constexpr int kMaxObjectDepth = 100;  // levels of objects, templates' included
  static constexpr std::uintmax_t kMaxFileBytes = 8 * 1024 * 1024;

  explicit SceneLoader(Context& engine) : engine_(engine) {}

  /// Whether `path` is a content file that may be read: a regular file (a pipe would hold the reader for
  /// good) of at most `limit` bytes. False with `error` ("FILE: not a regular file") otherwise.
  static bool checkFile(const std::filesystem::path& path, std::uintmax_t limit, std::string& error);
  /// Reads and checks the top level of a scene file. nullopt with `error` set when it cannot be used.
  std::optional<SceneFile> read(const std::filesystem::path& path, const std::string& sceneName,
                                std::string& error) const;
  /// The same from text in memory (tests, tools); `fileLabel` names it in messages.
  std::optional<SceneFile> parse(std::string_view text, const std::string& sceneName,
                                 const std::string& fileLabel, std::string& error) const;
  /// Builds the objects of a scene file with the lifecycle suspended; the caller resumes it.
  /// Returns false (and builds nothing) with `error` set.
  bool build(const SceneFile& scene, std::vector<SceneObject*>& roots, std::string& error);
  /// Builds one template instance (lifecycle runs at once). nullptr with a log line on error.
  /// position and euler are world values; nullptr keeps the template's own.
  SceneObject* instantiate(const Prefab& prefab, SceneObject* parent, const Vec3* position = nullptr,
                           const Vec3* euler = nullptr);

  /// A template from the current scene file or content/templates/NAME.json; nullptr when there is none.
  /// Throws std::runtime_error (with file, line and column) for a broken template file or a name that
  /// is no content name.
  PrefabRef findTemplate(const std::string& name);
  /// Reads content/templates/ afresh from the next use on (a file changed while the game runs).
  void forgetSharedTemplates() { shared_.clear(); }
  /// The names of content/templates/**.json.
  [[nodiscard]] std::vector<std::string> sharedTemplateNames() const;
  void setCurrentTemplates(std::map<std::string, PrefabRef> templates) { current_ = std::move(templates); }

 private:
  Context& engine_;
  std::map<std::string, PrefabRef> current_;
  std::map<std::string, PrefabRef> shared_;
};

}  // namespace engine
