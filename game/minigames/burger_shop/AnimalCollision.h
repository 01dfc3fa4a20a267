#pragma once
// The hand-over of the finished burger: added to the plate when the last sauce is on it. When the
// carried plate touches the customer, the plate goes, the customer gives its thumbs up and, 1.5 s later,
// walks off.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class ShopScene;

class AnimalCollision : public engine::Component {
 public:
  void start() override;
  void onTriggerEnter(engine::Collider& other) override;

  static void describe(engine::TypeBuilder<AnimalCollision>& t);

 private:
  void ElephantMoving();
  void FemaleDuckMoving();
  void RabbitMoving();
  void MaleDuckMoving();
  void HippoMoving();
  void RemoveIndication();
  void leave();

  engine::Ref<ShopScene> shopScene;
};

}  // namespace game
