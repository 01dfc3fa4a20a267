#pragma once
// A bed whose own collider is switched off while something lies on it, so a press on the one lying there
// reaches it and not the bed.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class HandlingBedIssue : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> myChild;  // the bed's anchor point

  void update() override;

  static void describe(engine::TypeBuilder<HandlingBedIssue>& t);

 private:
  bool hasChild = false;
};

}  // namespace game
