#pragma once
// Drives a character's instrument-playing state from what sits in an area: the area object's first child
// is its point; a guitar there plays "PlayGuitar", a drum ("Baja") "PlayBaja", and once the point empties
// "Ideal Position" is played once. Nothing is played before the first instrument arrives.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class PlacingObjectDataEventHandler : public engine::Component {
 public:
  static constexpr const char* kGuitar = "Guitar";
  static constexpr const char* kDrum = "Baja";
  static constexpr const char* kPlayGuitar = "PlayGuitar";
  static constexpr const char* kPlayDrum = "PlayBaja";
  static constexpr const char* kIdle = "Ideal Position";

  engine::Ref<engine::SceneObject> character;  // carries the animator

  void update() override;

  static void describe(engine::TypeBuilder<PlacingObjectDataEventHandler>& t);

 private:
  bool check = true;
};

}  // namespace game
