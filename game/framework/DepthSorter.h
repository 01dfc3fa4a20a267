#pragma once
// The group of the world depth sort (Interactable::ChangeMySortingOrderAccordingToWorld): the item and
// every free-standing item joined to it through overlapping boxes. The sort numbers them, with the items
// straight above, back (higher on screen) to front from the scene's lowest order.
//
// A room sorts once for every item standing in it when it starts, and again at every drop: gathering the
// boxes of every item and ordering them by their left edges each time made a start grow with the square of
// the room. The boxes are kept here between sorts, ordered by left edge, and looked at again only when the
// list of enabled items changes, the number of colliders or any transform read since has changed
// (Transform::changeCount); then only the boxes that moved are put back in their place. Which items count
// (placed, dragged, their box taking part) is decided at each sort, so the numbering is the same as
// gathering everything afresh would give.
//
// What the cache cannot see: a box's size or offset set while nothing else in the world moves; every such
// change in the game comes with a move of the item (a garment's box follows its picture as it is lifted or
// reset).
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class BoxCollider;
class World;
}  // namespace engine

namespace game {

class Interactable;

/// A piece of furniture (a table, a chair, a cupboard) that stands in the room's one depth order with the
/// items and characters: where its picture meets them, whatever stands lower on the screen is drawn in
/// front, judged at the foot of its picture (its lowest edge). What stands on one of its surfaces (grounds
/// listed here), sits in it or is placed in one of its areas is drawn in front of it; a thing that would
/// be more than half hidden behind it comes in front of it instead, so nothing let go is lost behind
/// furniture. Characters do not stand on its surfaces: let go over a table, a child stands behind it.
/// Furniture without this component keeps the orders the scene gives it.
class FurnitureDepth : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> surfaces;  // grounds on top of it

  void onEnable() override;
  void onDisable() override;
  /// Whether `ground` is one of the surfaces of any furniture of its world.
  [[nodiscard]] static FurnitureDepth* surfaceOwner(engine::Context& c, const engine::SceneObject& ground);
  static std::vector<engine::Ref<FurnitureDepth>>& all(engine::Context& c) {
    return c.session<Session>().furniture;
  }
  static void describe(engine::TypeBuilder<FurnitureDepth>& t);

 private:
  struct Session {
    std::vector<engine::Ref<FurnitureDepth>> furniture;
  };
};

class DepthSorter {
 public:
  /// The free-standing items joined to `item` through overlapping or touching boxes, `item` first, then
  /// breadth first, each member's new neighbours in the order their colliders were made. Empty when `item`
  /// is not enabled; `item` alone when its box takes part in nothing.
  static void groupOf(Interactable& item, std::vector<Interactable*>& group);
  /// The union of the visible pictures of `o` and its descendants that are not items of their own.
  [[nodiscard]] static std::optional<engine::Rect> pictureOf(const engine::SceneObject& o);
  /// Forgets every box kept.
  static void forget(engine::Context& c);
  /// Interactable::enabledItems changed (an item was enabled or disabled).
  static void itemsChanged(engine::Context& c) { ++cache(c).itemsGeneration; }

 private:
  struct Entry {
    Interactable* item = nullptr;
    engine::BoxCollider* box = nullptr;  // the item's own box, or nullptr
    engine::Rect bounds;                 // world bounds of the box, whether or not it takes part
    bool sized = false;                  // the box scales to at least the smallest extent
    uint64_t serial = 0;
  };
  struct Cache {
    const engine::World* world = nullptr;
    uint64_t itemsGeneration = 0;  // counts the changes to Interactable::enabledItems
    uint64_t itemsGathered = UINT64_MAX;
    size_t itemCount = SIZE_MAX;  // the list's length when gathered
    uint64_t transforms = UINT64_MAX;
    size_t colliders = SIZE_MAX;
    std::vector<Entry> entries;
    std::vector<uint32_t> byLeft;  // entries with a box, by left edge
    float widest = 0;
    // Where each item's entry is.
    std::unordered_map<const Interactable*, uint32_t> where;
    // The passes' lists, kept only so that a drag does not allocate them every frame.
    std::vector<uint32_t> moved, members, fresh;
    std::vector<char> isMoved, taken;
  };

  /// The cache is kept for the whole session (one per engine: see Context::session).
  static Cache& cache(engine::Context& c) { return c.session<Cache>(); }
  static void gather(Cache& c, engine::World& world);
  static void refresh(Cache& c, engine::World& world);
  static bool measure(Entry& e);
  static void reorder(Cache& c, const std::vector<uint32_t>& moved);
};

}  // namespace game
