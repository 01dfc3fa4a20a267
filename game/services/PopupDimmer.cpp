#include "game/services/PopupDimmer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/services/MobAdsNetwork.h"

namespace game {

void PopupDimmer::onEnable() {
  fit();
}

void PopupDimmer::lateUpdate() {
  fit();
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
  engine::Rect r{{0, 0}, {camera.screenWidth(), camera.screenHeight()}};
  const MobAdsNetwork* ads = MobAdsNetwork::instance(context());
  if (belowBanner && ads && ads->bannerOnScreen()) r.max.y -= bannerHeight * unit();
  return r;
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
