#pragma once
// A container that celebrates being filled: once the items it holds (its children carrying an
// Interactable) come back up to `fullCount`, the celebration shows. Full at the start is not an event:
// only filling it again is, after one of them was let go somewhere else (a tap that lifts a ball and
// drops it straight back in has filled nothing).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class CelebrateWhenFull : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> container;  // none: this object
  int fullCount = 1;
  engine::Ref<engine::SceneObject> celebration;  // shown each time it is filled
  int holding = 0;                               // read by playthrough scripts
  int timesFilled = 0;
  bool oneWasAway = false;  // a thing of the box lay somewhere else since it was last full

  void start() override;
  void update() override;

  static void describe(engine::TypeBuilder<CelebrateWhenFull>& t);

 private:
  [[nodiscard]] int count() const;
  void noteWhatIsInside();

  std::vector<engine::Ref<engine::SceneObject>> known_;  // everything ever seen inside
};

}  // namespace game
