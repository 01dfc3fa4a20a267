/*
 * Locks the tool at release, then lets the tag of its topmost ancestor decide: a tool outside the
 * patch is unlocked here, while one inside stays locked until the subclass's actOn() sequence
 * unlocks it.
 */
#include "game/gadgets/GardenTool.h"

#include "engine/core/SceneObject.h"
#include "game/gadgets/MudDigging.h"

namespace game {

void GardenTool::start() {
  watched_ = toolItem();
  endedId_ = watched_->OnTouchEnded.add(this, [this] {
    watched_->isAllowToDrag = false;
    startCoroutine(releaseCheck());
  });
}

void GardenTool::onDestroy() {
  if (watched_ && endedId_) watched_->OnTouchEnded.remove(endedId_);
}

engine::Task GardenTool::releaseCheck() {
  co_await engine::wait(kSettleSeconds);
  engine::SceneObject* root = &object();
  while (root->parent()) root = root->parent();
  if (!root->compareTag(MudDigging::kMudAreaTag)) {
    watched_->isAllowToDrag = true;
    co_return;
  }
  actOn(*root);
}

}  // namespace game
