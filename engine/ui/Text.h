#pragma once
// A text label drawn in its object's user-interface rectangle.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/DrawList.h"

namespace engine {

using TextAlign = DrawText::Align;

/// Scene files name the alignment ("Left", "Center", "Right") or give its number.
template <>
struct FieldCodec<TextAlign> : FieldCodecBase<TextAlign> {
  static TextAlign read(const nlohmann::json& j, LoadContext&);
  static FieldValue write(TextAlign a);
};

class Text : public Component {
 public:
  static void describe(TypeBuilder<Text>& t);
  using Component::describe;

  std::string text;                         // UTF-8
  float fontSize = 36;                      // reference pixels
  Color color{0.2f, 0.2f, 0.2f, 1};         // dark grey reads on the bright art
  TextAlign alignment = TextAlign::Center;  // horizontal, within the rect
  bool raycastTarget = false;               // labels let taps through unless asked to take them

  [[nodiscard]] float alpha() const { return color.a; }
  void setAlpha(float a) { color.a = a; }
};

}  // namespace engine
