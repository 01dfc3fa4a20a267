#pragma once
// Named drawing layers: "Default", "Character_Layer" and "Drag_Layer" first, in that order, then the
// extra layers content/build.json lists under "sortingLayers". A later layer draws on top.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
 public:
  SortingLayers();

  /// Adds the "sortingLayers" list of a build file. A missing file is fine (the built-in layers stay);
  /// a broken one writes one log line and changes nothing.
  void loadBuildFile(const std::filesystem::path& buildJson);

  /// The drawing index of a layer; an unknown name draws with "Default" (and is logged once).
  [[nodiscard]] int index(std::string_view name) const;
  [[nodiscard]] bool contains(std::string_view name) const;
  [[nodiscard]] const std::vector<std::string>& names() const { return names_; }

 private:
  std::vector<std::string> names_;
  mutable std::vector<std::string> reportedUnknown_;
};

}  // namespace engine
