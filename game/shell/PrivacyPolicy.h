#pragma once
// The privacy panel of the main menu: opened from the privacy button, confirmed with its OK button. The
// confirmation is remembered in the settings store ("Privacy" = 1), so later visits start without it.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class PrivacyPolicy : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> privacyPanel;

  /// The back key closes the notice when it was opened from the privacy button (it was confirmed before);
  /// the first-run notice waits for its OK button.
  void update() override;

  // Click handlers, bound in the scene.
  void ShowPrivacy();
  void PrivacyOkay();

  static void describe(engine::TypeBuilder<PrivacyPolicy>& t);
};

}  // namespace game
