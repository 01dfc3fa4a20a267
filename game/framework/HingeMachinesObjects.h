#pragma once
// The handle of a toy machine (the crane): dragging it moves the target that the machine's jointed arm
// reaches for, and turns the handle towards its focus point.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class HingeMachinesObjects : public engine::Component {
 public:
  static constexpr float kTurnRate = 10;  // fraction of the way per second

  engine::Ref<engine::SceneObject> IK_CCD;
  engine::Ref<engine::SceneObject> focusPoint;
  engine::AudioClipRef grabSound;     // when the handle is taken (a machine answers every touch)
  engine::AudioClipRef releaseSound;  // when it is let go

  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;

  static void describe(engine::TypeBuilder<HingeMachinesObjects>& t);

 private:
  void playSound(const engine::AudioClipRef& clip);
  engine::Vec3 offset, curScreenPoint, curPosition;
};

}  // namespace game
