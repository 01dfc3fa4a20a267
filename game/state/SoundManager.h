#pragma once
// The one sound service of a scene: plays every effect and loop on behalf of the other components, on
// five audio sources set in the scene. Reached through `instance(context)`, the session's reference to
// it; the newest scene's component replaces the one before. Every operation writes
// {"ev":"sound","op":...,"clip":...} to the trace.
//
// `instance` is a weak reference: it is not cleared when its scene unloads, but once the component is
// gone `SoundManager::instance(context())->...` ends the calling callback (one log line) instead of touching
// freed memory.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/TypeRegistry.h"

namespace game {

using engine::AudioClipRef;

class SoundManager : public engine::Component {
 public:
  /// What SoundManager keeps for the whole session (one per engine: see Context::session).
  struct Session {
    engine::Ref<SoundManager> instance;
  };
  static engine::Ref<SoundManager>& instance(engine::Context& c) { return c.session<Session>().instance; }

  // The five channels.
  engine::Ref<engine::AudioSource> effectSource;         // one-shots, may overlap
  engine::Ref<engine::AudioSource> loopSource;           // pretend-play effect loop
  engine::Ref<engine::AudioSource> OtherloopSource;      // second loop channel; the settings never touch it
  engine::Ref<engine::AudioSource> fireOtherloopSource;  // frying, brushing, bowl shaking
  engine::Ref<engine::AudioSource> owlOtherloopSource;   // stirring, can pause and resume

  // Clips, in declaration order.
  AudioClipRef buttonClick, PopUpOpen, PopUpClose, KnifeSound, FalseBurgerCut, WorkingComplete,
      VegCuttingSound, LettuceSceneTabSound, ItemPick, ItemDrop, MixingSound, FrySound, WaterPouring,
      BowlShake, BrushSound, SelectClick, hitPSEffect, ThinkSoundEffect, PlayGamesound, PlacementSound,
      ThingTapSound, NormalButtonSound, CranepickandDropSound, ParticleSoundAftertask, CharacterScreenInSound,
      CharacterScreenOutSound, ArrowSound, CandleOn, CandleOff, winSound, lossSound;
  std::vector<AudioClipRef> arrayOfCheerUps;  // PlayCheerUp picks one; must not be empty when it is called
  AudioClipRef LetsPlay, FireSound, Sitar;

  void awake() override;

  // Effect channel.
  void PlayEffect(const AudioClipRef& clip);
  void PlayEffectStop();
  void PlayCheerUp();
  // Loop channel.
  void PlayLoop(const AudioClipRef& clip);
  void StopLoop();
  // Other-loop channel.
  void PlayOtherLoop(const AudioClipRef& clip);
  void StopOtherLoop();
  // Fire channel.
  void FrySoundStart(const AudioClipRef& clip);
  void FrySoundStop();
  void BowlShakeStart(const AudioClipRef& clip);
  void BowlShakePause();
  void BowlShakeStop();
  void FireOtherLoop(const AudioClipRef& clip);
  void FireStopOtherLoop();
  // Owl channel.
  void OwlOtherLoop(const AudioClipRef& clip);
  void OwlStopOtherLoop();
  void MixingSoundStart(const AudioClipRef& clip);
  void MixingSoundPause();
  void MixingSoundStop();
  void BushSoundStart(const AudioClipRef& clip);
  void BushSoundPause();
  void BushSoundPauseStop();

  /// The owl channel's pause marker: 1 after a pause, 2 after the resume that follows it.
  [[nodiscard]] int pauseMarker() const { return counter; }

  static void describe(engine::TypeBuilder<SoundManager>& t);

 private:
  void trace(const char* op, const AudioClipRef& clip);
  static void startLoop(engine::AudioSource& source, const AudioClipRef& clip);
  static void stopLoop(engine::AudioSource& source);
  void startResumable(const AudioClipRef& clip);
  void pauseResumable();

  int counter = 0;
};

// Plays one of the scene's effect clips, named by its field; nothing when the scene has no sound service
// (a test scene, or the moment between two scenes).
void playEffect(AudioClipRef SoundManager::*clip);

}  // namespace game
