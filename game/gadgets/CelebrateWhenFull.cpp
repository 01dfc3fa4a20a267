#include "game/gadgets/CelebrateWhenFull.h"

#include "engine/core/SceneObject.h"
#include "game/framework/Interactable.h"
#include "game/gadgets/ShowCelebration.h"

namespace game {

int CelebrateWhenFull::count() const {
  const engine::SceneObject& box = container ? *container : object();
  int n = 0;
  for (const engine::SceneObject* child : box.children())
    if (child->alive() && child->getComponent<Interactable>()) ++n;
  return n;
}

void CelebrateWhenFull::start() {
  holding = count();
}

void CelebrateWhenFull::update() {
  const int now = count();
  if (now >= fullCount && holding < fullCount) {
    ++timesFilled;
    gadgets::showCelebration(celebration.get());
  }
  holding = now;
}

void CelebrateWhenFull::describe(engine::TypeBuilder<CelebrateWhenFull>& t) {
  t.field("container", &CelebrateWhenFull::container)
      .field("fullCount", &CelebrateWhenFull::fullCount)
      .field("celebration", &CelebrateWhenFull::celebration)
      .field("holding", &CelebrateWhenFull::holding)
      .field("timesFilled", &CelebrateWhenFull::timesFilled);
}

}  // namespace game
