#include "game/services/SafeAreaPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "game/services/SafeAreaDetection.h"

namespace game {

void SafeAreaPanel::awake() {
  _rectTransform = &object().requireComponent<engine::UiRect>();
  RefreshPanel(engine().device().safeArea());
}

void SafeAreaPanel::onEnable() {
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
  subscription_ = 0;
}

void SafeAreaPanel::RefreshPanel(const engine::Rect& safeArea) {
  engine::UiRect& rect = *_rectTransform;
  const engine::Camera& camera = engine().camera();
  const float w = camera.screenWidth(), h = camera.screenHeight();
  rect.anchorMin = {safeArea.min.x / w, safeArea.min.y / h};
  rect.anchorMax = {safeArea.max.x / w, safeArea.max.y / h};
}

}  // namespace game
