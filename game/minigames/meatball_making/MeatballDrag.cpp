/*
 * Lets a finished meatball be carried from the bowl to the tray. A press hides the ring and hints
 * and lifts the sprite; each drag step tests the position and, inside the tray area, passes
 * control to MeatballMaking, which removes this component. A release before that brings the ring
 * and arrow back. For the meatball, findController must have found the scene before these
 * reactions run.
 */
#include "game/minigames/meatball_making/MeatballDrag.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/minigames/meatball_making/MeatballMaking.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {
constexpr const char* kMeatballName = "Meetball";
constexpr const char* kBowlName = "Bowl";
}  // namespace

bool MeatballDrag::inTrayArea(engine::Vec3 w) {
  // All four bounds are exclusive: x = 0 with y = -2 is inside, while x exactly at kTrayMaxX is
  // not.
  return w.x > kTrayMinX && w.x < kTrayMaxX && w.y > kTrayMinY && w.y < kTrayMaxY;
}

bool MeatballDrag::isMeatball() const {
  return object().name() == kMeatballName;
}
bool MeatballDrag::isBowl() const {
  return object().name() == kBowlName;
}

void MeatballDrag::findController() {
  meatballMaking = engine().world().findComponent<MeatballMaking>();
}

void MeatballDrag::downReactions() {
  if (isMeatball()) {
    if (SoundManager* s = SoundManager::instance(context()).get()) s->PlayEffect(s->ItemPick);
    MeatballMaking& game = *meatballMaking;
    game.WhiteCircle->setActive(false);
    game.hideCircleIndication();
    game.ArrowIndication->setActive(false);
  }
  if (auto* sprite = getComponent<engine::SpriteRenderer>()) {
    // Saved afresh at each press, for upReactions to put back.
    SortingOrder = sprite->sortingOrder;
    sprite->sortingOrder = kHeldSortingOrder;
  }
}

engine::Vec3 MeatballDrag::dragPosition(engine::Vec3 pointer) {
  engine::Vec3 p = MiniGameDrag::dragPosition(pointer);
  if (isBowl()) {
    // The bowl can slide only sideways: an x of 5 is held at 2.44, and y stays at -1.53 wherever
    // the pointer goes.
    p.x = std::clamp(p.x, kBowlMinX, kBowlMaxX);
    p.y = kBowlY;
  }
  return p;
}

void MeatballDrag::dragReactions() {
  // The meatball is placed during the drag, without a release. The call destroys this component,
  // so add nothing after it.
  if (isMeatball() && inTrayArea(transform().position())) meatballMaking->PlacingMeatballInTray();
}

void MeatballDrag::upReactions() {
  if (isMeatball()) {
    MeatballMaking& game = *meatballMaking;
    // Still to be carried: the arrow to the tray shows again, not the hold hint over the bowl.
    game.WhiteCircle->setActive(true);
    game.ArrowIndication->setActive(true);
  }
  if (auto* sprite = getComponent<engine::SpriteRenderer>()) sprite->sortingOrder = SortingOrder;
}

void MeatballDrag::describe(engine::TypeBuilder<MeatballDrag>& t) {
  t.base<MiniGameDrag>();
  t.field("SortingOrder", &MeatballDrag::SortingOrder).field("meatballMaking", &MeatballDrag::meatballMaking);
}

}  // namespace game
