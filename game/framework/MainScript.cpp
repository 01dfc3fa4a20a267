#include "game/framework/MainScript.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/PointerRouter.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "game/framework/CameraController.h"
#include "game/framework/CharacterBarController.h"
#include "game/framework/DoorScripts.h"
#include "game/framework/ItemMover.h"
#include "game/services/MobAdsNetwork.h"
#include "game/state/RoomMemory.h"

namespace game {

namespace {
// The ambient behaviours keep changing their pictures by themselves (gadgets, a layer above): their
// objects' own state is theirs, not something a child left.
constexpr const char* kAmbientTypes[] = {"BlinkEffect", "DancingLights", "FlipImage"};
constexpr const char* kDragAllowed = "isAllowToDrag";  // Interactable's field
}  // namespace

void MainScript::awake() {
  instance(context()) = this;
  auto& sprite = bgTransform->requireComponent<engine::SpriteRenderer>();
  maxHeightFromCenter(context()) = sprite.bounds().size().y * 0.5f;
}

void MainScript::start() {
  engine().device().setMultiTouchEnabled(multiTouch);
  // The main menu's banner would lie over the top of the room, the settings button included; the rooms are
  // played like the mini-games, without it.
  if (MobAdsNetwork::instance(context())) MobAdsNetwork::instance(context())->HideBanner();
}

void MainScript::lateUpdate() {
  if (opened_) return;
  opened_ = true;
  openRoomMemory();
}

// The baseline is the room as it stands when play begins.
void MainScript::openRoomMemory() {
  engine::Engine& e = engine();
  const std::string& room = e.scenes().currentName();
  const std::string from = RoomMemory::takeArrivingFrom(context());
  if (room.empty()) return;  // built in code, not loaded: nothing to remember it by
  remembers_ = true;
  RoomSnapshot::LeaveOut leaveOut;
  leaveOut.withSubtree = {std::string(engine::TypeRegistry::nameOf<DoorScripts>())};
  // The dispatcher's own object (the drag engine's lock, the back key's) and the camera and the panel,
  // which start where the room puts them.
  leaveOut.ownState = {std::string(engine::TypeRegistry::nameOf<MainScript>()),
                       std::string(engine::TypeRegistry::nameOf<ItemMover>()),
                       std::string(engine::TypeRegistry::nameOf<CameraController>()),
                       std::string(engine::TypeRegistry::nameOf<CharacterBarController>())};
  for (const char* ambient : kAmbientTypes) leaveOut.ownState.emplace_back(ambient);
  // A thing locked by a sequence the room does not start again (a shovel digging, a bag sowing) is
  // found free to drag.
  leaveOut.onlyWhenTrue = {kDragAllowed};
  RoomMemory::open(e, room, leaveOut);
  if (!from.empty()) lookAtDoorFrom(from);
}

void MainScript::lookAtDoorFrom(const std::string& room) {
  CameraController* camera = CameraController::instance(context()).get();
  if (!camera) return;
  for (DoorScripts* door : engine().world().findComponents<DoorScripts>()) {
    if (door->nextSceneName != room) continue;
    engine::SceneObject* picture = door->closeDoor.get();
    const float doorX = (picture ? picture->transform() : door->transform()).position().x;
    engine::Transform& t = camera->transform();
    const float x = std::clamp(doorX, camera->minimum_CameraX, camera->maximum_CameraX);
    t.setPosition({x, t.position().y, t.position().z});
    engine().camera().setPosition(t.position().xy());
    return;
  }
}

void MainScript::onDestroy() {
  if (remembers_) RoomMemory::close(engine());
}

void MainScript::update() {
  engine::Engine& e = engine();
  // Not while a thing is held or settling: it would be remembered in the air.
  sinceRemembered_ += e.clock().unscaledDeltaTime();
  if (remembers_ && opened_ && sinceRemembered_ >= kRememberEvery) {
    const ItemMover* mover = ItemMover::instance(context()).get();
    if (!mover || !mover->busy()) {
      sinceRemembered_ = 0;
      RoomMemory::remember(e);
    }
  }
  // The router follows the first finger; later fingers are never looked at, whatever the multi-touch
  // switch says.
  const engine::PointerRouter::Primary p = e.pointer().primary();
  auto each = [&](auto& event) {
    event.raiseEach([&](const auto& handler) { e.guard(this, "touch event", [&] { handler(p.event); }); });
  };
  if (p.down) {
    if (p.overUi || e.ui().selected()) return;
    each(TouchBegin(context()));
  } else if (p.up) {
    if (!p.canceled) each(TouchEnded(context()));
  } else if (p.moved) {
    each(TouchMoved(context()));
  }
}

void MainScript::describe(engine::TypeBuilder<MainScript>& t) {
  t.field("multiTouch", &MainScript::multiTouch)
      .field("bgTransform", &MainScript::bgTransform)
      .field("minimumSortingOrderForScene", &MainScript::minimumSortingOrderForScene)
      .sessionField("maxHeightFromCenter", &MainScript::Session::maxHeightFromCenter);
}

}  // namespace game
