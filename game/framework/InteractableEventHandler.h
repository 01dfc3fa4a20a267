#pragma once
// Tilts an item while it is held (a salt shaker over a plate) and pours: its grain effect and a loop
// sound run until the item is let go, when it tilts back.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleEffect.h"

namespace game {

class InteractableEventHandler : public engine::Component {
 public:
  static constexpr float kTiltSeconds = 0.5f;
  static constexpr float kBackSeconds = 0.2f;

  float rotationAngle = 0;
  engine::Ref<engine::ParticleEffect> grainPS;
  engine::AudioClipRef soundToPlay;

  void onEnable() override;
  void onDisable() override;
  void start() override;

  void StartEffect();
  void EndEffect();

  static void describe(engine::TypeBuilder<InteractableEventHandler>& t);

 private:
  float initialAngle = 0;
  int downId_ = 0, endedId_ = 0;
};

}  // namespace game
