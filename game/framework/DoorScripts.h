#pragma once
// A door of a pretend-play room that leads to another room. A tap on the closed door opens it and shows
// its "next" button; a tap on the open door closes it again. Only a tap counts: a press that moves on (a
// pan of the room that began on the door) leaves it as it was. The button draws the splash curtain and loads
// the door's room 2 s later; no advertisement is shown on the way. The button stands beside its own door
// (right of it, or left where the screen ends) and goes, the door shutting quietly, once the door has
// left the screen.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/PointerEvent.h"
#include "engine/ui/Button.h"

namespace game {

class DoorScripts : public engine::Component {
 public:
  static constexpr float kLeaveDelay = 2;  // seconds from the press to the load

  engine::Ref<engine::SceneObject> openDoor;
  engine::Ref<engine::SceneObject> closeDoor;
  engine::Ref<engine::Button> nextButton;
  std::string nextSceneName;
  engine::AudioClipRef openingSound, closingSound;

  void onEnable() override;
  void onDisable() override;
  void start() override;
  void lateUpdate() override;

  /// A finger that travels farther than this share of the screen's height between its press and its
  /// lift was panning, not tapping.
  static constexpr float kTapSlop = 0.03f;

  void OnTouchBegin(const engine::PointerEvent& press);
  void OnTouchEnded(const engine::PointerEvent& lift);

  static void describe(engine::TypeBuilder<DoorScripts>& t);

 private:
  void lockTheDoor();
  /// Shut without a sound, the button gone: the door was panned out of view.
  void shutQuietly();
  void openTheDoor();
  void GoToNextScene();
  engine::Task leave();

  bool stop = false;
  /// The door's picture shown now, if a press at `world` lands on it; nullptr otherwise.
  [[nodiscard]] engine::SceneObject* hitPicture(engine::Vec2 world);
  int beginId_ = 0, endedId_ = 0, targetId_ = 0;
  bool pressed_ = false;  // the door took the press of the finger now down
  engine::PointerEvent press_;
};

}  // namespace game
