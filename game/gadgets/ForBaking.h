#pragma once
// The oven. With a dish on its shelf and its door (a LockerObject) closed, a tap on the oven bakes: for 4 s
// the door ignores taps while the baking glow fades in, then the dish gets its baked picture and the door
// opens by itself.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteAsset.h"
#include "engine/render/SpriteRenderer.h"
#include "game/framework/LockerObject.h"

namespace game {

class ForBaking : public engine::Component {
 public:
  static constexpr float kGlowPerSecond = 0.25f;

  engine::Ref<engine::SceneObject> OvenPlacingArea;  // the shelf's point; child 0 is the dish
  engine::SpriteRef BakedChicken;
  engine::Ref<LockerObject> ovenDoor;
  engine::Ref<engine::BoxCollider> myCollider;
  engine::Ref<engine::SpriteRenderer> Chicken;  // the glow over the dish

  // Room dressing, all optional: a hint shown while a tap would bake, the oven's shaking clip while it
  // bakes (a state of the animator on the oven), a humming sound when it starts and the party at the end.
  engine::Ref<engine::SceneObject> tapHint;
  engine::AnimationClipRef workingAnimation;
  engine::AnimationClipRef idleAnimation;
  engine::AudioClipRef bakingSound;
  engine::Ref<engine::ParticleEffect> bakedEffect;
  engine::AudioClipRef bakedSound;
  engine::Ref<engine::SceneObject> celebration;  // the shared celebration's instance, shown when it is done

  void onEnable() override;
  void onDisable() override;
  void start() override;
  void update() override;

  [[nodiscard]] bool isBaking() const { return startBaking; }
  [[nodiscard]] bool isArmed() const { return hasChild; }

  static void describe(engine::TypeBuilder<ForBaking>& t);

 private:
  void baked();

  bool hasChild = false;
  bool isTapped = false;
  bool startBaking = false;
  int targetId_ = 0;
};

}  // namespace game
