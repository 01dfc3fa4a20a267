#include "game/framework/MainScript.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiSystem.h"
#include "game/services/MobAdsNetwork.h"

namespace game {

engine::Ref<MainScript> MainScript::instance;
TouchBeginHandler MainScript::TouchBegin;
TouchMovedHandler MainScript::TouchMoved;
TouchEndedHandler MainScript::TouchEnded;
float MainScript::maxHeightFromCenter = 0;

void MainScript::awake() {
  instance = this;
  auto& sprite = bgTransform->requireComponent<engine::SpriteRenderer>();
  maxHeightFromCenter = sprite.bounds().size().y * 0.5f;
}

void MainScript::start() {
  engine().device().setMultiTouchEnabled(multiTouch);
  // The main menu's banner would lie over the top of the room, the settings button included; the rooms are
  // played like the mini-games, without it.
  if (MobAdsNetwork::instance(context())) MobAdsNetwork::instance(context())->HideBanner();
}

void MainScript::update() {
  engine::Engine& e = engine();
  const engine::Input& input = e.input();
  if (input.touchCount() == 0) return;
  // Later fingers are never looked at, whatever the multi-touch switch says.
  const engine::Touch& touch = input.touch(0);
  auto each = [&](auto& event, auto&&... args) {
    event.raiseEach([&](const auto& handler) { e.guard(this, "touch event", [&] { handler(args...); }); });
  };
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      if (input.pointerOverUi() || e.ui().selected()) return;
      each(TouchBegin, engine::Vec3{touch.position.x, touch.position.y, 0});
      break;
    case engine::TouchPhase::Moved:
      each(TouchMoved);
      break;
    case engine::TouchPhase::Ended:
      each(TouchEnded);
      break;
    case engine::TouchPhase::Stationary:
    case engine::TouchPhase::Canceled:
      break;
  }
}

void MainScript::describe(engine::TypeBuilder<MainScript>& t) {
  t.field("multiTouch", &MainScript::multiTouch)
      .field("bgTransform", &MainScript::bgTransform)
      .field("minimumSortingOrderForScene", &MainScript::minimumSortingOrderForScene)
      .staticField("maxHeightFromCenter", &MainScript::maxHeightFromCenter);
}

}  // namespace game
