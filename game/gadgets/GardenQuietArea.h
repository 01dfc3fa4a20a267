#pragma once
// Beside a placing area whose placing sound loops (the paddling pool splashing while a toy floats in
// it): once every point of the area is empty again, the loop stops, so a sound never goes on for a toy
// that was taken out.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/PlacingObjectData.h"

namespace game {

class GardenQuietArea : public engine::Component {
 public:
  bool holding = false;  // something sits on one of the area's points
  bool looping = false;  // the area's loop is playing (read each frame)

  void start() override;
  void update() override;

  static void describe(engine::TypeBuilder<GardenQuietArea>& t);

 private:
  engine::Ref<PlacingObjectData> area_;
};

}  // namespace game
