#include "engine/ui/Canvas.h"

namespace engine {

void Canvas::describe(TypeBuilder<Canvas>& t) {
  t.field("referenceResolution", &Canvas::referenceResolution);
  t.field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::scaleFactor(float screenHeight) const {
  return referenceResolution.y > 0 ? screenHeight / referenceResolution.y : 1.0f;
}

}  // namespace engine
