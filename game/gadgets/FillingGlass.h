#pragma once
// A glass that juice is poured into: its juice is a level drawn with adjustable size (GadgetSupport.h),
// full at 0.33 and filled at 0.1 a second. Reset with its item, it is empty again. Held to a character's
// mouth a full glass is drunk down in about a second; once empty it can be filled again.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/framework/CharacterFood.h"
#include "game/framework/Interactable.h"

namespace game {

class FillingGlass : public engine::Component, public ItemResetListener, public CharacterDrink {
 public:
  static constexpr float kFull = 0.33f;
  static constexpr float kFillPerSecond = 0.1f;
  static constexpr float kDrinkPerSecond = 0.3f;

  engine::Ref<engine::SpriteRenderer> MyFillingLayer;
  bool isFilled = false;
  // Optional: the little party when the glass is full.
  engine::Ref<engine::ParticleEffect> filledEffect;
  engine::AudioClipRef filledSound;

  void FillMe();
  void ResetMe();
  void onItemReset() override { ResetMe(); }
  /// A glass filled to the top is drunk, and one a character began drinking; one still under the pour
  /// is left to fill. A half-drunk glass put back under the pour fills up again.
  [[nodiscard]] bool hasDrink() const override { return isFilled || drinking_; }
  bool Sip(float seconds) override;

  static void describe(engine::TypeBuilder<FillingGlass>& t);

 private:
  bool drinking_ = false;
};

}  // namespace game
