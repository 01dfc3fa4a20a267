#pragma once
// A glass that juice is poured into: its juice is a level drawn with adjustable size (GadgetSupport.h),
// full at 0.33 and filled at 0.1 a second. Reset with its item, it is empty again.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/framework/Interactable.h"

namespace game {

class FillingGlass : public engine::Component, public ItemResetListener {
 public:
  static constexpr float kFull = 0.33f;
  static constexpr float kFillPerSecond = 0.1f;

  engine::Ref<engine::SpriteRenderer> MyFillingLayer;
  bool isFilled = false;
  // Optional: the little party when the glass is full.
  engine::Ref<engine::ParticleEffect> filledEffect;
  engine::AudioClipRef filledSound;

  void FillMe();
  void ResetMe();
  void onItemReset() override { ResetMe(); }

  static void describe(engine::TypeBuilder<FillingGlass>& t);
};

}  // namespace game
