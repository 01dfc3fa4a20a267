#pragma once
// Fits the user-interface panel it sits on to the device's safe area: the panel's anchors become the safe
// area's fractions of the screen, so whatever is anchored inside the panel stays clear of cut-outs. The
// panel's parent is the full screen (a canvas, or a panel that fills it), and its size is 0 (it spans
// exactly its anchors). It follows the changes SafeAreaDetection announces while it is enabled.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiRect.h"

namespace game {

class SafeAreaPanel : public engine::Component {
 public:
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  /// Fits the panel to `safeArea` (screen pixels, origin bottom-left).
  void RefreshPanel(const engine::Rect& safeArea);

  static void describe(engine::TypeBuilder<SafeAreaPanel>& t) {}

 private:
  void unsubscribe();

  engine::Ref<engine::UiRect> _rectTransform;
  int subscription_ = 0;
};

}  // namespace game
