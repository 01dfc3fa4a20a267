/*
 * Turns the card with an endless coroutine started on the card's back, swapping the sprite when
 * the card is edge-on.
 */
#include "game/gadgets/FlipImage.h"

#include "engine/core/SceneObject.h"

namespace game {

void FlipImage::start() {
  rend = &object().requireComponent<engine::SpriteRenderer>();
  rend->sprite = backSprite;
  facedUp = false;
  startCoroutine(turns());
}

engine::Task FlipImage::turns() {
  for (;;) {
    for (int i = 0; i <= 18; ++i) {
      // Face down, i = 0 to 18 gives 0 to 180 degrees; face up it gives 180 back to 0. Either way
      // i = 9 is exactly 90, where the sprite is swapped.
      const int a = facedUp ? 180 - 10 * i : 10 * i;
      transform().setEulerAngles({0, static_cast<float>(a), 0});
      if (a == 90) rend->sprite = facedUp ? backSprite : faceSprite;
      co_await engine::wait(kStepSeconds);
    }
    facedUp = !facedUp;
  }
}

void FlipImage::describe(engine::TypeBuilder<FlipImage>& t) {
  t.field("faceSprite", &FlipImage::faceSprite).field("backSprite", &FlipImage::backSprite);
}

}  // namespace game
