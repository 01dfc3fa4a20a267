/*
 * Reads and writes text alignment for scene files and registers the label's fields; drawing is
 * done elsewhere, from those fields.
 */
#include "engine/ui/Text.h"

#include <array>

namespace engine {
namespace {
// The position of a name is its enum value, for reading and writing alike, so reordering one side
// alone would change what saved numbers and names mean.
constexpr std::array<const char*, 3> kAlignNames = {"Left", "Center", "Right"};
}  // namespace

TextAlign FieldCodec<TextAlign>::read(const nlohmann::json& j, LoadContext&) {
  if (j.is_string()) {
    for (size_t i = 0; i < kAlignNames.size(); ++i)
      if (j.get<std::string>() == kAlignNames[i]) return static_cast<TextAlign>(i);
    throw FieldError("unknown alignment \"" + j.get<std::string>() + "\" (Left, Center or Right)");
  }
  // Numbers are range-checked before the cast: 2 becomes the third alignment, while 3 or -1 is a
  // FieldError.
  if (j.is_number_integer()) {
    long long v = j.get<long long>();
    if (v >= 0 && v < static_cast<long long>(kAlignNames.size())) return static_cast<TextAlign>(v);
    throw FieldError("alignment " + std::to_string(v) + " is out of range 0..2");
  }
  detail::wrongType(j, "an alignment name");
}

FieldValue FieldCodec<TextAlign>::write(TextAlign a) {
  return {kAlignNames[static_cast<size_t>(a)]};
}

void Text::describe(TypeBuilder<Text>& t) {
  t.field("text", &Text::text);
  t.field("fontSize", &Text::fontSize);
  t.field("color", &Text::color);
  t.field("alignment", &Text::alignment);
  t.field("raycastTarget", &Text::raycastTarget);
}

}  // namespace engine
