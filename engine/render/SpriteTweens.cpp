#include "engine/render/SpriteTweens.h"

#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
// The accessors hold a weak reference: the tween stops writing once the renderer is gone anyway, and
// this keeps a stray call harmless too.
Tween colorTween(SpriteRenderer& sprite, Color end, float seconds) {
  Ref<SpriteRenderer> ref(&sprite);
  return tween::to(
      Ref<Object>(&sprite), [ref] { return ref ? ref.get()->color : Color{}; },
      [ref](Color c) {
        if (SpriteRenderer* s = ref.get()) s->color = c;
      },
      end, seconds);
}
Tween alphaTween(SpriteRenderer& sprite, float end, float seconds) {
  Ref<SpriteRenderer> ref(&sprite);
  return tween::to(
      Ref<Object>(&sprite), [ref] { return ref ? ref.get()->color.a : 0.0f; },
      [ref](float a) {
        if (SpriteRenderer* s = ref.get()) s->color.a = a;
      },
      end, seconds);
}
}  // namespace

Tween colorTo(SpriteRenderer& sprite, Color to, float seconds) {
  return colorTween(sprite, to, seconds);
}
Tween fadeTo(SpriteRenderer& sprite, float alpha, float seconds) {
  return alphaTween(sprite, alpha, seconds);
}
Tween colorFrom(SpriteRenderer& sprite, Color from, float seconds) {
  return colorTween(sprite, from, seconds).from();
}
Tween fadeFrom(SpriteRenderer& sprite, float from, float seconds) {
  return alphaTween(sprite, from, seconds).from();
}

}  // namespace engine
