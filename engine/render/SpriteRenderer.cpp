#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/DrawList.h"

namespace engine {

void SpriteRenderer::describe(TypeBuilder<SpriteRenderer>& t) {
  t.base<Renderer>();
  t.field("sprite", &SpriteRenderer::sprite);
  t.field("color", &SpriteRenderer::color);
  t.field("flipX", &SpriteRenderer::flipX);
  t.field("flipY", &SpriteRenderer::flipY);
}

namespace {
// A picture turned about the vertical axis (a card turning over) is drawn flat, narrowed by the cosine
// of the turn: edge-on at 90 degrees. Past it the card shows its other picture, so nothing is mirrored.
float turnAboutVertical(const Transform& tr) {
  const float y = tr.eulerAngles().y;
  return y == 0 ? 1.0f : std::fabs(std::cos(y * kDegToRad));
}
}  // namespace

Rect SpriteRenderer::bounds() const {
  const Transform& tr = transform();
  Vec2 origin = tr.position().xy();
  if (!sprite) return {origin, origin};
  Vec3 s = tr.lossyScale();
  Vec2 scale{(flipX ? -s.x : s.x) * turnAboutVertical(tr), flipY ? -s.y : s.y};
  Vec2 size = sprite->worldSize();
  // Corners relative to the pivot, in the sprite's own units, then scaled and turned into the world.
  Vec2 lo{-sprite->pivot.x * size.x, -sprite->pivot.y * size.y};
  Vec2 hi{lo.x + size.x, lo.y + size.y};
  float angle = tr.rotationZ();
  Rect r{{0, 0}, {0, 0}};
  bool first = true;
  for (Vec2 c : {Vec2{lo.x, lo.y}, Vec2{hi.x, lo.y}, Vec2{lo.x, hi.y}, Vec2{hi.x, hi.y}}) {
    Vec2 w = origin + rotate({c.x * scale.x, c.y * scale.y}, angle);
    if (first) {
      r = {w, w};
      first = false;
    } else {
      r.min = {std::min(r.min.x, w.x), std::min(r.min.y, w.y)};
      r.max = {std::max(r.max.x, w.x), std::max(r.max.y, w.y)};
    }
  }
  return r;
}

void SpriteRenderer::emit(DrawList& out) {
  if (!sprite) return;
  const Transform& tr = transform();
  Vec3 s = tr.lossyScale();
  DrawSprite d;
  d.sprite = sprite.get();
  d.pixelSize = sprite->pixelSize;
  d.pivot = sprite->pivot;
  d.position = tr.position().xy();
  d.rotation = tr.rotationZ();
  // Flips go into the sign of the scale: the quad then mirrors about the pivot, as the bounds do.
  d.scale = {(flipX ? -s.x : s.x) * turnAboutVertical(tr), flipY ? -s.y : s.y};
  d.color = color;
  out.add(std::move(d));
}

}  // namespace engine
