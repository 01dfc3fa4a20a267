/*
 * Turns a safe area in screen pixels into anchors, and into a scale where the content needs one.
 * Waking fits the panel once; while enabled it holds one subscription that fits it again on each
 * announced change. Both ways lead through RefreshPanel, which clamps the insets first.
 */
#include "game/services/SafeAreaPanel.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "game/services/SafeAreaDetection.h"

namespace game {

void SafeAreaPanel::awake() {
  // Must come before the refresh, which writes through this reference.
  _rectTransform = &object().requireComponent<engine::UiRect>();
  RefreshPanel(engine().device().safeArea());
}

void SafeAreaPanel::onEnable() {
  // Drops an id still held, so enabling twice never leaves two subscriptions.
  unsubscribe();
  engine::Ref<SafeAreaPanel> self(this);
  subscription_ = SafeAreaDetection::OnSafeAreaChanged(context()).add([self](const engine::Rect& r) {
    if (SafeAreaPanel* p = self.get()) p->engine().guard(p, "safe area changed", [&] { p->RefreshPanel(r); });
  });
}

void SafeAreaPanel::onDisable() {
  unsubscribe();
}

void SafeAreaPanel::onDestroy() {
  unsubscribe();
}

void SafeAreaPanel::unsubscribe() {
  if (subscription_ != 0) SafeAreaDetection::OnSafeAreaChanged(context()).remove(subscription_);
  // Ids start at 1, so 0 means none and a repeated call removes nothing.
  subscription_ = 0;
}

// Works on the inset of each side: on a width of 1000, a safe area from 400 to 950 has insets of
// 400 and 50, clamped to 250 and 50, giving 250 to 950. Negative insets become 0.
engine::Rect SafeAreaPanel::clamped(const engine::Rect& safeArea, float width, float height) {
  const float mostX = width * kMostInset, mostY = height * kMostInset;
  const float left = std::clamp(safeArea.min.x, 0.0f, mostX);
  const float bottom = std::clamp(safeArea.min.y, 0.0f, mostY);
  const float right = std::clamp(width - safeArea.max.x, 0.0f, mostX);
  const float top = std::clamp(height - safeArea.max.y, 0.0f, mostY);
  return {{left, bottom}, {width - right, height - top}};
}

void SafeAreaPanel::RefreshPanel(const engine::Rect& reported) {
  engine::UiRect& rect = *_rectTransform;
  const engine::Camera& camera = engine().camera();
  const float w = camera.screenWidth(), h = camera.screenHeight();
  // The anchors divide by both sizes, so without a real screen size the panel stays as it was.
  if (!(w > 0) || !(h > 0)) return;
  const engine::Rect safeArea = clamped(reported, w, h);
  rect.anchorMin = {safeArea.min.x / w, safeArea.min.y / h};
  rect.anchorMax = {safeArea.max.x / w, safeArea.max.y / h};
  if (!(fitSize.x > 0) || !(fitSize.y > 0)) return;
  // The outermost canvas decides the scale of everything below it, as the layout does.
  const engine::Canvas* canvas = nullptr;
  // Walks up to the root and overwrites the find each time, so the last canvas met is the
  // outermost.
  for (const engine::SceneObject* o = &object(); o; o = o->parent())
    if (const auto* c = o->getComponent<engine::Canvas>()) canvas = c;
  const float perPixel = canvas ? canvas->scaleFactor({w, h}) : engine::Canvas::designFit({w, h});
  if (!(perPixel > 0)) return;
  const engine::Vec2 safe = safeArea.size();
  // Safe pixels become reference pixels before the comparison: 1800 pixels at 2 per unit hold 900,
  // so content 1000 wide gets 0.9. The 1 keeps smaller content from growing.
  const float scale = std::min({1.0f, safe.x / perPixel / fitSize.x, safe.y / perPixel / fitSize.y});
  object().transform().setLocalScale({scale, scale, 1});
}

void SafeAreaPanel::describe(engine::TypeBuilder<SafeAreaPanel>& t) {
  t.field("fitSize", &SafeAreaPanel::fitSize);
}

}  // namespace game
