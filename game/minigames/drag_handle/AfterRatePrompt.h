#pragma once
// A mini-game's scene start may open the rate prompt. Its first step (a tool sliding in, a countdown, the
// first hint) waits for the prompt to close, so nothing of the step happens under it; without a prompt the
// step begins at once.
#include "engine/core/Context.h"
#include "engine/core/Ref.h"
#include "game/services/RatePopup.h"
#include "game/services/RatePrompt.h"

namespace game {

/// Asks for the prompt (and counts the scene's event), then runs `begin` on `scene` once nothing covers it.
template <class Scene>
void afterRatePrompt(Scene& scene, void (Scene::*begin)()) {
  engine::Ref<Scene> self(&scene);
  rate::ShowIfDue([self, begin] {
    if (Scene* s = self.get()) (s->*begin)();
  });
  rate::CountEvent();
  const RatePopup* prompt = RatePopup::instance(engine::Context::current()).get();
  if (!prompt || !prompt->isShown()) (scene.*begin)();
}

}  // namespace game
