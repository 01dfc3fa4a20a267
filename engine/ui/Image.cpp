/*
 * Converts fill methods between scene-file values and the enum, and keeps the fill amount that
 * drawing sees within 0..1.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/FieldCodecRefs.h"

namespace engine {
namespace {

// Indexed by the enum's numeric value in both directions, so the order here must follow
// FillMethod.
constexpr std::array<const char*, 4> kFillNames = {"None", "Horizontal", "Vertical", "Radial360"};

// A NaN fails the comparison and so takes the zero branch; 1.5 gives 1 and -0.2 gives 0.
float clamp01(float v) {
  return v >= 0 ? std::min(v, 1.0f) : 0.0f;
}

}  // namespace

// Names must match exactly, including case. Whole numbers 0 to 3 are accepted too, but 2.0 is not
// an integer in JSON terms and falls through to wrongType, which must not return because no value
// follows it.
FillMethod FieldCodec<FillMethod>::read(const nlohmann::json& j, LoadContext&) {
  if (j.is_string()) {
    for (size_t i = 0; i < kFillNames.size(); ++i)
      if (j.get<std::string>() == kFillNames[i]) return static_cast<FillMethod>(i);
    throw FieldError("unknown fill method \"" + j.get<std::string>() +
                     "\" (None, Horizontal, Vertical or Radial360)");
  }
  if (j.is_number_integer()) {
    long long v = j.get<long long>();
    if (v >= 0 && v < static_cast<long long>(kFillNames.size())) return static_cast<FillMethod>(v);
    throw FieldError("fill method " + std::to_string(v) + " is out of range 0..3");
  }
  detail::wrongType(j, "a fill method name");
}

FieldValue FieldCodec<FillMethod>::write(FillMethod m) {
  return {kFillNames[static_cast<size_t>(m)]};
}

void Image::describe(TypeBuilder<Image>& t) {
  t.field("sprite", &Image::sprite);
  t.field("color", &Image::color);
  t.field("raycastTarget", &Image::raycastTarget);
  t.field("fillMethod", &Image::fillMethod);
  t.field("fillAmount", &Image::fillAmount_);
  t.field("fillOrigin", &Image::fillOrigin);
  t.field("clockwise", &Image::clockwise);
}

// The field table writes the stored value directly, so reading clamps too.
float Image::fillAmount() const {
  return clamp01(fillAmount_);
}

void Image::setFillAmount(float amount) {
  fillAmount_ = clamp01(amount);
}

}  // namespace engine
