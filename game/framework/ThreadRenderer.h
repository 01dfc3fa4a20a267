#pragma once
// Draws a polyline (a cord, a string) through a list of points, following them every frame.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/LineRenderer.h"

namespace game {

class ThreadRenderer : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> arrayOfThreadPoints;

  void start() override;
  void update() override;
  [[nodiscard]] engine::LineRenderer& line();

  static void describe(engine::TypeBuilder<ThreadRenderer>& t);

 private:
  engine::Ref<engine::LineRenderer> lineRenderer;
  int length = 0;
};

}  // namespace game
