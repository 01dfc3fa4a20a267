#pragma once
// Object layers: up to 32 named layers; masks select layers in physics queries.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr uint32_t kAll = 0xffffffffu;
  Layers() { names_[0] = "Default"; }
  /// The index of a layer, adding it when new; -1 when all 32 are taken.
  int define(std::string_view name) {
    for (int i = 0; i < 32; ++i)
      if (names_[i] == name) return i;
    for (int i = 1; i < 32; ++i)
      if (names_[i].empty()) {
        names_[i] = std::string(name);
        return i;
      }
    return -1;
  }
  /// -1 for an unknown name.
  [[nodiscard]] int index(std::string_view name) const {
    for (int i = 0; i < 32; ++i)
      if (!names_[i].empty() && names_[i] == name) return i;
    return -1;
  }
  [[nodiscard]] const std::string& name(int index) const { return names_[index & 31]; }
  [[nodiscard]] uint32_t mask(std::initializer_list<std::string_view> names) const {
    uint32_t m = 0;
    for (auto n : names)
      if (int i = index(n); i >= 0) m |= 1u << i;
    return m;
  }

 private:
  std::array<std::string, 32> names_;
};

}  // namespace engine
