#pragma once
// The error that ends one callback when content lacks what the game expects (a gone object, a missing
// list entry, a component that is not there). The engine catches it at every entry into game code.
#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
 public:
  explicit ContentError(const std::string& what) : std::runtime_error(what) {}
};

[[noreturn]] inline void missing(const std::string& what) {
  throw ContentError(what);
}

/// Checked list access: a missing entry ends the current callback.
template <class List>
auto& at(List& list, long long index, const char* what = "list") {
  if (index < 0 || static_cast<size_t>(index) >= list.size())
    missing(std::string(what) + " has no entry " + std::to_string(index));
  return list[static_cast<size_t>(index)];
}

}  // namespace engine
