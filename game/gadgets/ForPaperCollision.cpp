/*
 * Uses the sprite's alpha as the drawing's progress, raised by one tagged tool and lowered by
 * another for as long as they stay in the trigger. Wiping it to nothing picks the next picture,
 * and pictureOpacity is copied from the alpha after each contact.
 */
#include "game/gadgets/ForPaperCollision.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/ContentError.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"
#include "game/gadgets/ShowCelebration.h"

namespace game {

void ForPaperCollision::start() {
  // Fetched first, since showRandomPicture writes to this renderer.
  myRenderer = &object().requireComponent<engine::SpriteRenderer>();
  showRandomPicture();
  // The starting alpha is the scene's own; it is not reset here.
  pictureOpacity = myRenderer->color.a;
}

void ForPaperCollision::showRandomPicture() {
  const int r = engine().random().range(0, static_cast<int>(myChangingImages.size()));
  myRenderer->sprite = engine::at(myChangingImages, r, "ForPaperCollision.myChangingImages");
}

void ForPaperCollision::onTriggerStay(engine::Collider& other) {
  const float dt = engine().clock().deltaTime();
  engine::SpriteRenderer& picture = *myRenderer;
  const float a = picture.color.a;
  if (other.object().compareTag(kPencilTag)) {
    // The alpha before this step is tested, so the celebration shows only on the step that reaches
    // 1, not while the pencil rests on a finished picture.
    if (a < 1) {
      picture.color = {1, 1, 1, std::min(1.0f, a + kDrawPerSecond * dt)};
      if (picture.color.a >= 1) gadgets::showCelebration(celebration.get());
    }
  } else if (other.object().compareTag(kEraserTag)) {
    if (a > 0) picture.color = {1, 1, 1, std::max(0.0f, a - kErasePerSecond * dt)};
    if (picture.color.a <= 0) showRandomPicture();  // wiped: a new picture waits to be drawn
  }
  pictureOpacity = picture.color.a;
}

void ForPaperCollision::describe(engine::TypeBuilder<ForPaperCollision>& t) {
  t.field("myChangingImages", &ForPaperCollision::myChangingImages)
      .field("pictureOpacity", &ForPaperCollision::pictureOpacity)
      .field("celebration", &ForPaperCollision::celebration);
}

}  // namespace game
