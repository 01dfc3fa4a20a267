#pragma once
// On an anchor point inside a locker: an item that arrives here later (one sent home by a reset, say) takes
// the locker's lock, so a closed wardrobe never hands out what just came back into it.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/LockerObject.h"

namespace game {

class ForHandlingLockerOnReset : public engine::Component {
 public:
  engine::Ref<LockerObject> myLocker;

  void start() override { hasChild = false; }
  void update() override;

  static void describe(engine::TypeBuilder<ForHandlingLockerOnReset>& t);

 private:
  bool hasChild = false;
};

}  // namespace game
