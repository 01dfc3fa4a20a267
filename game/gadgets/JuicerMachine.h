#pragma once
// The juicer. With a fruit in its fruit slot and the empty jug in its jug slot, a tap on the machine's
// button zone juices: for 2 s the lid is shut and inert, the jug cannot be lifted and its juice fades in in
// the fruit's colour; then the fruit goes back where it came from and the jug can be carried to a glass,
// where its spout (CollisionForJuiceMachine) pours it out.
//
// The juice in the jug is a level drawn with adjustable size (GadgetSupport.h): 0.54 high when full,
// poured out at 0.1 a second.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteAsset.h"
#include "engine/render/SpriteRenderer.h"
#include "game/framework/LockerObject.h"

namespace game {

class JuicerMachine : public engine::Component {
 public:
  static constexpr float kJugFull = 0.54f;
  static constexpr float kJuiceSeconds = 2;
  static constexpr float kPourPerSecond = 0.1f;
  static constexpr float kTiltSeconds = 0.2f;
  static constexpr float kTiltBackSeconds = 0.1f;
  static constexpr float kPouringAngle = -89;

  /// The fruit index of a tag ("Apple" 0, "Banana" 1, "Orange" 2, "Melon" 3), or -1 for any other.
  [[nodiscard]] static int fruitIndex(const engine::SceneObject& fruit);

  engine::Ref<engine::SceneObject> myChild;      // the jug slot's point
  engine::Ref<engine::SceneObject> JuicerChild;  // the fruit slot's point
  engine::Ref<engine::SpriteRenderer> button;
  engine::Ref<LockerObject> Cap;
  engine::Ref<engine::SceneObject> juiceLayer;
  engine::Ref<engine::SceneObject> JUG;  // tilts; its parent is the jug item with the grab box
  engine::Ref<engine::SceneObject> JUGCollider;
  std::vector<engine::SpriteRef> juiceLayerImages;
  std::vector<engine::SpriteRef> juiceGlassLayerImages;
  std::vector<engine::Color> ParticleColor;
  int setLayer = 0;
  bool isEmpty = true;
  engine::Ref<engine::ParticleEffect> pouring;
  engine::AudioClipRef JuicerSound;

  // Room dressing, all optional: a hint shown while a tap would juice, the machine's shaking clip while it
  // works (a state of the animator on the machine), and the sound of the juice running into a glass.
  engine::Ref<engine::SceneObject> tapHint;
  engine::AnimationClipRef workingAnimation;
  engine::AnimationClipRef idleAnimation;
  engine::AudioClipRef pouringSound;
  engine::Ref<engine::SceneObject>
      celebration;  // the shared celebration's instance, shown once the jug is full

  void onEnable() override;
  void onDisable() override;
  void start() override;
  void update() override;

  void StartFilling();
  void StopFilling();
  void EmptyMe();

  [[nodiscard]] bool isJuicing() const { return juicing_; }

  static void describe(engine::TypeBuilder<JuicerMachine>& t);

 private:
  [[nodiscard]] bool readyToJuice() const;
  void juice();

  engine::Ref<engine::BoxCollider> myCollider;
  bool juicing_ = false;
  bool filling_ = false;  // over a glass: the tip that is under way may start the pour
  int targetId_ = 0;
};

}  // namespace game
