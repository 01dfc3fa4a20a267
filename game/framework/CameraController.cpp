/*
 * Turns a drag on an empty spot into a horizontal move of this component's object and copies that
 * object's position to the engine's camera. A press records where the finger and the camera
 * started, and later frames place the camera from those two values rather than adding up small
 * steps. The limits come from the background's width and the camera's half-width.
 */
#include "game/framework/CameraController.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/input/PointerRouter.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiSystem.h"
#include "game/framework/MainScript.h"
#include "game/state/GameManager.h"

namespace game {

void CameraController::awake() {
  instance(context()) = this;
  stop(context()) = false;  // nor its pan lock
  // The child drags the room: its pictures are drawn whole from the start, not rasterised again at the
  // first drag.
  engine().camera().setPans(true);
}

void CameraController::start() {
  OnSceneChange();
  follow();
}

void CameraController::OnSceneChange() {
  bgTransform = MainScript::instance(context())->bgTransform;
  computeLimits();
}

// With a background 30 wide centred on 0 and a half-width of 8, the limits are -7 and 7. With one
// 12 wide they would come out as 2 and -2, crossed, so both become 0.
void CameraController::computeLimits() {
  const engine::Camera& camera = engine().camera();
  const float v = camera.halfWidth();
  engine::SceneObject& bg = *bgTransform;
  const float w = bg.requireComponent<engine::SpriteRenderer>().bounds().size().x;
  const float b = bg.transform().position().x;
  minimum_CameraX = b - w * 0.5f + v;
  maximum_CameraX = b + w * 0.5f - v;
  // A background narrower than the view cannot be panned: the camera stays on its centre.
  if (minimum_CameraX > maximum_CameraX) minimum_CameraX = maximum_CameraX = b;
}

void CameraController::follow() {
  engine::Vec3 p = transform().position();
  engine().camera().setPosition(p.xy());
}

void CameraController::update() {
  GameManager& game = *GameManager::Instance(context());
  if (game.InputLocked()) return;
  engine::Engine& e = engine();
  const engine::PointerRouter::Primary pointer = e.pointer().primary();
  if (pointer.down) {
    if (pointer.overUi || e.ui().selected() || stop(context())) return;
    if (bgTransform) computeLimits();
    engine::Vec2 p = pointer.event.screen;
    TouchStartingPosition = {p.x, p.y, 0};
    CameraStartingPosition = transform().position();
    onTouchMove = true;
  } else if (pointer.up) {
    onTouchMove = false;
  } else if (onTouchMove) {
    if (stop(context())) return;
    engine::Vec2 p = pointer.event.screen;
    currentTouchPosition = {p.x, p.y, 0};
    const engine::Camera& camera = e.camera();
    // Both screen points go through the camera as it stands now, so the pan made so far cancels
    // out of the difference. A finger 2 units to the right of its start takes a camera that began
    // at 1 to -1.
    engine::Vec2 delta =
        camera.screenToWorld(currentTouchPosition.xy()) - camera.screenToWorld(TouchStartingPosition.xy());
    float x = std::clamp(CameraStartingPosition.x - delta.x, minimum_CameraX, maximum_CameraX);
    transform().setPosition({x, transform().position().y, kCameraZ});
    follow();
  }
}

// Does nothing unless a pan is under way, as CameraStartingPosition belongs to the latest pan.
void CameraController::undoPan() {
  if (!onTouchMove) return;
  transform().setPosition({CameraStartingPosition.x, transform().position().y, kCameraZ});
  follow();
}

// Copies the position again after the updates, so moves made by other code in this frame, such as
// a tween on the object, reach the camera too.
void CameraController::lateUpdate() {
  follow();
}

void CameraController::describe(engine::TypeBuilder<CameraController>& t) {
  t.field("minimum_CameraX", &CameraController::minimum_CameraX)
      .field("maximum_CameraX", &CameraController::maximum_CameraX)
      .field("onTouchMove", &CameraController::onTouchMove)
      .sessionField("stop", &CameraController::Session::stop);
  t.op("OnSceneChange", &CameraController::OnSceneChange);
}

}  // namespace game
