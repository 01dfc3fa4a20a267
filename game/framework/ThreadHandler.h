#pragma once
// On a corded thing: when it is pressed every cord of the room ("Thread") is drawn above the scene, so a
// cord never hides behind what it is carried over.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class ThreadHandler : public engine::Component {
 public:
  static constexpr const char* kThreadTag = "Thread";

  void onPointerDown() override;

  static void describe(engine::TypeBuilder<ThreadHandler>&) {}
};

}  // namespace game
