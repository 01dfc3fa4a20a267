#include "game/gadgets/FillingGlass.h"

#include "engine/core/Clock.h"
#include "engine/runtime/Engine.h"
#include "game/gadgets/GadgetSupport.h"
#include "game/state/SoundManager.h"

namespace game {

using gadgets::levelHeight;
using gadgets::setLevelHeight;

void FillingGlass::FillMe() {
  if (isFilled) return;
  engine::SpriteRenderer& layer = *MyFillingLayer;
  const float h = levelHeight(layer);
  if (h < kFull) {
    setLevelHeight(layer, h + kFillPerSecond * engine().clock().deltaTime());
    return;
  }
  isFilled = true;
  if (filledEffect) filledEffect->play();
  if (filledSound && SoundManager::instance(context()))
    SoundManager::instance(context())->PlayEffect(filledSound);
}

void FillingGlass::ResetMe() {
  isFilled = false;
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
