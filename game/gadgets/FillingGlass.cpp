/*
 * Moves a juice level up and down by scaling a sprite. FillMe raises it by one frame's share per
 * call, Sip lowers it by the seconds it is handed, and both steer the two flags that hasDrink
 * reads.
 */
#include "game/gadgets/FillingGlass.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/runtime/Engine.h"
#include "game/gadgets/GadgetSupport.h"
#include "game/state/SoundManager.h"

namespace game {

using gadgets::levelHeight;
using gadgets::setLevelHeight;

void FillingGlass::FillMe() {
  if (isFilled) return;
  // Pouring ends a drink in progress, so a half-drunk glass offers nothing again until it is full.
  drinking_ = false;
  engine::SpriteRenderer& layer = *MyFillingLayer;
  const float h = levelHeight(layer);
  // The level is tested before it grows, so the full flag, effect and sound come on the call after
  // it reaches 0.33, about 3.3 s from empty.
  if (h < kFull) {
    setLevelHeight(layer, h + kFillPerSecond * engine().clock().deltaTime());
    return;
  }
  isFilled = true;
  if (filledEffect) filledEffect->play();
  if (filledSound && SoundManager::instance(context()))
    SoundManager::instance(context())->PlayEffect(filledSound);
}

bool FillingGlass::Sip(float seconds) {
  if (!hasDrink()) return false;
  // Begun, it is no longer full: the juicer may top it up.
  isFilled = false;
  drinking_ = true;
  engine::SpriteRenderer& layer = *MyFillingLayer;
  const float h = std::max(0.0f, levelHeight(layer) - kDrinkPerSecond * seconds);
  setLevelHeight(layer, h);
  // True comes only from the sip that empties the glass; 0.33 at 0.3 a second lasts 1.1 s.
  if (h > 0) return false;
  drinking_ = false;
  return true;
}

void FillingGlass::ResetMe() {
  isFilled = false;
  drinking_ = false;
  setLevelHeight(*MyFillingLayer, 0);
}

void FillingGlass::describe(engine::TypeBuilder<FillingGlass>& t) {
  t.field("MyFillingLayer", &FillingGlass::MyFillingLayer)
      .field("isFilled", &FillingGlass::isFilled)
      .field("filledEffect", &FillingGlass::filledEffect)
      .field("filledSound", &FillingGlass::filledSound);
  t.op("ResetMe", &FillingGlass::ResetMe);
}

}  // namespace game
