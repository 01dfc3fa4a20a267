/*
 * Keeps enabled canvases listed in the UiSystem and works out how many screen pixels one reference
 * pixel covers. UiSystem reads that factor when it lays out the tree below a canvas.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Context.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::describe(TypeBuilder<Canvas>& t) {
  t.field("referenceResolution", &Canvas::referenceResolution);
  t.field("sortingOrder", &Canvas::sortingOrder);
}

uint64_t Canvas::nextSerial() {
  static uint64_t next = 0;
  return ++next;
}

void Canvas::onEnable() {
  if (auto* ui = context().findSystem<UiSystem>()) ui->addCanvas(*this);
}
void Canvas::onDisable() {
  if (auto* ui = context().findSystem<UiSystem>()) ui->removeCanvas(*this);
}

float Canvas::scaleFactor(Vec2 screen) const {
  return designFit(screen, referenceResolution);
}

// The smaller ratio wins so that both dimensions fit: a 1440x1080 screen against 1920x1080 gives
// min(1, 0.75) = 0.75. A reference width of zero or less leaves the height alone to decide, and
// such a height gives 1.
float Canvas::designFit(Vec2 screen, Vec2 reference) {
  if (reference.y <= 0) return 1.0f;
  float byHeight = screen.y / reference.y;
  return reference.x > 0 ? std::min(byHeight, screen.x / reference.x) : byHeight;
}

}  // namespace engine
