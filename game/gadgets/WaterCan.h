#pragma once
// The garden's watering can: fills while it stands under the running tap, pours while its spout is over
// the mud patch. Its level is two sprites drawn with adjustable size (the lower part full at height 0.66,
// the upper at 0.07), filled and emptied at 0.1 a second.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/framework/Interactable.h"

namespace game {

class CollisionForWater;

class WaterCan : public engine::Component {
 public:
  static constexpr float kLowerFull = 0.66f;
  static constexpr float kUpperFull = 0.07f;
  static constexpr float kLevelPerSecond = 0.1f;
  static constexpr float kTiltSeconds = 0.5f;
  static constexpr float kPouringAngle = 45;

  engine::Ref<engine::SpriteRenderer> LowerLayer;
  engine::Ref<engine::SpriteRenderer> UpperLayer;
  engine::Ref<engine::SceneObject> CanToRotate;
  bool IsFilling = false;
  bool IsEmpty = false;  // pouring: the can is emptying
  engine::Ref<engine::ParticleEffect> waterParticles;
  engine::AudioClipRef WaterSound;
  engine::Ref<CollisionForWater> CFW;

  void awake() override;
  void start() override;
  void onDestroy() override;
  void update() override;

  void WaterPlant();
  void StopWatering();

  static void describe(engine::TypeBuilder<WaterCan>& t);

 private:
  engine::Task stopAfterRelease();
  engine::Ref<Interactable> Can;
  int endedId_ = 0;
};

}  // namespace game
