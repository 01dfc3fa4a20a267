#pragma once
// A toy that steps through pictures (or animation states) one per tap, wrapping round, with a tap sound
// or a loop that each tap switches on and off.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/SpriteAsset.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class StateChangerObject : public engine::Component {
 public:
  static constexpr float kSourceVolume = 0.3f;

  bool isSpriteBased = true;
  std::vector<engine::SpriteRef> arrayOfSpritesToChangeWith;
  std::vector<engine::AnimationClipRef> arrayOfAnimationClips;
  engine::AudioClipRef tappingSound;
  bool isLopping = false;
  int touchCount = 0;

  void onEnable() override;
  void start() override;
  void onPointerDown() override;
  void onPointerUp() override;

  /// One step, as a tap makes it.
  void StepForward();

  static void describe(engine::TypeBuilder<StateChangerObject>& t);

 private:
  void show(int index);
  [[nodiscard]] int entries() const;

  engine::Ref<engine::SpriteRenderer> mySpriteRenderer;
  engine::Ref<engine::AnimationPlayer> myAnimator;
  engine::Ref<engine::AudioSource> myAudio;
  bool isPlaying = false;
  bool isFirstTime = false;
};

}  // namespace game
