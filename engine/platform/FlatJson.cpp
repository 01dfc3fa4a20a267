/*
 * Supplies the non-template half of the flat JSON reader: the type words for error messages and a
 * parse that reports failure by return value.
 */
#include "engine/platform/FlatJson.h"

namespace engine::flatjson {

std::string describeType(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::object:
      return "an object";
    case nlohmann::json::value_t::array:
      return "a list";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    // 3 is called an integer, 3.0 a number.
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "an integer";
    case nlohmann::json::value_t::number_float:
      return "a number";
    default:
      return "an unexpected value";
  }
}

bool parse(std::string_view text, nlohmann::json& out, std::string& error) {
  try {
    // A parse error throws before the assignment, so `out` keeps its old value on failure.
    out = nlohmann::json::parse(text.begin(), text.end());
    return true;
  } catch (const std::exception& e) {
    error = std::string("not JSON: ") + e.what();
    return false;
  }
}

}  // namespace engine::flatjson
