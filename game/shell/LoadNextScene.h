#pragma once
// A button that hops to a build scene by number through the "Loading" transition.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace game {

class LoadNextScene : public engine::Component {
 public:
  int SceneToLoad = 0;                   // build number of the target; must match the build list
  engine::Ref<engine::Button> myButton;  // the button on this object, found when the scene starts
  bool IsSetting = false;                // also record the number as the chain progress

  void start() override;

  /// The click handler.
  void LoadScene();

  static void describe(engine::TypeBuilder<LoadNextScene>& t);
};

}  // namespace game
