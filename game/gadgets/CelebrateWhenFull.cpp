/*
 * Every frame the items in the box are remembered and counted, and the celebration shows when the
 * count climbs to fullCount after a remembered item has lain elsewhere. known_ holds the items,
 * holding the last frame's count, and oneWasAway the condition between the two.
 */
#include "game/gadgets/CelebrateWhenFull.h"

#include "engine/core/SceneObject.h"
#include "game/framework/Interactable.h"
#include "game/framework/ItemMover.h"
#include "game/gadgets/ShowCelebration.h"

namespace game {

int CelebrateWhenFull::count() const {
  const engine::SceneObject& box = container ? *container : object();
  int n = 0;
  for (const engine::SceneObject* child : box.children())
    if (child->alive() && child->getComponent<Interactable>()) ++n;
  return n;
}

void CelebrateWhenFull::noteWhatIsInside() {
  const engine::SceneObject& box = container ? *container : object();
  for (engine::SceneObject* child : box.children()) {
    if (!child->alive() || !child->getComponent<Interactable>()) continue;
    bool seen = false;
    // Each item is kept once, however many frames it stays inside.
    for (const auto& k : known_) seen = seen || k.get() == child;
    if (!seen) known_.emplace_back(child);
  }
}

void CelebrateWhenFull::start() {
  holding = count();
  noteWhatIsInside();
}

void CelebrateWhenFull::update() {
  noteWhatIsInside();
  const engine::SceneObject& box = container ? *container : object();
  const engine::SceneObject* held = ItemMover::selectedItem(context()).get();
  // An item in the hand is not away yet. With fullCount 3, lifting one and dropping it back gives
  // 3, 2, 3 with oneWasAway still false, so nothing shows; laying it on a shelf first sets the
  // flag, and its return celebrates.
  for (const auto& k : known_)
    if (k && k->alive() && k->parent() != &box && k.get() != held) oneWasAway = true;
  const int now = count();
  // Comparing with the last frame's count makes this fire on the crossing only, not on every frame
  // the box stays full.
  if (now >= fullCount && holding < fullCount && oneWasAway) {
    ++timesFilled;
    oneWasAway = false;
    gadgets::showCelebration(celebration.get());
  }
  holding = now;
}

void CelebrateWhenFull::describe(engine::TypeBuilder<CelebrateWhenFull>& t) {
  t.field("container", &CelebrateWhenFull::container)
      .field("fullCount", &CelebrateWhenFull::fullCount)
      .field("celebration", &CelebrateWhenFull::celebration)
      .field("holding", &CelebrateWhenFull::holding)
      .field("timesFilled", &CelebrateWhenFull::timesFilled)
      .field("oneWasAway", &CelebrateWhenFull::oneWasAway);
}

}  // namespace game
