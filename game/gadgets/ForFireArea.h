#pragma once
// A fireplace: once wood lies in one of its slots, the lighter touching it lights the fire. Lit, it wants
// arming again (the wood still in place re-arms it two frames later); the fire itself is not put out here.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleEffect.h"

namespace game {

class ForFireArea : public engine::Component {
 public:
  static constexpr const char* kLighterTag = "Lighter";

  std::vector<engine::Ref<engine::SceneObject>> checkForChild;  // the wood slots
  engine::Ref<engine::ParticleEffect> Fire;
  engine::AudioClipRef FireSound;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::Collider& other) override;

  static void describe(engine::TypeBuilder<ForFireArea>& t);

 private:
  bool HasWood = false;
  bool CanBurn = false;
};

}  // namespace game
