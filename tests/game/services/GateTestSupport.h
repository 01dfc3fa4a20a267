#pragma once
// A grown-up answering the gate's question, for tests of the ways out of the game that go through it.
#include "engine/ui/Button.h"
#include "game/services/ParentalGate.h"

namespace servicestest {

/// Clicks the right answer (or a wrong one) on the open gate. False when no gate is asking.
inline bool answerGate(bool right = true) {
  game::ParentalGate* gate = game::ParentalGate::instance(engine::Context::current()).get();
  if (!gate || !game::ParentalGate::isAsking() || gate->answerButtons.size() != 3) return false;
  const int pick = right ? gate->rightAnswer : (gate->rightAnswer + 1) % 3;
  gate->answerButtons[static_cast<size_t>(pick)]->invokeClick();
  return true;
}

}  // namespace servicestest
