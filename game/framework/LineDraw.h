#pragma once
// A two-point line from a fixed start to a point that moves.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/LineRenderer.h"

namespace game {

class LineDraw : public engine::Component {
 public:
  engine::Ref<engine::LineRenderer> line;
  engine::Ref<engine::SceneObject> StartingPoint, EndingPoint;

  void start() override;
  void update() override;

  static void describe(engine::TypeBuilder<LineDraw>& t);
};

}  // namespace game
