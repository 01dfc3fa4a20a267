/*
 * Turns JSON values from content files into floats, vectors and colours, and builds the JSON
 * schemas that describe the vector and colour forms. Each read first checks the shape of the
 * value, then fetches its parts by array index or object key, and every number passes through the
 * same range check. Bad input ends in an error rather than a guessed value, while absent parts
 * take a default.
 */
#include "engine/core/FieldCodec.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine::detail {

float readFloat(const nlohmann::json& j) {
  if (!j.is_number()) wrongType(j, "a number");
  // A double beyond float's range does not convert (undefined behaviour), and no size, speed or position
  // of this game is anywhere near it.
  double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    throw FieldError("the number " + j.dump() + " is too large");
  return static_cast<float>(d);
}

// Both sizes share the array rule of 2 to 3 numbers; only the keys allowed in the object form
// differ.
nlohmann::json vectorSchema(int components) {
  nlohmann::json names = components == 2 ? nlohmann::json({"x", "y"}) : nlohmann::json({"x", "y", "z"});
  nlohmann::json props = nlohmann::json::object();
  for (auto& n : names) props[n.get<std::string>()] = {{"type", "number"}};
  return {{"oneOf",
           {{{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 2}, {"maxItems", 3}},
            {{"type", "object"}, {"properties", props}, {"additionalProperties", false}}}}};
}

nlohmann::json colorSchema() {
  return {{"oneOf",
           {{{"type", "array"},
             {"items", {{"type", "number"}, {"minimum", 0}, {"maximum", 1}}},
             {"minItems", 3},
             {"maxItems", 4}},
            {{"type", "string"}, {"pattern", "^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"}}}}};
}

}  // namespace engine::detail

namespace engine {
namespace {
// The fallback covers only an absent part: a key present with null still goes to readFloat and is
// refused there.
float component(const nlohmann::json& j, const char* key, size_t index, float fallback) {
  if (j.is_array()) return index < j.size() ? detail::readFloat(j[index]) : fallback;
  auto it = j.find(key);
  return it == j.end() ? fallback : detail::readFloat(*it);
}
// Must run before component(), whose find() matches nothing on a bare number or string and would
// yield all fallbacks.
void checkShape(const nlohmann::json& j, size_t minSize, size_t maxSize, const char* expected) {
  if (j.is_array() ? (j.size() < minSize || j.size() > maxSize) : !j.is_object())
    detail::wrongType(j, expected);
}
}  // namespace

// A third array entry is accepted and ignored.
Vec2 FieldCodec<Vec2>::read(const nlohmann::json& j, LoadContext&) {
  checkShape(j, 2, 3, "[x, y]");
  return {component(j, "x", 0, 0), component(j, "y", 1, 0)};
}

// [4, 5] gives z = 0, and {"y": 2} gives (0, 2, 0).
Vec3 FieldCodec<Vec3>::read(const nlohmann::json& j, LoadContext&) {
  checkShape(j, 2, 3, "[x, y, z]");
  return {component(j, "x", 0, 0), component(j, "y", 1, 0), component(j, "z", 2, 0)};
}

Color FieldCodec<Color>::read(const nlohmann::json& j, LoadContext&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      char* end = nullptr;
      unsigned long v = std::strtoul(s.c_str() + 1, &end, 16);
      if (end && *end == '\0') {
        // Six digits get an opaque alpha byte, so both lengths unpack alike: "#ff8000" becomes
        // 0xff8000ff, then (1, 0.502, 0, 1).
        if (s.size() == 7) v = (v << 8) | 0xff;
        return {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f,
                (v & 0xff) / 255.0f};
      }
    }
    throw FieldError("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"");
  }
  checkShape(j, 3, 4, "[r, g, b, a]");
  // Absent channels default to 1, so [1, 0, 0] is opaque red.
  return {component(j, "r", 0, 1), component(j, "g", 1, 1), component(j, "b", 2, 1), component(j, "a", 3, 1)};
}

}  // namespace engine
