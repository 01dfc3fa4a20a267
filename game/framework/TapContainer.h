#pragma once
// The common part of the lockers and curtains: the areas they govern, hiding them when closed, and the
// touch subscriptions of a container that works on its own (one driven by another component has none).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/PointerEvent.h"
#include "engine/physics/Collider.h"

namespace game {

class TapContainer : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Collider>> arrayOfAreaUnderConsideration;
  bool isToHideAlsoWhenClosed = false;
  bool isWorkingIndependently = true;

  void onEnable() override;
  void onDisable() override;

  /// A press this container owns (it is drawn on top under the finger, see hitPicture()).
  virtual void OnTouchBegin(const engine::PointerEvent& press) = 0;
  /// Clears the pan lock the press set.
  void OnTouchEnded();
  /// The picture of this container a press at `world` lands on now, or nullptr.
  [[nodiscard]] virtual engine::SceneObject* hitPicture(engine::Vec2 world) = 0;

  static void describe(engine::TypeBuilder<TapContainer>& t);

 protected:
  /// Lets the governed items be dragged (or not) and turns the areas' colliders on (or off), hiding the
  /// areas when asked. `wholeSubtree`: also every item anywhere below an area.
  void setContents(bool allowed, bool wholeSubtree);

 private:
  int beginId_ = 0, endedId_ = 0, targetId_ = 0;
};

}  // namespace game
