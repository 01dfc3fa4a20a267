// The icon list comes from a server: the parser must answer with records or a reason, never crash or
// throw, and a body it refuses must add no records.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/services/IconAd.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view body(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto records = game::ParseIconList(body, error);
  if (!error.empty() && !records.empty()) __builtin_trap();
  // Every record came from one piece between two "}": it cannot be more than the braces in the body.
  std::size_t braces = 0;
  for (char c : body) braces += c == '}';
  if (records.size() > braces) __builtin_trap();
  return 0;
}
