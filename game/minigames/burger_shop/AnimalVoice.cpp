/*
 * Plays an animal's hello, thanks and step clips through the sound manager, by operations
 * registered under their names.
 */
#include "game/minigames/burger_shop/AnimalVoice.h"

#include "game/state/SoundManager.h"

namespace game {

namespace {
// Stays silent when the clip is unset or there is no sound manager. A free function has no
// component's context() to use, so it takes the current one.
void say(const engine::AudioClipRef& clip) {
  if (!clip) return;
  if (SoundManager* s = SoundManager::instance(engine::Context::current()).get()) s->PlayEffect(clip);
}
}  // namespace

void AnimalVoice::Hello() {
  say(hello);
}
void AnimalVoice::Thanks() {
  say(thanks);
}
void AnimalVoice::Step() {
  say(step);
}

void AnimalVoice::describe(engine::TypeBuilder<AnimalVoice>& t) {
  t.field("hello", &AnimalVoice::hello)
      .field("thanks", &AnimalVoice::thanks)
      .field("step", &AnimalVoice::step);
  t.op("Hello", &AnimalVoice::Hello).op("Thanks", &AnimalVoice::Thanks).op("Step", &AnimalVoice::Step);
}

}  // namespace game
