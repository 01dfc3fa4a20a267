/*
 * Maps layer names to drawing indexes, where the index is the position in one list that starts
 * with the built-in names. Names are only ever appended, so the index of a known layer never
 * changes. Bad entries and unknown names are logged and do not stop anything.
 */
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

void SortingLayers::add(const nlohmann::json& list, std::string_view where) {
  const std::string w(where);
  if (!list.is_array()) {
    log(w + ": \"" + kListKey + "\" must be a list of names");
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& entry = list[i];
    if (!entry.is_string() || entry.get<std::string>().empty()) {
      log(w + ": \"" + kListKey + "\" entry " + std::to_string(i) + " is not a layer name");
      // Skips just this entry; the valid names after it are still added.
      continue;
    }
    // A built-in layer listed again keeps its built-in place.
    if (!contains(entry.get<std::string>())) names_.push_back(entry.get<std::string>());
  }
}

int SortingLayers::index(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int>(i);
  // Remembers the name so that a lookup repeated for many renderers logs it once.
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
