#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr const char* kBuiltIn[] = {"Default", "Character_Layer", "Drag_Layer"};
constexpr const char* kListKey = "sortingLayers";
}  // namespace

SortingLayers::SortingLayers() : names_(std::begin(kBuiltIn), std::end(kBuiltIn)) {}

void SortingLayers::loadBuildFile(const std::filesystem::path& buildJson) {
  std::ifstream in(buildJson);
  if (!in) return;
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    log(buildJson.string() + ": not a JSON object; sorting layers keep the built-in list");
    return;
  }
  auto it = j.find(kListKey);
  if (it == j.end()) return;
  if (!it->is_array()) {
    log(buildJson.string() + ": \"sortingLayers\" must be a list of names");
    return;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    const auto& entry = (*it)[i];
    if (!entry.is_string() || entry.get<std::string>().empty()) {
      log(buildJson.string() + ": \"sortingLayers\" entry " + std::to_string(i) + " is not a layer name");
      continue;
    }
    // A built-in layer listed again keeps its built-in place.
    if (!contains(entry.get<std::string>())) names_.push_back(entry.get<std::string>());
  }
}

int SortingLayers::index(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int>(i);
  if (std::find(reportedUnknown_.begin(), reportedUnknown_.end(), name) == reportedUnknown_.end()) {
    reportedUnknown_.emplace_back(name);
    log("unknown sorting layer \"" + std::string(name) + "\" draws as \"Default\"");
  }
  return 0;
}

bool SortingLayers::contains(std::string_view name) const {
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

}  // namespace engine
