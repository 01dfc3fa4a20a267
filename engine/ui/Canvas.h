#pragma once
// The root of a screen-space user interface. Everything below it is laid out in reference pixels of a
// 1920x1080 design screen and scaled so the whole design screen fits, as the camera does for the world: one
// reference pixel is the smaller of screenHeight / referenceResolution.y and screenWidth /
// referenceResolution.x screen pixels, in both directions. A wider screen shows more room at the sides, a
// taller one more above and below (which anchors use); a centred element never leaves the screen.
#include <cstdint>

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

  /// Screen pixels per reference pixel for a screen of `screen` pixels.
  [[nodiscard]] float scaleFactor(Vec2 screen) const;
  /// The same fit for a canvas of the default 1920x1080 reference.
  [[nodiscard]] static float designFit(Vec2 screen, Vec2 reference = {1920, 1080});

  // While enabled it is listed in the user-interface system, which so finds the canvases without
  // looking at every object of the scene each frame.
  void onEnable() override;
  void onDisable() override;
  /// Creation order, for canvases of the same sorting order.
  [[nodiscard]] uint64_t creationSerial() const { return serial_; }

 private:
  uint64_t serial_ = nextSerial();
  static uint64_t nextSerial();
};

}  // namespace engine
