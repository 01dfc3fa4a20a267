/*
 * Reads and changes the sorting of all the sprites that forEachSprite visits under a root, so a
 * group can be moved in the drawing order as one.
 */
#include "engine/render/SortingTools.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
SortingRange sortingRange(const SceneObject& root) {
  SortingRange r;
  forEachSprite(root, [&](SpriteRenderer& s, const SceneObject&) {
    r.lowest = std::min(r.lowest, s.sortingOrder);
    r.highest = std::max(r.highest, s.sortingOrder);
    ++r.count;
  });
  return r;
}

void setSortingLayer(SceneObject& root, std::string_view layer, bool activeOnly) {
  forEachSprite(root, [&](SpriteRenderer& s, const SceneObject& o) {
    // Both the component and its object must be on for a sprite to count as active.
    if (activeOnly && !(s.enabled() && o.activeInHierarchy())) return;
    if (s.sortingLayerName != layer) s.sortingLayerName = std::string(layer);
  });
}

SortingRange rebaseSortingOrder(SceneObject& root, int lowest, std::string_view layer) {
  SortingRange r = sortingRange(root);
  // Without sprites the range holds no real orders to shift from.
  if (r.count == 0) return r;
  // One shift for all keeps their relative order: orders 3 to 7 rebased to 10 move by 7 and become
  // 10 to 14.
  const int shift = lowest - r.lowest;
  forEachSprite(root, [&](SpriteRenderer& s, const SceneObject&) {
    s.sortingOrder += shift;
    if (s.sortingLayerName != layer) s.sortingLayerName = std::string(layer);
  });
  return {r.lowest + shift, r.highest + shift, r.count};
}

}  // namespace engine
