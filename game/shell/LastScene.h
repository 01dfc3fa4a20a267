#pragma once
// The finale after the burger shop: 1.6 s after the scene starts the text starts its "TextMoving" clip and
// the home and selection buttons appear.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class LastScene : public engine::Component {
 public:
  static constexpr float kButtonsDelaySeconds = 1.6f;

  engine::Ref<engine::SceneObject> Text;             // carries an animation player with the clip "TextMoving"
  engine::Ref<engine::SceneObject> HomeButton;       // inactive in the scene
  engine::Ref<engine::SceneObject> SelectionButton;  // inactive in the scene

  void start() override;

  /// Called kButtonsDelaySeconds after the scene starts.
  void ChangeAnimation();

  // Click handlers, bound in the scene.
  void HomeButtonFunction();
  void SelectionButtonFunction();

  static void describe(engine::TypeBuilder<LastScene>& t);
};

}  // namespace game
