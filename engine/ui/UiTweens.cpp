#include "engine/ui/UiTweens.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::tween {

// The getters and setters capture weak references: the tween manager stops calling them once the
// component is gone, and they check again so a stray call cannot reach freed memory.

Tween fillTo(Image& image, float amount, float duration) {
  Ref<Image> r(&image);
  return to(
      Ref<Object>(&image), [r] { return r ? r.get()->fillAmount() : 0.0f; },
      [r](float v) {
        if (r) r.get()->setFillAmount(v);
      },
      amount, duration);
}

Tween colorTo(Image& image, Color color, float duration) {
  Ref<Image> r(&image);
  return to(
      Ref<Object>(&image), [r] { return r ? r.get()->color : Color{}; },
      [r](Color c) {
        if (r) r.get()->color = c;
      },
      color, duration);
}

Tween fadeTo(Image& image, float alpha, float duration) {
  Ref<Image> r(&image);
  return to(
      Ref<Object>(&image), [r] { return r ? r.get()->alpha() : 0.0f; },
      [r](float a) {
        if (r) r.get()->setAlpha(a);
      },
      alpha, duration);
}

Tween colorTo(Text& text, Color color, float duration) {
  Ref<Text> r(&text);
  return to(
      Ref<Object>(&text), [r] { return r ? r.get()->color : Color{}; },
      [r](Color c) {
        if (r) r.get()->color = c;
      },
      color, duration);
}

Tween fadeTo(Text& text, float alpha, float duration) {
  Ref<Text> r(&text);
  return to(
      Ref<Object>(&text), [r] { return r ? r.get()->alpha() : 0.0f; },
      [r](float a) {
        if (r) r.get()->setAlpha(a);
      },
      alpha, duration);
}

}  // namespace engine::tween
