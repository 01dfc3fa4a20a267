#include "engine/render/SortingTools.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

// Depth first, this object first, hidden objects included; no list is built.
template <class F>
void eachSprite(const SceneObject& o, F&& f) {
  for (auto& c : o.components())
    if (c->alive())
      if (auto* s = dynamic_cast<SpriteRenderer*>(c.get())) f(*s, o);
  for (SceneObject* ch : o.children())
    if (ch->alive()) eachSprite(*ch, f);
}

}  // namespace

SortingRange sortingRange(const SceneObject& root) {
  SortingRange r;
  eachSprite(root, [&](SpriteRenderer& s, const SceneObject&) {
    r.lowest = std::min(r.lowest, s.sortingOrder);
    r.highest = std::max(r.highest, s.sortingOrder);
    ++r.count;
  });
  return r;
}

void setSortingLayer(SceneObject& root, std::string_view layer, bool activeOnly) {
  eachSprite(root, [&](SpriteRenderer& s, const SceneObject& o) {
    if (activeOnly && !(s.enabled() && o.activeInHierarchy())) return;
    if (s.sortingLayerName != layer) s.sortingLayerName = std::string(layer);
  });
}

void rebaseSortingOrder(SceneObject& root, int lowest, std::string_view layer) {
  SortingRange r = sortingRange(root);
  if (r.count == 0) return;
  const int shift = lowest - r.lowest;
  eachSprite(root, [&](SpriteRenderer& s, const SceneObject&) {
    s.sortingOrder += shift;
    if (s.sortingLayerName != layer) s.sortingLayerName = std::string(layer);
  });
}

}  // namespace engine
