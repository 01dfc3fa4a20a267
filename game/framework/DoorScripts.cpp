/*
 * Runs a door that a tap opens and shuts, with a button beside it that leads to another scene. The
 * door bids for presses through a press target, records one addressed to it in OnTouchBegin and
 * acts on the matching lift in OnTouchEnded. closeDoor's active flag is the door's state, and the
 * open picture and the button are switched along with it. While the button shows, lateUpdate keeps
 * it beside the door. GoToNextScene sets stop and starts leave, which loads the scene or, on
 * failure, makes the door usable again.
 */
#include "game/framework/DoorScripts.h"

#include <algorithm>
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/PointerRouter.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/UiRect.h"
#include "game/framework/ContainerContents.h"
#include "game/framework/MainScript.h"
#include "game/shell/SplashController.h"
#include "game/state/GameManager.h"
#include "game/state/RoomMemory.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {
constexpr const char* kCannotGo = "\": cannot go to scene \"";  // door "NAME": cannot go to scene "S"; …
constexpr const char* kOpensAgain = "\"; the curtain opens again";

bool spriteHit(engine::SceneObject& picture, engine::Vec2 p) {
  return picture.requireComponent<engine::SpriteRenderer>().bounds().contains(p);
}
}  // namespace

void DoorScripts::onEnable() {
  beginId_ = MainScript::TouchBegin(context()).add(this, [this](const engine::PointerEvent& p) {
    if (p.isFor(this)) OnTouchBegin(p);
  });
  // Unlike the begin listener, this one does not ask whom the event is for, so OnTouchEnded has to
  // match the pointer id.
  endedId_ =
      MainScript::TouchEnded(context()).add(this, [this](const engine::PointerEvent& p) { OnTouchEnded(p); });
  // A door takes a press only where its picture is drawn on top: a press on a character standing in
  // front of it lifts the character and leaves the door alone.
  targetId_ = engine().pointer().addPressTarget(
      *this, [this](const engine::PointerEvent& p) -> std::optional<long long> {
        // An empty result means the door makes no bid for this press.
        if (GameManager::Instance(context())->ForUI) return std::nullopt;
        engine::SceneObject* picture = hitPicture(p.world);
        if (!picture) return std::nullopt;
        return engine().pointer().drawnKey(*picture, p.world);
      });
}

void DoorScripts::onDisable() {
  MainScript::TouchBegin(context()).remove(beginId_);
  MainScript::TouchEnded(context()).remove(endedId_);
  // Without this, a press begun before disabling could be completed by a lift after the door is
  // enabled again.
  pressed_ = false;
  engine().pointer().removePressTarget(targetId_);
}

engine::SceneObject* DoorScripts::hitPicture(engine::Vec2 p) {
  engine::SceneObject& closed = closeDoor.checked("DoorScripts.closeDoor");
  // openDoor is needed only while closeDoor is hidden; the hit is judged on the picture now
  // showing.
  engine::SceneObject& shown = closed.activeSelf() ? closed : openDoor.checked("DoorScripts.openDoor");
  return spriteHit(shown, p) ? &shown : nullptr;
}

void DoorScripts::start() {
  nextButton.checked("DoorScripts.nextButton").addListener([this] { GoToNextScene(); });
  lockTheDoor();
}

void DoorScripts::lockTheDoor() {
  playEffect(closingSound);
  closeDoor.checked("DoorScripts.closeDoor").setActive(true);
  openDoor.checked("DoorScripts.openDoor").setActive(false);
  nextButton.checked("DoorScripts.nextButton").object().setActive(false);
}

// The same switches as lockTheDoor without the sound, for a door that has scrolled out of view.
void DoorScripts::shutQuietly() {
  closeDoor.checked("DoorScripts.closeDoor").setActive(true);
  openDoor.checked("DoorScripts.openDoor").setActive(false);
  nextButton.checked("DoorScripts.nextButton").object().setActive(false);
}

