#pragma once
// The touch dispatcher of a pretend-play scene. It turns the primary pointer, as the engine's pointer
// router follows it, into three scene-wide events (began, moved, ended) and publishes the scene values the
// rest of the framework reads: the background, half its height, and the lowest sorting order of items
// standing in the world.
//
// It also keeps the room's memory (game/state/RoomMemory): at the end of the room's first frame (every part
// of the room has started and its animations have taken their first pose; nothing is drawn yet), what was
// left in it comes back (a room entered through a door shows that door), and while it is played what changed
// is stored every kRememberEvery seconds.
//
// Subscribers add their handlers when they are enabled and remove the same handlers when they are
// disabled; handlers run in the order they were added, each at the callback boundary on its own.
// Only the beginning of a touch is tested against the user interface: a touch that began on a button
// still raises TouchMoved and TouchEnded, and subscribers that did not take its beginning ignore those
// through their own state.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/Math.h"
#include "engine/core/MulticastEvent.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/PointerEvent.h"

namespace game {

/// Handler types, named as the events are. Each carries the finger, its screen point and its world point;
/// a press also names the press target drawn on top under it (PointerEvent::owner).
using TouchBeginHandler = engine::MulticastEvent<const engine::PointerEvent&>;
using TouchMovedHandler = engine::MulticastEvent<const engine::PointerEvent&>;
using TouchEndedHandler = engine::MulticastEvent<const engine::PointerEvent&>;

class MainScript : public engine::Component {
 public:
  /// What MainScript keeps for the whole session (one per engine: see Context::session). The events
  /// belong to no one dispatcher: a subscriber may be enabled before the room's MainScript wakes.
  struct Session {
    engine::Ref<MainScript> instance;  // the one created last
    /// A touch began outside the user interface.
    TouchBeginHandler TouchBegin;
    /// The first touch moved this frame.
    TouchMovedHandler TouchMoved;
    /// The first touch ended this frame (a cancelled touch raises nothing).
    TouchEndedHandler TouchEnded;
    /// Half the height (world units) of the background's sprite bounds, set on creation.
    float maxHeightFromCenter = 0;
  };
  static engine::Ref<MainScript>& instance(engine::Context& c) { return c.session<Session>().instance; }
  static TouchBeginHandler& TouchBegin(engine::Context& c) { return c.session<Session>().TouchBegin; }
  static TouchMovedHandler& TouchMoved(engine::Context& c) { return c.session<Session>().TouchMoved; }
  static TouchEndedHandler& TouchEnded(engine::Context& c) { return c.session<Session>().TouchEnded; }
  static float& maxHeightFromCenter(engine::Context& c) { return c.session<Session>().maxHeightFromCenter; }

  bool multiTouch = false;                       // handed to the device when the scene starts
  engine::Ref<engine::SceneObject> bgTransform;  // the background; carries a sprite renderer
  int minimumSortingOrderForScene = 0;           // order of the farthest item in the world depth sort

  /// Seconds of unscaled time between two looks at what changed in the room.
  static constexpr float kRememberEvery = 1.5f;

  void awake() override;
  void start() override;
  void update() override;
  /// The first frame's end, before it is drawn: the room's memory opens.
  void lateUpdate() override;
  void onDestroy() override;

  static void describe(engine::TypeBuilder<MainScript>& t);

 private:
  void openRoomMemory();
  /// A room entered through a door starts with the camera at that door.
  void lookAtDoorFrom(const std::string& room);

  float sinceRemembered_ = 0;
  bool opened_ = false;
  bool remembers_ = false;  // the room has a name (a room of the build): its memory is kept
};

}  // namespace game
