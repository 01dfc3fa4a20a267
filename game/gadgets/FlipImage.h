#pragma once
// A picture card that keeps turning over: 19 steps of 10 degrees about y, 0.01 s apart, showing its face
// from 90 degrees on and its back again on the way back.
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteAsset.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class FlipImage : public engine::Component {
 public:
  static constexpr float kStepSeconds = 0.01f;

  engine::SpriteRef faceSprite, backSprite;

  void start() override;

  [[nodiscard]] bool isFacedUp() const { return facedUp; }

  static void describe(engine::TypeBuilder<FlipImage>& t);

 private:
  engine::Task turns();

  engine::Ref<engine::SpriteRenderer> rend;
  bool facedUp = false;
};

}  // namespace game
