#pragma once
// The tap on the patty lying on the grill: added when a side of the patty is done, it hands the tap to
// the shop and removes itself, so the patty answers one tap per cooked side.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class ShopScene;

class PattyBtnPress : public engine::Component {
 public:
  engine::Ref<ShopScene> shopscene;

  void start() override;
  void onPointerDown() override;

  static void describe(engine::TypeBuilder<PattyBtnPress>& t);
};

}  // namespace game