void DoorScripts::lateUpdate() {
  engine::Button* button = nextButton.get();
  // Once stop is set the button is left where it is while the scene changes.
  if (!button || !button->object().activeSelf() || stop) return;
  engine::SceneObject* shown = openDoor.get();
  if (!shown || !shown->activeSelf()) shown = closeDoor.get();
  auto* picture = shown ? shown->getComponent<engine::SpriteRenderer>() : nullptr;
  if (!picture) return;
  const engine::Camera& camera = engine().camera();
  const engine::Rect door = picture->bounds();
  const engine::Vec2 lo = camera.worldToScreen(door.min), hi = camera.worldToScreen(door.max);
  const engine::Rect screen = camera.safeArea();
  // Only a door wholly outside counts: with a safe area from 0 to 1000, one spanning -300 to -10
  // is shut, one spanning -300 to 20 stays open.
  if (hi.x < screen.min.x || lo.x > screen.max.x) {
    shutQuietly();
    return;
  }
  auto* rect = button->getComponent<engine::UiRect>();
  // size.x and the measured width form the pixel scale below, so neither may be zero.
  if (!rect || rect->size.x <= 0) return;
  const engine::Rect now = rect->screenRect();
  const engine::Vec2 half = now.size() * 0.5f;
  if (half.x <= 0 || half.y <= 0) return;
  // Right beside the door at its middle height; on its left where the screen ends; always whole on screen.
  engine::Vec2 want{hi.x + half.x, (lo.y + hi.y) * 0.5f};
  // On a screen ending at 1000, a door from 700 to 900 with a button 160 wide wants the centre at
  // 980. The button would reach 1060, so its centre goes to 700 - 80 = 620.
  if (want.x + half.x > screen.max.x) want.x = lo.x - half.x;
  // The inner max keeps the upper limit from falling below the lower one when the button is wider
  // than the screen, a case std::clamp does not allow.
  want.x = std::clamp(want.x, screen.min.x + half.x, std::max(screen.min.x + half.x, screen.max.x - half.x));
  want.y = std::clamp(want.y, screen.min.y + half.y, std::max(screen.min.y + half.y, screen.max.y - half.y));
  // Converts screen pixels to the rect's own units: a size of 80 shown 160 pixels wide gives 2, so
  // a shift of 50 pixels moves the position by 25.
  const float pixelsPerUnit = now.size().x / rect->size.x;
  rect->setPosition(rect->position() + (want - now.center()) / pixelsPerUnit);
}

void DoorScripts::openTheDoor() {
  playEffect(openingSound);
  closeDoor.checked("DoorScripts.closeDoor").setActive(false);
  openDoor.checked("DoorScripts.openDoor").setActive(true);
  nextButton.checked("DoorScripts.nextButton").object().setActive(true);
}

void DoorScripts::OnTouchBegin(const engine::PointerEvent& press) {
  if (GameManager::Instance(context())->ForUI) return;
  pressed_ = true;
  press_ = press;
}

void DoorScripts::OnTouchEnded(const engine::PointerEvent& lift) {
  if (!pressed_ || lift.pointerId != press_.pointerId) return;
  // Cleared before the remaining checks, so a lift that fails them still uses up the press.
  pressed_ = false;
  if (GameManager::Instance(context())->ForUI) return;
  const float slop = kTapSlop * static_cast<float>(engine().camera().screenHeight());
  // A finger that travelled farther than the slop was not tapping, and the door stays as it is.
  if (engine::distance(lift.screen, press_.screen) > slop) return;
  const engine::Vec2 p = press_.world;
  engine::SceneObject& closed = closeDoor.checked("DoorScripts.closeDoor");
  // The press point must lie on the picture showing at the lift; one tap makes one change.
  if (closed.activeSelf()) {
    if (spriteHit(closed, p)) openTheDoor();
  } else if (spriteHit(openDoor.checked("DoorScripts.openDoor"), p)) {
    lockTheDoor();
  }
}

void DoorScripts::GoToNextScene() {
  // stop stays set from the first press until a load fails, so further presses cannot start a
  // second leave.
  if (stop) return;
  stop = true;
  if (SoundManager* s = SoundManager::instance(context()).get()) s->PlayEffect(s->buttonClick);
  SplashController::instance(context()).checked("SplashController.instance").CloseSplash();
  startCoroutine(leave());
}

engine::Task DoorScripts::leave() {
  co_await engine::wait(kLeaveDelay);
  // What the child leaves behind is kept as it stands now, and the next room opens at its door back here.
  RoomMemory::remember(engine());
  // The current scene's name has to be noted before the load starts, while this room is still the
  // current one.
  RoomMemory::leavingThroughDoor(context(), engine().scenes().currentName());
  std::shared_ptr<engine::SceneLoadOperation> load = engine().scenes().loadSceneAsync(nextSceneName);
  // Gone with its scene when the load succeeds; otherwise the child must not stay behind the curtain.
  while (!load->isDone) co_await engine::waitFrames(1);
  // After a successful load nothing is restored here. On failure the arrival noted above is taken
  // and dropped, stop falls so the button answers again, and the curtain opens on the same room.
  if (!load->failed) co_return;
  (void)RoomMemory::takeArrivingFrom(context());
  engine::log("door \"" + object().name() + kCannotGo + nextSceneName + kOpensAgain);
  stop = false;
  SplashController::instance(context()).checked("SplashController.instance").OpenSplash();
}

void DoorScripts::describe(engine::TypeBuilder<DoorScripts>& t) {
  t.field("openDoor", &DoorScripts::openDoor)
      .field("closeDoor", &DoorScripts::closeDoor)
      .field("nextButton", &DoorScripts::nextButton)
      .field("nextSceneName", &DoorScripts::nextSceneName)
      .field("openingSound", &DoorScripts::openingSound)
      .field("closingSound", &DoorScripts::closingSound)
      .field("stop", &DoorScripts::stop);
}

}  // namespace game
