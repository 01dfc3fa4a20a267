#pragma once
// The common part of the lockers and curtains: the areas they govern, hiding them when closed, and the
// touch subscriptions of a container that works on its own (one driven by another component has none).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"

namespace game {

class TapContainer : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Collider>> arrayOfAreaUnderConsideration;
  bool isToHideAlsoWhenClosed = false;
  bool isWorkingIndependently = true;

  void onEnable() override;
  void onDisable() override;

  virtual void OnTouchBegin(engine::Vec3 screenPosition) = 0;
  /// Clears the pan and drag locks the press set.
  void OnTouchEnded();

  static void describe(engine::TypeBuilder<TapContainer>& t);

 protected:
  /// Lets the governed items be dragged (or not) and turns the areas' colliders on (or off), hiding the
  /// areas when asked. `wholeSubtree`: also every item anywhere below an area.
  void setContents(bool allowed, bool wholeSubtree);

 private:
  int beginId_ = 0, endedId_ = 0;
};

}  // namespace game
