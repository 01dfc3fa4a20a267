#include "game/framework/MainScript.h"

#include "engine/core/SceneObject.h"
#include "engine/input/PointerRouter.h"
#include "engine/platform/Device.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiSystem.h"
#include "game/services/MobAdsNetwork.h"

namespace game {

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

void MainScript::update() {
  engine::Engine& e = engine();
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
