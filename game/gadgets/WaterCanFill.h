#pragma once
// The garden's tap. A tap on its handle turns the water on or off; the running water fills the can
// standing under it, and with no can (or a full one) it makes a puddle that grows up to scale 1 and dries
// up again once the tap is off.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/AnimationClip.h"

namespace game {

class WaterCanFill : public engine::Component {
 public:
  static constexpr float kPuddlePerSecond = 0.1f;

  engine::Ref<engine::SceneObject> WaterCan;  // carries the WaterCan component
  engine::Ref<engine::SceneObject>
      CheckChildOf;                             // the can stands under the tap while it is this point's child
  engine::Ref<engine::SceneObject> TapToPress;  // box collider (tap zone), animator, child 0 the stream
  engine::AnimationClipRef TapOn, TapOff;       // their names are the animator's states
  engine::Ref<engine::SceneObject> GroundSplash;  // the puddle, grown by its local scale
  engine::AudioClipRef TapClick;

  void onEnable() override;
  void onDisable() override;
  void start() override;
  void update() override;

  [[nodiscard]] bool isTurnedOn() const { return isTurned; }

  static void describe(engine::TypeBuilder<WaterCanFill>& t);

 private:
  void setFilling(bool on);

  bool hasChild = false;
  engine::Ref<engine::AudioSource> WaterRunning;
  bool isTurned = false;
  int targetId_ = 0;
};

}  // namespace game
