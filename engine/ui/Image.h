#pragma once
// A picture (or a plain rectangle of its colour) filling its object's user-interface rectangle, with an
// optional partial fill for progress bars and timers.
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteAsset.h"

namespace engine {

/// Scene files name the fill method ("None", "Horizontal", "Vertical", "Radial360") or give its number.
template <>
struct FieldCodec<FillMethod> : FieldCodecBase<FillMethod> {
  static FillMethod read(const nlohmann::json& j, LoadContext&);
  static FieldValue write(FillMethod m);
};

class Image : public Component {
 public:
  static void describe(TypeBuilder<Image>& t);
  using Component::describe;

  SpriteRef sprite;                          // none: a plain rectangle of `color`
  Color color = Color::white();              // multiplies the sprite
  bool raycastTarget = true;                 // takes taps (and hides them from the world behind it)
  FillMethod fillMethod = FillMethod::None;  // None shows the whole picture
  int fillOrigin = 0;                        // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top
  bool clockwise = true;                     // Radial360: the direction the fill grows in

  /// 0..1 of the picture shown when a fill method is set.
  [[nodiscard]] float fillAmount() const;
  /// Clamped to 0..1 (anything that is not a number counts as 0).
  void setFillAmount(float amount);

  [[nodiscard]] float alpha() const { return color.a; }
  void setAlpha(float a) { color.a = a; }

 private:
  float fillAmount_ = 1;  // 0..1
};

}  // namespace engine
