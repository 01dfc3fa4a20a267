#pragma once
// A dancing party light: it changes to a random colour of its list every 0.5 to 1 s.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class DancingLights : public engine::Component {
 public:
  std::vector<engine::Color> ColorToChange;

  // A cycle starts when enabled and again at the scene start, so two run side by side from then on.
  void onEnable() override;
  void start() override;
  void onDisable() override;

  static void describe(engine::TypeBuilder<DancingLights>& t);

 private:
  void setRandomColor();
  engine::Task cycle();
};

}  // namespace game
