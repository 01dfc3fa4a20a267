#pragma once
// One of a pair of parts that belong to one carrier item (two maracas in their case): each part can be
// put into a hand, and both go back to the carrier together.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"

namespace game {

class HandlingTwoItems : public engine::Component {
 public:
  static constexpr float kBackSeconds = 0.8f;

  bool isHanded = false;
  engine::Ref<HandlingTwoItems> MySecondBrother;

  void start() override;

  void SetInHands();
  void BackToInitial();
  void CallFromBrother();
  [[nodiscard]] int GetHighestSortingOrder() const;

  static void describe(engine::TypeBuilder<HandlingTwoItems>& t);

 private:
  void goHome();

  engine::Ref<engine::BoxCollider> myCollider;
  engine::Vec3 initialPos;
  engine::Ref<engine::SceneObject> initialParent;
};

}  // namespace game
