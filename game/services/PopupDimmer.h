#pragma once
// The dark layer behind a popup. It covers the whole screen whatever its parents are laid out to: a
// popup's SafeAreaPanel keeps the popup's buttons clear of cut-outs, and the shade behind them must still
// reach the screen's edges.
//
// The advertising banner lies over every scene, so a popup of a scene is drawn below it. While such a popup
// is open the banner shades itself the same way and takes no taps (see HouseAdProvider): a child tapping
// the strip above a notice must not end up at the grown-ups' gate. `belowBanner` false marks a card drawn
// above the banner (the network's own cards), whose shade already covers it.
//
// It sits on an object with a UiRect and an Image below a canvas. While hidden it keeps the rect the scene
// gives it (laid out under the banner's strip, like everything else that waits to appear); while enabled it
// lays the rect out again every frame, after the others have moved theirs (a safe area that changes).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class PopupDimmer : public engine::Component {
 public:
  /// The dimmers enabled now (one list per engine: see Context::session).
  struct Session {
    std::vector<engine::Ref<PopupDimmer>> open;
  };

  bool belowBanner = true;  // false: drawn above the banner (full-screen advertisements)

  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

  /// Lays the rect out over the screen now.
  void fit();
  /// Where the shade lies now, in screen pixels (origin bottom-left).
  [[nodiscard]] engine::Rect target() const;

  /// A popup drawn below the banner is open: the banner is to be shaded and closed to taps.
  [[nodiscard]] static bool popupBelowBanner(engine::Context& c);

  static void describe(engine::TypeBuilder<PopupDimmer>& t) {
    t.field("belowBanner", &PopupDimmer::belowBanner);
  }

 private:
  /// Screen pixels per reference pixel of the canvas the dimmer is drawn on.
  [[nodiscard]] float unit() const;
};

}  // namespace game
