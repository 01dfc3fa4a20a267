#pragma once
// Leaves for a named scene on the device back key, loading it in the background. Only the first press
// counts: holding or pressing again starts no second load.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class BackButtonScript : public engine::Component {
 public:
  std::string goToSceneName;

  void update() override;

  static void describe(engine::TypeBuilder<BackButtonScript>& t);

 private:
  bool stop = false;  // the back key has been handled
};

}  // namespace game
