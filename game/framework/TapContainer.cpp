#include "game/framework/TapContainer.h"

#include "engine/core/SceneObject.h"
#include "game/framework/ContainerContents.h"
#include "game/framework/MainScript.h"

namespace game {

void TapContainer::onEnable() {
  if (!isWorkingIndependently) return;
  beginId_ = MainScript::TouchBegin.add(this, [this](engine::Vec3 p) { OnTouchBegin(p); });
  endedId_ = MainScript::TouchEnded.add(this, [this] { OnTouchEnded(); });
}

void TapContainer::onDisable() {
  if (beginId_) MainScript::TouchBegin.remove(beginId_);
  if (endedId_) MainScript::TouchEnded.remove(endedId_);
  beginId_ = endedId_ = 0;
}

void TapContainer::OnTouchEnded() {
  releaseContainerLocks(false);
}

void TapContainer::setContents(bool allowed, bool wholeSubtree) {
  setGovernedItemsDraggable(arrayOfAreaUnderConsideration, allowed, false, wholeSubtree);
  for (auto& ref : arrayOfAreaUnderConsideration) {
    engine::Collider& c = ref.checked("arrayOfAreaUnderConsideration");
    c.setEnabled(allowed);
    if (isToHideAlsoWhenClosed) c.object().setActive(allowed);
  }
}

void TapContainer::describe(engine::TypeBuilder<TapContainer>& t) {
  t.field("arrayOfAreaUnderConsideration", &TapContainer::arrayOfAreaUnderConsideration)
      .field("isToHideAlsoWhenClosed", &TapContainer::isToHideAlsoWhenClosed)
      .field("isWorkingIndependently", &TapContainer::isWorkingIndependently);
}

}  // namespace game
