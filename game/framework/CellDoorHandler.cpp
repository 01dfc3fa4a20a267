/*
 * Runs a sliding gate that a tap closes or opens. OpenState is the zone shown while the cage is
 * open and CloseState the one shown while it is shut, so tapping the first locks and tapping the
 * second unlocks. The working flag is raised when a slide starts and cleared by the tween's
 * completion, and presses in between are ignored. The press target registered in onEnable() claims
 * a press, and OnTouchBegin() then acts on it.
 */
#include "game/framework/CellDoorHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/input/PointerRouter.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "game/framework/CameraController.h"
#include "game/framework/ContainerContents.h"
#include "game/framework/MainScript.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {
// An inactive zone never matches, which is how the hidden one of the two is kept out of the test.
bool zoneHit(const engine::Collider& zone, engine::Vec2 p) {
  return zone.object().activeInHierarchy() && colliderBounds(zone).contains(p);
}
}  // namespace

void CellDoorHandler::onEnable() {
  beginId_ = MainScript::TouchBegin(context()).add(this, [this](const engine::PointerEvent& p) {
    if (p.isFor(this)) OnTouchBegin(p);
  });
  endedId_ =
      MainScript::TouchEnded(context()).add(this, [this](const engine::PointerEvent&) { OnTouchEnded(); });
  // The conditions mirror those of OnTouchBegin(), so this cage does not claim a press it would
  // then ignore. An empty result means no claim.
  targetId_ = engine().pointer().addPressTarget(
      *this, [this](const engine::PointerEvent& p) -> std::optional<long long> {
        if (!containerTapAllowed() || working) return std::nullopt;
        engine::SceneObject* zone = hitZone(p.world);
        if (!zone) return std::nullopt;
        return pressKeyOf(engine(), *zone, p);
      });
}

void CellDoorHandler::onDisable() {
  MainScript::TouchBegin(context()).remove(beginId_);
  MainScript::TouchEnded(context()).remove(endedId_);
  engine().pointer().removePressTarget(targetId_);
}

engine::SceneObject* CellDoorHandler::hitZone(engine::Vec2 p) {
  engine::Collider& open = OpenState.checked("CellDoorHandler.OpenState");
  if (zoneHit(open, p)) return &open.object();
  engine::Collider& closed = CloseState.checked("CellDoorHandler.CloseState");
  return zoneHit(closed, p) ? &closed.object() : nullptr;
}

// Runs the full lock or unlock, slide included, so that lamps, zones and areas agree with the
// isOpen value loaded for the cage.
void CellDoorHandler::start() {
  isFirst = false;
  working = false;
  if (isOpen)
    UnlockCell();
  else
    LockCell();
}

void CellDoorHandler::OnTouchBegin(const engine::PointerEvent& press) {
  if (!containerTapAllowed()) return;
  const engine::Vec2 p = press.world;
  if (working) return;
  // Both zones are tested in the one press: the zones must not overlap.
  if (zoneHit(OpenState.checked("CellDoorHandler.OpenState"), p)) {
    takeTouch(engine(), press, *this);
    LockCell();
    isOpen = false;
  }
  // LockCell() above has just activated this zone, so where the two overlap this test would match
  // in the same press and start the opposite slide.
  if (zoneHit(CloseState.checked("CellDoorHandler.CloseState"), p)) {
    takeTouch(engine(), press, *this);
    UnlockCell();
    isOpen = true;
  }
}

void CellDoorHandler::OnTouchEnded() {
  releaseContainerLocks(true);
}

void CellDoorHandler::setAreas(bool allowed) {
  setGovernedItemsDraggable(AreaToEffect, allowed, true, false);
  for (auto& ref : AreaToEffect) ref.checked("CellDoorHandler.AreaToEffect").setEnabled(allowed);
}

// The areas are shut off before the gate moves, whereas UnlockCell() turns them on after it has
// stopped, so they are off during either slide.
void CellDoorHandler::LockCell() {
  working = true;
  CloseState.checked("CellDoorHandler.CloseState").object().setActive(true);
  OpenState.checked("CellDoorHandler.OpenState").object().setActive(false);
  setAreas(false);
  GreenLight.checked("CellDoorHandler.GreenLight").setActive(false);
  // The first locking after start() is silent, which keeps a cage that begins shut from making a
  // noise as the scene opens.
  if (isFirst)
    playEffect(CloseSound);
  else
    isFirst = true;
  // The red lamp waits for the end of the slide. The green one went out at its start, so neither
  // is lit by this code while the gate moves.
  engine::tween::moveLocalX(Gate.checked("CellDoorHandler.Gate"), kGateClosedX, kGateSeconds)
      .onComplete(this, [this] {
        working = false;
        RedLight.checked("CellDoorHandler.RedLight").setActive(true);
      });
}

// The reverse of LockCell(), except that the areas and the green lamp come on only when the gate
// has fully opened.
void CellDoorHandler::UnlockCell() {
  working = true;
  OpenState.checked("CellDoorHandler.OpenState").object().setActive(true);
  CloseState.checked("CellDoorHandler.CloseState").object().setActive(false);
  RedLight.checked("CellDoorHandler.RedLight").setActive(false);
  playEffect(OpenSound);
  engine::tween::moveLocalX(Gate.checked("CellDoorHandler.Gate"), kGateOpenX, kGateSeconds)
      .onComplete(this, [this] {
        setAreas(true);
        GreenLight.checked("CellDoorHandler.GreenLight").setActive(true);
        working = false;
      });
}

void CellDoorHandler::describe(engine::TypeBuilder<CellDoorHandler>& t) {
  t.field("OpenState", &CellDoorHandler::OpenState)
      .field("CloseState", &CellDoorHandler::CloseState)
      .field("AreaToEffect", &CellDoorHandler::AreaToEffect)
      .field("Gate", &CellDoorHandler::Gate)
      .field("GreenLight", &CellDoorHandler::GreenLight)
      .field("RedLight", &CellDoorHandler::RedLight)
      .field("isOpen", &CellDoorHandler::isOpen)
      .field("OpenSound", &CellDoorHandler::OpenSound)
      .field("CloseSound", &CellDoorHandler::CloseSound)
      .field("working", &CellDoorHandler::working)
      .field("isFirst", &CellDoorHandler::isFirst);
}

}  // namespace game
