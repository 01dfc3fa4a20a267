#pragma once
// Named drawing layers: "Default", "Character_Layer" and "Drag_Layer" first, in that order, then the
// extra layers content/build.json lists under "sortingLayers". A later layer draws on top.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
 public:
  SortingLayers();

  /// Adds the "sortingLayers" list of the build file (the scene manager reads the file, once). A list that
  /// is not a list writes one log line and changes nothing; entries that are not names are skipped.
  void add(const nlohmann::json& list, std::string_view where);

  /// The drawing index of a layer; an unknown name draws with "Default" (and is logged once).
  [[nodiscard]] int index(std::string_view name) const;
  [[nodiscard]] bool contains(std::string_view name) const;
  [[nodiscard]] const std::vector<std::string>& names() const { return names_; }

 private:
  std::vector<std::string> names_;
  mutable std::vector<std::string> reportedUnknown_;
};

}  // namespace engine
