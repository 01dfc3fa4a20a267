/*
 * Plays the game's sounds through five audio sources: one takes the one-shot effects, the other
 * four each hold a loop. Every operation writes a trace event first and then acts on its source.
 * Frying, bowl shaking and fire share fireOtherloopSource, while owl, mixing and bush sounds share
 * owlOtherloopSource, so a start there replaces a different clip and a stop ends whichever loop is
 * on. awake() must have run before the free function playEffect() can reach the manager.
 */
#include "game/state/SoundManager.h"

#include <string>

#include "engine/core/ContentError.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/runtime/Engine.h"

namespace game {

namespace {
constexpr const char* kTraceEvent = "sound";
// Goes to engine::at along with the index and matches the field name registered in describe(); the
// two change together.
constexpr const char* kCheerUps = "arrayOfCheerUps";
}  // namespace

// Puts this object in the context's instance slot, which playEffect() reads; a later awake() in
// the same context takes the slot over.
void SoundManager::awake() {
  instance(context()) = this;
}

// A null clip is traced with an empty name, which is also how the stop and pause operations,
// having no clip, appear.
void SoundManager::trace(const char* op, const AudioClipRef& clip) {
  engine().trace().emit({{"ev", kTraceEvent}, {"op", op}, {"clip", clip ? clip->name : std::string()}});
}

// A loop start assigns the clip first: a stopped channel has none, and a different clip replaces what
// plays. A channel that already plays this clip goes on undisturbed.
void SoundManager::startLoop(engine::AudioSource& source, const AudioClipRef& clip) {
  source.setClip(clip);
  if (!source.isPlaying()) source.play();
}

// Clearing the clip makes the next startResumable() with a real clip a fresh start, since its
// comparison with the held clip then fails.
void SoundManager::stopLoop(engine::AudioSource& source) {
  source.stop();
  source.setClip(nullptr);
}

void SoundManager::PlayEffect(const AudioClipRef& clip) {
  // Traced before the null test, so a request without a clip still shows in the trace although
  // nothing plays.
  trace("PlayEffect", clip);
  if (clip) effectSource->playOneShot(clip);
}

void SoundManager::PlayEffectStop() {
  trace("PlayEffectStop", nullptr);
  effectSource->stop();
}

void SoundManager::PlayCheerUp() {
  // The bounds come from the list's current size: with three cheers, range() is called with 0 and
  // 3.
  const auto& cheer = engine::at(
      arrayOfCheerUps, engine().random().range(0, static_cast<int>(arrayOfCheerUps.size())), kCheerUps);
  // The trace uses the spelling under which describe() registers this operation, not the method's
  // name.
  trace("PlayCherUp", cheer);
  if (cheer) effectSource->playOneShot(cheer);
  // Tested apart from the cheer, so this effect plays even when the chosen entry is null.
  if (hitPSEffect) effectSource->playOneShot(hitPSEffect);
}

void SoundManager::PlayLoop(const AudioClipRef& clip) {
  trace("PlayLoop", clip);
  startLoop(*loopSource, clip);
}

void SoundManager::StopLoop() {
  trace("StopLoop", nullptr);
  stopLoop(*loopSource);
}

void SoundManager::PlayOtherLoop(const AudioClipRef& clip) {
  trace("PlayOtherLoop", clip);
  startLoop(*OtherloopSource, clip);
}

void SoundManager::StopOtherLoop() {
  trace("StopOtherLoop", nullptr);
  stopLoop(*OtherloopSource);
}

void SoundManager::FrySoundStart(const AudioClipRef& clip) {
  trace("FrySoundStart", clip);
  startLoop(*fireOtherloopSource, clip);
}

void SoundManager::FrySoundStop() {
  trace("FrySoundStop", nullptr);
  stopLoop(*fireOtherloopSource);
}

void SoundManager::BowlShakeStart(const AudioClipRef& clip) {
  trace("BowlShakeSart", clip);
  startLoop(*fireOtherloopSource, clip);
}

// Holds the channel and keeps its clip, unlike BowlShakeStop(). The counter is left alone, as it
// goes with the owl source only.
void SoundManager::BowlShakePause() {
  trace("BowlShakePause", nullptr);
  fireOtherloopSource->pause();
}

void SoundManager::BowlShakeStop() {
  trace("BowlShakeStop", nullptr);
  stopLoop(*fireOtherloopSource);
}

// No count of users is kept: if frying already plays this same clip, the start changes nothing,
// and one later FrySoundStop() or FireStopOtherLoop() ends it for both.
void SoundManager::FireOtherLoop(const AudioClipRef& clip) {
  trace("FireOtherLoop", clip);
  startLoop(*fireOtherloopSource, clip);
}

void SoundManager::FireStopOtherLoop() {
  trace("FireStopOtherLoop", nullptr);
  stopLoop(*fireOtherloopSource);
}

// Uses the plain start, so neither the held state nor the counter is looked at, unlike the mixing
// and bush starts on this source.
void SoundManager::OwlOtherLoop(const AudioClipRef& clip) {
  trace("OwlOtherLoop", clip);
  startLoop(*owlOtherloopSource, clip);
}

void SoundManager::OwlStopOtherLoop() {
  trace("OwlStopOtherLoop", nullptr);
  stopLoop(*owlOtherloopSource);
}

// Stirring stops and starts with the finger; the marker tells a start after a pause (resume where it
// was) from a fresh one.
void SoundManager::startResumable(const AudioClipRef& clip) {
  // The choice between resuming and starting rests on the source's own paused state and clip, not
  // on the counter. For example, a start with clip A after a pause of A goes on where it was,
  // while clip B after a pause of A is assigned and handled by startLoop().
  engine::AudioSource& owl = *owlOtherloopSource;
  // play() on a held channel would start the clip over: a held loop of the same clip only goes on.
  if (owl.isPaused() && owl.clip() == clip)
    owl.unPause();
  else
    startLoop(owl, clip);
  // Moves only from 1, set by a pause, to 2; a start with no pause before it leaves the value as
  // it is.
  if (counter == 1) counter = 2;
}

void SoundManager::pauseResumable() {
  owlOtherloopSource->pause();
  // Set on every pause, whether or not a loop was playing, and not reset by stopLoop().
  counter = 1;
}

void SoundManager::MixingSoundStart(const AudioClipRef& clip) {
  trace("MixingSoundStart", clip);
  startResumable(clip);
}

void SoundManager::MixingSoundPause() {
  trace("MixingSoundPause", nullptr);
  pauseResumable();
}

// After this the source has no clip, so mixing started again with the same clip begins anew
// instead of resuming.
void SoundManager::MixingSoundStop() {
  trace("MixingSoundStop", nullptr);
  stopLoop(*owlOtherloopSource);
}

void SoundManager::BushSoundStart(const AudioClipRef& clip) {
  trace("BushSoundStart", clip);
  startResumable(clip);
}

void SoundManager::BushSoundPause() {
  trace("BushSoundPause", nullptr);
  pauseResumable();
}

// Ends a mixing or owl loop too if that is what the shared source holds.
void SoundManager::BushSoundPauseStop() {
  trace("BushSoundPauseStop", nullptr);
  stopLoop(*owlOtherloopSource);
}

// The strings are the names by which fields and operations are found from outside the code, so
// renaming a member must leave its string as it is.
void SoundManager::describe(engine::TypeBuilder<SoundManager>& t) {
  t.field("effectSource", &SoundManager::effectSource)
      .field("loopSource", &SoundManager::loopSource)
      .field("OtherloopSource", &SoundManager::OtherloopSource)
      .field("fireOtherloopSource", &SoundManager::fireOtherloopSource)
      .field("owlOtherloopSource", &SoundManager::owlOtherloopSource)
      .field("buttonClick", &SoundManager::buttonClick)
      .field("PopUpOpen", &SoundManager::PopUpOpen)
      .field("PopUpClose", &SoundManager::PopUpClose)
      .field("KnifeSound", &SoundManager::KnifeSound)
      .field("FalseBurgerCut", &SoundManager::FalseBurgerCut)
      .field("WorkingComplete", &SoundManager::WorkingComplete)
      .field("VegCuttingSound", &SoundManager::VegCuttingSound)
      .field("LettuceSceneTabSound", &SoundManager::LettuceSceneTabSound)
      .field("ItemPick", &SoundManager::ItemPick)
      .field("ItemDrop", &SoundManager::ItemDrop)
      .field("MixingSound", &SoundManager::MixingSound)
      .field("FrySound", &SoundManager::FrySound)
      .field("WaterPouring", &SoundManager::WaterPouring)
      .field("BowlShake", &SoundManager::BowlShake)
      .field("BrushSound", &SoundManager::BrushSound)
      .field("SelectClick", &SoundManager::SelectClick)
      .field("hitPSEffect", &SoundManager::hitPSEffect)
      .field("ThinkSoundEffect", &SoundManager::ThinkSoundEffect)
      .field("PlayGamesound", &SoundManager::PlayGamesound)
      .field("PlacementSound", &SoundManager::PlacementSound)
      .field("ThingTapSound", &SoundManager::ThingTapSound)
      .field("NormalButtonSound", &SoundManager::NormalButtonSound)
      .field("CranepickandDropSound", &SoundManager::CranepickandDropSound)
      .field("ParticleSoundAftertask", &SoundManager::ParticleSoundAftertask)
      .field("CharacterScreenInSound", &SoundManager::CharacterScreenInSound)
      .field("CharacterScreenOutSound", &SoundManager::CharacterScreenOutSound)
      .field("ArrowSound", &SoundManager::ArrowSound)
      .field("CandleOn", &SoundManager::CandleOn)
      .field("CandleOff", &SoundManager::CandleOff)
      .field("winSound", &SoundManager::winSound)
      .field("lossSound", &SoundManager::lossSound)
      .field("arrayOfCheerUps", &SoundManager::arrayOfCheerUps)
      .field("LetsPlay", &SoundManager::LetsPlay)
      .field("FireSound", &SoundManager::FireSound)
      .field("Sitar", &SoundManager::Sitar)
      .field("counter", &SoundManager::counter);
  // The operations without a clip, for delayed calls, animation events and scripts.
  t.op("PlayEffectStop", &SoundManager::PlayEffectStop)
      .op("PlayCherUp", &SoundManager::PlayCheerUp)
      .op("StopLoop", &SoundManager::StopLoop)
      .op("StopOtherLoop", &SoundManager::StopOtherLoop)
      .op("FrySoundStop", &SoundManager::FrySoundStop)
      .op("BowlShakePause", &SoundManager::BowlShakePause)
      .op("BowlShakeStop", &SoundManager::BowlShakeStop)
      .op("FireStopOtherLoop", &SoundManager::FireStopOtherLoop)
      .op("OwlStopOtherLoop", &SoundManager::OwlStopOtherLoop)
      .op("MixingSoundPause", &SoundManager::MixingSoundPause)
      .op("MixingSoundStop", &SoundManager::MixingSoundStop)
      .op("BushSoundPause", &SoundManager::BushSoundPause)
      .op("BushSoundPauseStop", &SoundManager::BushSoundPauseStop);
}

// Takes a pointer to member so that the caller need not hold the manager:
// playEffect(&SoundManager::hitPSEffect) reads that field from the current context's instance. The
// field is read only after the null test, so without an instance the call does nothing.
void playEffect(AudioClipRef SoundManager::*clip) {
  if (SoundManager* s = SoundManager::instance(engine::Context::current()).get()) s->PlayEffect(s->*clip);
}

}  // namespace game
