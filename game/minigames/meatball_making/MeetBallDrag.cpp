/*
 * Handles a held "Meetball" or "Bowl" for the MeetballMaking scene. Pressing the meatball hides
 * its ring and hints, dragging it into the tray area calls the controller, and a release shows the
 * ring and arrow again. Any object with a sprite is also lifted in the draw order while held. The
 * meatball's reactions use meetballMaking unchecked, so findController has to succeed first.
 */
#include "game/minigames/meatball_making/MeetBallDrag.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/minigames/meatball_making/MeetballMaking.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {
constexpr const char* kMeatballName = "Meetball";
constexpr const char* kBowlName = "Bowl";
}  // namespace

bool MeetBallDrag::inTrayArea(engine::Vec3 w) {
  // All four comparisons are strict, so a position exactly on an edge is outside.
  return w.x > kTrayMinX && w.x < kTrayMaxX && w.y > kTrayMinY && w.y < kTrayMaxY;
}

bool MeetBallDrag::isMeatball() const {
  return object().name() == kMeatballName;
}
bool MeetBallDrag::isBowl() const {
  return object().name() == kBowlName;
}

void MeetBallDrag::findController() {
  meetballMaking = engine().world().findComponent<MeetballMaking>();
}

void MeetBallDrag::downReactions() {
  if (isMeatball()) {
    if (SoundManager* s = SoundManager::instance(context()).get()) s->PlayEffect(s->ItemPick);
    MeetballMaking& game = *meetballMaking;
    game.WhiteCircle->setActive(false);
    game.hideCircleIndication();
    game.ArrowIndication->setActive(false);
  }
  if (auto* sprite = getComponent<engine::SpriteRenderer>()) {
    // Read before the held order overwrites it; upReactions restores this value.
    SortingOrder = sprite->sortingOrder;
    sprite->sortingOrder = kHeldSortingOrder;
  }
}

engine::Vec3 MeetBallDrag::dragPosition(engine::Vec3 pointer) {
  engine::Vec3 p = MiniGameDrag::dragPosition(pointer);
  if (isBowl()) {
    // Applied after the base class has worked out the position, so the bowl moves only in x,
    // within its limits, at a fixed height.
    p.x = std::clamp(p.x, kBowlMinX, kBowlMaxX);
    p.y = kBowlY;
  }
  return p;
}

void MeetBallDrag::dragReactions() {
  // Tested during the drag, so reaching the area is enough and no release is needed.
  if (isMeatball() && inTrayArea(transform().position())) meetballMaking->PlacingMeatBallInray();
}

void MeetBallDrag::upReactions() {
  if (isMeatball()) {
    MeetballMaking& game = *meetballMaking;
    // Still to be carried: the arrow to the tray shows again, not the hold hint over the bowl.
    game.WhiteCircle->setActive(true);
    game.ArrowIndication->setActive(true);
  }
  // Runs for every object with a sprite, matching the lift in downReactions.
  if (auto* sprite = getComponent<engine::SpriteRenderer>()) sprite->sortingOrder = SortingOrder;
}

void MeetBallDrag::describe(engine::TypeBuilder<MeetBallDrag>& t) {
  t.base<MiniGameDrag>();
  t.field("SortingOrder", &MeetBallDrag::SortingOrder).field("meetballMaking", &MeetBallDrag::meetballMaking);
}

}  // namespace game
