#pragma once
// A template object: an object tree kept as content, instantiated by World::instantiate.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct Prefab {
  static constexpr const char* kKind = "template";
  std::string name;
  std::string sourceFile;                         // for error messages
  nlohmann::json tree;                            // one object in the scene-file format
  std::shared_ptr<const std::string> sourceText;  // the file's text, for line and column in messages
  std::string sourcePointer;                      // JSON pointer of `tree` in that text
};

using PrefabRef = std::shared_ptr<const Prefab>;

}  // namespace engine
