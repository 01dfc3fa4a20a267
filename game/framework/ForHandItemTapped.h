#pragma once
// A tap on a picture (a thing drawn in a character's hand) hands a real item to the finger at once; the
// drag engine carries it from there and drops it on release.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/Interactable.h"

namespace game {

class ForHandItemTapped : public engine::Component {
 public:
  engine::Ref<Interactable> ObjectToSwitch;

  void start() override;
  void update() override;

  static void describe(engine::TypeBuilder<ForHandItemTapped>& t);

 private:
  engine::Ref<engine::BoxCollider> myCollider;
  bool isTapped = false;
};

}  // namespace game
