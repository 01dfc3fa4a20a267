#pragma once
// Pans a room wider than the screen: dragging on an empty spot moves the camera the other way, never
// showing anything beyond the background's left or right edge. Any component that owns a touch blocks
// panning for it through `stop`.
//
// The component sits on the "Main Camera" object, whose position is the camera's: what moves that object
// (a pan, the character panel's slide) moves the view, and the engine's camera follows it every frame.
// The limits use the camera's real half-width at the time (screens of every shape), taken again at
// each pan start so a resized window never pans past the edges.
#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class CameraController : public engine::Component {
 public:
  static constexpr float kCameraZ = -10;

  /// What CameraController keeps for the whole session (one per engine: see Context::session).
  struct Session {
    engine::Ref<CameraController> instance;  // the one created last
    bool stop = false;                       // the pan lock
  };
  static engine::Ref<CameraController>& instance(engine::Context& c) { return c.session<Session>().instance; }
  static bool& stop(engine::Context& c) { return c.session<Session>().stop; }

  float minimum_CameraX = 0, maximum_CameraX = 0;  // limits of the camera's world x
  bool onTouchMove = false;                        // a pan is in progress

  void awake() override;
  void start() override;
  void update() override;
  void lateUpdate() override;

  /// Puts the camera back where it stood when the pan under way began (the finger turned out to be
  /// lifting a thing, not panning).
  void undoPan();
  /// Reads the background again from MainScript and recomputes the limits.
  void OnSceneChange();

  static void describe(engine::TypeBuilder<CameraController>& t);

 private:
  void computeLimits();
  void follow();

  engine::Ref<engine::SceneObject> bgTransform;
  engine::Vec3 TouchStartingPosition, currentTouchPosition, CameraStartingPosition;
};

}  // namespace game
