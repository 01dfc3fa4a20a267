#pragma once
// The dark layer behind a popup. It covers the whole screen whatever its parents are laid out to: a
// popup's SafeAreaPanel keeps the popup's buttons clear of cut-outs, and the shade behind them must still
// reach the screen's edges. While the advertising banner is on the screen it leaves the banner's strip at
// the top uncovered (the banner stays above the popup), and the moment a scene hides the banner it covers
// that strip too.
//
// It sits on an object with a UiRect and an Image below a canvas. While hidden it keeps the rect the scene
// gives it (laid out under the banner's strip, like everything else that waits to appear); while enabled it
// lays the rect out again every frame, after the others have moved theirs (a safe area that changes, a
// banner that comes or goes).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class PopupDimmer : public engine::Component {
 public:
  bool belowBanner = true;   // false: covers the banner too (full-screen advertisements)
  float bannerHeight = 150;  // reference pixels the banner takes at the top of the screen

  void onEnable() override;
  void lateUpdate() override;

  /// Lays the rect out over the screen now.
  void fit();
  /// Where the shade lies now, in screen pixels (origin bottom-left).
  [[nodiscard]] engine::Rect target() const;

  static void describe(engine::TypeBuilder<PopupDimmer>& t) {
    t.field("belowBanner", &PopupDimmer::belowBanner);
    t.field("bannerHeight", &PopupDimmer::bannerHeight);
  }

 private:
  /// Screen pixels per reference pixel of the canvas the dimmer is drawn on.
  [[nodiscard]] float unit() const;
};

}  // namespace game
