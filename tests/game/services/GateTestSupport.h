#pragma once
// A grown-up answering the gate's question, for tests of the ways out of the game that go through it.
#include <string>

#include "engine/ui/Button.h"
#include "game/services/ParentalGate.h"

namespace servicestest {

/// Taps the right keys (or, for a wrong answer, a wrong last key) on the open gate. False when no gate
/// is asking.
inline bool answerGate(bool right = true) {
  game::ParentalGate* gate = game::ParentalGate::instance(engine::Context::current()).get();
  if (!gate || !game::ParentalGate::isAsking() || gate->keys.size() != 10) return false;
  for (int i = 0; i < game::ParentalGate::kDigits; ++i) {
    if (gate->rightAnswer < 0) return false;
    const bool last = i + 1 == game::ParentalGate::kDigits;
    const int digit = right || !last ? gate->rightAnswer : (gate->rightAnswer + 1) % 10;
    gate->keys[static_cast<size_t>(digit)]->invokeClick();
  }
  return true;
}

}  // namespace servicestest
