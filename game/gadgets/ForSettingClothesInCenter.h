#pragma once
// A clothes stand: whatever is hung on it stays centred on it.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class ForSettingClothesInCenter : public engine::Component {
 public:
  void update() override;

  static void describe(engine::TypeBuilder<ForSettingClothesInCenter>&) {}
};

}  // namespace game
