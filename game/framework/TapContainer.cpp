/*
 * A container that works on its own subscribes to touch begin and end and registers a press target
 * while it is enabled. The target decides whether a press lands on one of its pictures, and a
 * press it owns reaches the derived class through OnTouchBegin(). Derived classes open and close
 * their areas through setContents().
 */
#include "game/framework/TapContainer.h"

#include "engine/core/SceneObject.h"
#include "engine/input/PointerRouter.h"
#include "engine/runtime/Engine.h"
#include "game/framework/ContainerContents.h"
#include "game/framework/MainScript.h"

namespace game {

void TapContainer::onEnable() {
  // All three ids stay 0 in this case, so onDisable() has nothing to remove.
  if (!isWorkingIndependently) return;
  beginId_ = MainScript::TouchBegin(context()).add(this, [this](const engine::PointerEvent& p) {
    if (p.isFor(this)) OnTouchBegin(p);
  });
  // Unlike the begin handler this one does not test isFor(), so the end of any touch releases the
  // locks.
  endedId_ =
      MainScript::TouchEnded(context()).add(this, [this](const engine::PointerEvent&) { OnTouchEnded(); });
  targetId_ = engine().pointer().addPressTarget(
      *this, [this](const engine::PointerEvent& p) -> std::optional<long long> {
        // Returning no key keeps the container out of the contest for this press, whether taps are
        // barred or no picture was hit.
        if (!containerTapAllowed()) return std::nullopt;
        engine::SceneObject* picture = hitPicture(p.world);
        if (!picture) return std::nullopt;
        return pressKeyOf(engine(), *picture, p);
      });
}

void TapContainer::onDisable() {
  if (beginId_) MainScript::TouchBegin(context()).remove(beginId_);
  if (endedId_) MainScript::TouchEnded(context()).remove(endedId_);
  if (targetId_) engine().pointer().removePressTarget(targetId_);
  // Zero means not subscribed, so a second disable cannot remove an id twice.
  beginId_ = endedId_ = targetId_ = 0;
}

void TapContainer::OnTouchEnded() {
  releaseContainerLocks(false);
}

void TapContainer::setContents(bool allowed, bool wholeSubtree) {
  setGovernedItemsDraggable(arrayOfAreaUnderConsideration, allowed, false, wholeSubtree);
  for (auto& ref : arrayOfAreaUnderConsideration) {
    engine::Collider& c = ref.checked("arrayOfAreaUnderConsideration");
    c.setEnabled(allowed);
    // Hiding is optional, but the collider is switched in either case, so a closed area that stays
    // visible still has its collider off.
    if (isToHideAlsoWhenClosed) c.object().setActive(allowed);
  }
}

void TapContainer::describe(engine::TypeBuilder<TapContainer>& t) {
  t.field("arrayOfAreaUnderConsideration", &TapContainer::arrayOfAreaUnderConsideration)
      .field("isToHideAlsoWhenClosed", &TapContainer::isToHideAlsoWhenClosed)
      .field("isWorkingIndependently", &TapContainer::isWorkingIndependently);
}

}  // namespace game
