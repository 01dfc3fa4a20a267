#pragma once
// The root of a screen-space user interface. Everything below it is laid out in reference pixels of a
// 1920x1080 design screen and scaled to the real screen by height: one reference pixel is
// screenHeight / referenceResolution.y screen pixels, in both directions. So the design's height always
// fits; a wider screen shows more room at the sides (which anchors use), a narrower one less.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Canvas : public Component {
 public:
  static void describe(TypeBuilder<Canvas>& t);
  using Component::describe;

  Vec2 referenceResolution{1920, 1080};  // reference pixels of the design screen
  int sortingOrder = 0;                  // canvases with a higher order draw (and take taps) on top

  /// Screen pixels per reference pixel for a screen `screenHeight` pixels high.
  [[nodiscard]] float scaleFactor(float screenHeight) const;
};

}  // namespace engine
