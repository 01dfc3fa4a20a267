#include "game/services/PopupDimmer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace game {

void PopupDimmer::onEnable() {
  auto& open = context().session<Session>().open;
  std::erase_if(open, [](const engine::Ref<PopupDimmer>& d) { return !d; });
  if (std::find(open.begin(), open.end(), this) == open.end()) open.emplace_back(this);
  fit();
}

void PopupDimmer::onDisable() {
  auto& open = context().session<Session>().open;
  std::erase_if(open, [this](const engine::Ref<PopupDimmer>& d) { return !d || d == this; });
}

void PopupDimmer::lateUpdate() {
  fit();
}

bool PopupDimmer::popupBelowBanner(engine::Context& c) {
  // Asked every frame: the list holds the few dimmers on the screen, not every popup of the scene.
  for (const auto& ref : c.session<Session>().open)
    if (const PopupDimmer* d = ref.get(); d && d->belowBanner && d->isActiveAndEnabled()) return true;
  return false;
}

float PopupDimmer::unit() const {
  const engine::Camera& camera = engine().camera();
  engine::Vec2 screen{camera.screenWidth(), camera.screenHeight()};
  // The outermost canvas decides the scale of everything below it, as the layout does.
  const engine::Canvas* root = nullptr;
  for (const engine::SceneObject* o = &object(); o; o = o->parent())
    if (const auto* c = o->getComponent<engine::Canvas>()) root = c;
  return root ? root->scaleFactor(screen) : engine::Canvas::designFit(screen);
}

engine::Rect PopupDimmer::target() const {
  const engine::Camera& camera = engine().camera();
  return {{0, 0}, {camera.screenWidth(), camera.screenHeight()}};
}

void PopupDimmer::fit() {
  auto& rect = object().requireComponent<engine::UiRect>();
  const engine::Rect shade = target();
  engine::Rect parent = shade;
  if (const engine::SceneObject* p = object().parent())
    if (auto r = engine().ui().screenRect(*p)) parent = *r;
  // Stretched over the parent, its corners moved out (or in) to the shade's: offsets are reference pixels
  // from the parent's corners.
  const float perPixel = 1 / unit();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.setOffsetMin((shade.min - parent.min) * perPixel);
  rect.setOffsetMax((shade.max - parent.max) * perPixel);
}

}  // namespace game
