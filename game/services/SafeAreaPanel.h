#pragma once
// Fits the user-interface panel it sits on to the device's safe area: the panel's anchors become the safe
// area's fractions of the screen, so whatever is anchored inside the panel stays clear of cut-outs. The
// panel's parent is the full screen (a canvas, or a panel that fills it), and its size is 0 (it spans
// exactly its anchors). It follows the changes SafeAreaDetection announces while it is enabled.
//
// Insets a device reports larger than any real cut-out (or that overlap) are clamped to a quarter of the
// screen on each side, so the middle half of the design always stays on screen. A panel whose content is
// wider or taller than the safe area leaves (four chain cards across a narrow tablet, the banner strip
// beside a cut-out) names that content's size in `fitSize`: it then shrinks about its pivot until the
// content fits whole.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiRect.h"

namespace game {

class SafeAreaPanel : public engine::Component {
 public:
  static constexpr float kMostInset = 0.25f;  // of the screen's width or height, on each side

  engine::Vec2 fitSize{0, 0};  // reference pixels kept whole inside the safe area; 0: no shrinking

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  /// Fits the panel to `safeArea` (screen pixels, origin bottom-left).
  void RefreshPanel(const engine::Rect& safeArea);

  /// `safeArea` with each inset from a `width` x `height` screen clamped to kMostInset of the screen.
  [[nodiscard]] static engine::Rect clamped(const engine::Rect& safeArea, float width, float height);

  static void describe(engine::TypeBuilder<SafeAreaPanel>& t);

 private:
  void unsubscribe();

  engine::Ref<engine::UiRect> _rectTransform;
  int subscription_ = 0;
};

}  // namespace game
