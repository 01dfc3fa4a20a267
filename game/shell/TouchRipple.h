#pragma once
// Instant feedback for a touch that lands on nothing: a small soft ripple where the finger went down, so a
// child who misses the knife by a finger's width sees that the game heard it. It makes no sound, has no
// collider and draws under every scene object and hint (a low sorting order), so it never hides a hint
// and never takes a touch away from the scene. It lives in the SoundManager template: every scene has it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteAsset.h"

namespace game {

class TouchRipple : public engine::Component {
 public:
  engine::SpriteRef sprite;  // the ripple's picture
  int sortingOrder = -5;     // above the backgrounds (-10 and lower), under everything a child plays with
  float seconds = 0.45f;     // it grows and fades out in this long (real time: also under a paused game)
  float startScale = 0.35f;  // of the picture's size, growing to 1
  int pool = 3;              // ripples that can show at once (quick taps)

  void start() override;
  void update() override;

  static void describe(engine::TypeBuilder<TouchRipple>& t);

 private:
  void showAt(engine::Vec2 world);
  std::vector<engine::Ref<engine::SceneObject>> ripples_;
  size_t next_ = 0;
};

}  // namespace game
