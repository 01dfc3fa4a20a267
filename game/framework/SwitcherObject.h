#pragma once
// An on/off switch (a lamp, a night light): a tap on its box toggles a set of objects, or starts and stops
// particle effects with a sound. It reads the primary pointer itself every frame, and holds the camera
// still for the touch that hit it.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleEffect.h"
#include "game/state/RoomMemory.h"
#include "game/state/SettingsKeys.h"

namespace game {

class SwitcherObject : public engine::Component, public RoomRestorable {
 public:
  static constexpr const char* kMusicKey = keys::kMusic;
  static constexpr float kSourceVolume = 0.3f;

  bool isParticleSystemBased = false;
  std::vector<engine::Ref<engine::SceneObject>> arrayOfToTurnOn;
  bool isAlreadyOn = false;
  std::vector<engine::Ref<engine::ParticleEffect>> arrayOfParticleSystems;
  bool isParticleLoopBased = true;
  engine::AudioClipRef tappingSound;
  engine::Ref<engine::AudioSource> audioSourceObject;
  bool touchCount = true;  // true while off

  void onEnable() override;
  void onDisable() override;
  void start() override;
  void update() override;

  void Tapped(engine::Vec3 worldPosition);
  void CustomCallFromOthers();
  /// Found on in a room put back as it was left: what plays while it is on plays again.
  void restoredFromMemory() override;

  static void describe(engine::TypeBuilder<SwitcherObject>& t);

 private:
  void toggle();
  void stopSound();
  engine::Task burst();

  bool isTapped = false;
  int targetId_ = 0;
  bool started_ = false;
};

}  // namespace game
