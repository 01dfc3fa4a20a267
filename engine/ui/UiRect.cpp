/*
 * Derives a rectangle's corner offsets from its position, size and pivot, and moves them by
 * changing size and position together. Position lives in the transform, not here.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/Context.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void UiRect::describe(TypeBuilder<UiRect>& t) {
  t.field("anchorMin", &UiRect::anchorMin);
  t.field("anchorMax", &UiRect::anchorMax);
  t.field("pivot", &UiRect::pivot);
  t.field("size", &UiRect::size);
}

Vec2 UiRect::position() const {
  return transform().localPosition().xy();
}

void UiRect::setPosition(Vec2 p) {
  // The depth is read back first so that a 2D move leaves it unchanged.
  Vec3 local = transform().localPosition();
  transform().setLocalPosition({p.x, p.y, local.z});
}

Vec2 UiRect::offsetMin() const {
  Vec2 p = position();
  return {p.x - size.x * pivot.x, p.y - size.y * pivot.y};
}

Vec2 UiRect::offsetMax() const {
  Vec2 p = position();
  return {p.x + size.x * (1 - pivot.x), p.y + size.y * (1 - pivot.y)};
}

// With size 100, pivot 0.5 and position 0 the edges are -50 and 50. Setting the minimum to -30
// gives d = 20, size 80 and position 10, so the edges become -30 and 50. The difference must be
// taken before size changes, since offsetMin depends on it.
void UiRect::setOffsetMin(Vec2 v) {
  Vec2 d = v - offsetMin();
  size -= d;
  Vec2 p = position();
  setPosition({p.x + d.x * (1 - pivot.x), p.y + d.y * (1 - pivot.y)});
}

void UiRect::setOffsetMax(Vec2 v) {
  Vec2 d = v - offsetMax();
  size += d;
  Vec2 p = position();
  setPosition({p.x + d.x * pivot.x, p.y + d.y * pivot.y});
}

Rect UiRect::screenRect() const {
  return context().system<UiSystem>().screenRect(object()).value_or(Rect{});
}

}  // namespace engine
