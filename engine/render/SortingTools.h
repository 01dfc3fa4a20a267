#pragma once
// Sorting layers and orders of a whole subtree: what "draw this object and everything on it above the
// rest" needs without walking the scene by hand in every game unit.
#include <climits>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

/// Calls f(renderer, itsObject) for every sprite renderer of `root` and its descendants, depth first, this
/// object first, hidden objects and disabled renderers included; builds no list.
template <class F>
void forEachSprite(const SceneObject& root, F&& f) {
  for (auto& c : root.components())
    if (c->alive())
      if (auto* s = dynamic_cast<SpriteRenderer*>(c.get())) f(*s, root);
  for (SceneObject* ch : root.children())
    if (ch->alive()) forEachSprite(*ch, f);
}

struct SortingRange {
  int lowest = INT_MAX;
  int highest = INT_MIN;
  int count = 0;  // sprite renderers seen; 0 leaves lowest/highest at their sentinels
};

/// Lowest and highest order over the sprite renderers of `root` and its descendants, inactive ones
/// included (components disabled or not).
[[nodiscard]] SortingRange sortingRange(const SceneObject& root);

/// Moves the sprite renderers of the subtree to `layer`. With activeOnly, renderers that are disabled or
/// sit on hidden objects keep their layer. Orders are left alone.
void setSortingLayer(SceneObject& root, std::string_view layer, bool activeOnly);

/// Moves every sprite renderer of the subtree (inactive ones included) to `layer` and shifts its order so
/// that the subtree's lowest order becomes `lowest`, keeping the orders' differences. Returns the range
/// after the move (count 0: there was nothing to move).
SortingRange rebaseSortingOrder(SceneObject& root, int lowest, std::string_view layer);

}  // namespace engine
