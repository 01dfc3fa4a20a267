/*
 * Finds the free-standing items joined to one item through touching boxes, keeping the measured
 * boxes between calls. groupOf first brings the session's cache up to date: gather rebuilds it
 * when the world or item list differs, while refresh remeasures after transform or collider
 * changes and lets reorder repair the left-edge order. It then walks outward from the item over
 * that order. byLeft and where hold indices into entries, so the three are valid only together.
 * FurnitureDepth separately keeps the session's list of enabled furniture, searched by surface.
 */
#include "game/framework/DepthSorter.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SortingTools.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/framework/Interactable.h"
#include "game/framework/ItemMover.h"

namespace game {

namespace {

// Shared edges count: boxes spanning x 0 to 1 and 1 to 2 touch if their heights meet as well.
bool touching(const engine::Rect& a, const engine::Rect& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

bool isDragged(Interactable& item) {
  return ItemMover::selectedItem(item.context()).get() == &item.object();
}

}  // namespace

void FurnitureDepth::onEnable() {
  all(context()).emplace_back(this);
}

void FurnitureDepth::onDisable() {
  // References whose furniture is gone are swept out along with this one.
  std::erase_if(all(context()),
                [this](const engine::Ref<FurnitureDepth>& r) { return !r || r.get() == this; });
}

// If two pieces list the same ground, the one enabled first is returned, as onEnable appends to
// the list.
FurnitureDepth* FurnitureDepth::surfaceOwner(engine::Context& c, const engine::SceneObject& ground) {
  for (const auto& ref : all(c))
    if (FurnitureDepth* f = ref.get())
      for (const auto& s : f->surfaces)
        if (s.get() == &ground) return f;
  return nullptr;
}

void FurnitureDepth::describe(engine::TypeBuilder<FurnitureDepth>& t) {
  t.field("surfaces", &FurnitureDepth::surfaces);
}

std::optional<engine::Rect> DepthSorter::pictureOf(const engine::SceneObject& o) {
  std::optional<engine::Rect> r;
  engine::forEachSprite(o, [&](engine::SpriteRenderer& s, const engine::SceneObject& owner) {
    // Only what can be seen widens the box; when no sprite passes, the result stays empty rather
    // than a zero box.
    if (!s.enabled() || !owner.activeInHierarchy() || !s.sprite || s.color.a <= 0) return;
    if (&owner != &o && owner.getComponent<Interactable>()) return;
    engine::Rect b = s.bounds();
    if (!r)
      r = b;
    else
      r = engine::Rect{{std::min(r->min.x, b.min.x), std::min(r->min.y, b.min.y)},
                       {std::max(r->max.x, b.max.x), std::max(r->max.y, b.max.y)}};
  });
  return r;
}

void DepthSorter::forget(engine::Context& ctx) {
  Cache& c = cache(ctx);
  // The counter survives the reset and moves on, while itemsGathered returns to its starting
  // value. The two then differ, which makes the next groupOf gather again.
  const uint64_t generation = c.itemsGeneration;
  c = Cache{};
  c.itemsGeneration = generation + 1;
}

// The same arithmetic as the physics world's view of a box (its object's position, scale and z rotation),
// kept whether or not the box takes part; whether it does is asked at each sort.
bool DepthSorter::measure(Entry& e) {
  // The old values are kept for the return value, which tells refresh whether this entry has to be
  // placed anew.
  engine::Rect before = e.bounds;
  bool sizedBefore = e.sized;
  if (!e.box) {
    e.bounds = {};
    e.sized = false;
  } else {
    const engine::Transform& t = e.box->transform();
    engine::Vec3 s = t.lossyScale();
    engine::Vec2 half{std::fabs(e.box->size.x * s.x) * 0.5f, std::fabs(e.box->size.y * s.y) * 0.5f};
    e.sized = !(half.x * 2 < engine::Collider::kMinExtent || half.y * 2 < engine::Collider::kMinExtent);
    engine::Vec2 centre = e.box->worldCenter();
    float turn = t.rotationZ();
    if (turn != 0) {
      float c = std::fabs(std::cos(turn * engine::kDegToRad)),
            n = std::fabs(std::sin(turn * engine::kDegToRad));
      // The upright box around the turned one: half extents 2 by 1 turned by 90 degrees become 1
      // by 2.
      half = {half.x * c + half.y * n, half.x * n + half.y * c};
    }
    e.bounds = engine::Rect{centre - half, centre + half};
    e.serial = e.box->serial();
  }
  return e.sized != sizedBefore || e.bounds.min != before.min || e.bounds.max != before.max;
}

void DepthSorter::gather(Cache& c, engine::World& world) {
  auto& where = c.where;
  std::vector<engine::Ref<Interactable>>& items = Interactable::enabledItems(world.context());
  c.world = &world;
  c.entries.clear();
  where.clear();
  for (const auto& ref : items) {
    Interactable* it = ref.get();
    // One entry per item: dead references, items of another world and repeated listings are passed
    // over.
    if (!it || &it->object().world() != &world || where.contains(it)) continue;
    Entry e;
    e.item = it;
    e.box = it->ownBox();
    measure(e);
    where.emplace(it, static_cast<uint32_t>(c.entries.size()));
    c.entries.push_back(e);
  }
  c.byLeft.clear();
  c.widest = 0;
  for (uint32_t i = 0; i < c.entries.size(); ++i) {
    if (!c.entries[i].box) continue;
    c.byLeft.push_back(i);
    c.widest = std::max(c.widest, c.entries[i].bounds.size().x);
  }
  std::sort(c.byLeft.begin(), c.byLeft.end(),
            [&](uint32_t a, uint32_t b) { return c.entries[a].bounds.min.x < c.entries[b].bounds.min.x; });
  // Both stamps are compared in groupOf; a difference in either brings the next call back here.
  c.itemsGathered = c.itemsGeneration;
  c.itemCount = items.size();
}

void DepthSorter::refresh(Cache& c, engine::World& world) {
  std::vector<uint32_t>& moved = c.moved;
  moved.clear();
  for (uint32_t i = 0; i < c.entries.size(); ++i) {
    Entry& e = c.entries[i];
    engine::BoxCollider* box = e.item->ownBox();
    if (box != e.box) {
      // A box came or went: the left-edge order is made again.
      gather(c, world);
      // gather has replaced the entries and measured them all, so e and the list of moved indices
      // no longer apply.
      return;
    }
    // measure writes the new bounds at once, so byLeft may be out of order until reorder runs. An
    // entry without a box measures the same each time, so moved holds only indices found in
    // byLeft.
    if (measure(e)) moved.push_back(i);
  }
  if (!moved.empty()) reorder(c, moved);
}

void DepthSorter::reorder(Cache& c, const std::vector<uint32_t>& moved) {
  auto byLeftEdge = [&](uint32_t a, uint32_t b) {
    return c.entries[a].bounds.min.x < c.entries[b].bounds.min.x;
  };
  // widest only grows here; gather starts it afresh. Too large a value merely starts the neighbour
  // search earlier, but too small a one would miss neighbours.
  for (uint32_t i : moved) c.widest = std::max(c.widest, c.entries[i].bounds.size().x);
  // With 40 boxes, 5 moved ones (5 * 8 = 40) are put back singly, while 6 (48) cause a full sort.
  if (moved.size() * 8 > c.byLeft.size()) {
    std::sort(c.byLeft.begin(), c.byLeft.end(), byLeftEdge);
    return;
  }
  // A few moved (a drop): take them out and put each back where its new left edge belongs.
  std::vector<char>& isMoved = c.isMoved;
  isMoved.assign(c.entries.size(), 0);
  for (uint32_t i : moved) isMoved[i] = 1;
  // All moved entries leave before the first goes back, because upper_bound needs the remaining
  // list to be sorted.
  std::erase_if(c.byLeft, [&](uint32_t i) { return isMoved[i] != 0; });
  for (uint32_t i : moved)
    c.byLeft.insert(std::upper_bound(c.byLeft.begin(), c.byLeft.end(), i, byLeftEdge), i);
}

void DepthSorter::groupOf(Interactable& self, std::vector<Interactable*>& group) {
  group.clear();
  engine::World& world = self.object().world();
  Cache& c = cache(self.context());
  const size_t colliders = self.engine().physics().colliderCount();
  if (c.world != &world || c.itemsGathered != c.itemsGeneration ||
      c.itemCount != Interactable::enabledItems(self.context()).size())
    gather(c, world);
  else if (c.transforms != engine::Transform::changeCount() || c.colliders != colliders)
    refresh(c, world);
  // Stamped after the update, so calls made while nothing moves go straight to the search.
  c.transforms = engine::Transform::changeCount();
  c.colliders = colliders;

  auto found = c.where.find(&self);
  if (found == c.where.end()) return;  // not enabled: nothing stands with it
  const uint32_t first = found->second;
  // Whether an entry takes part right now: its box registered and of a size, and, for any but the sorted
  // item, neither placed nor dragged.
  auto standing = [&](uint32_t i) {
    const Entry& e = c.entries[i];
    if (!e.box || !e.sized || !e.box->registered()) return false;
    // The item being sorted counts even while it is placed or dragged; the others do not.
    return i == first || !(e.item->ChildOfPAO || isDragged(*e.item));
  };
  std::vector<uint32_t>&members = c.members, &fresh = c.fresh;
  std::vector<char>& taken = c.taken;
  taken.assign(c.entries.size(), 0);
  // members is both the queue and the result. It grows inside the loop, which is why the loop goes
  // by index; taken keeps an entry from joining twice.
  members.assign(1, first);
  taken[first] = 1;
  // Every free-standing item connected to this one by overlaps, each member's new neighbours in the order
  // of their colliders' creation. By left edge, a member's neighbours lie within one widest box of its own.
  for (size_t g = 0; g < members.size(); ++g) {
    const uint32_t m = members[g];
    // Neighbours were tested before they joined, so this stops only the first item: it then stays
    // alone in the group.
    if (!standing(m)) continue;
    const engine::Rect& box = c.entries[m].bounds;
    fresh.clear();
    // For a box from x 10 to 12 and a widest of 3, the scan starts at left edge 7, as a box
    // starting before that ends before 10. It stops once a left edge lies beyond 12.
    auto from = std::lower_bound(c.byLeft.begin(), c.byLeft.end(), box.min.x - c.widest,
                                 [&](uint32_t a, float x) { return c.entries[a].bounds.min.x < x; });
    for (auto k = from; k != c.byLeft.end() && c.entries[*k].bounds.min.x <= box.max.x; ++k)
      if (!taken[*k] && touching(box, c.entries[*k].bounds) && standing(*k)) fresh.push_back(*k);
    // Sorting by serial makes the numbering independent of which neighbour happens to lie farther
    // left.
    std::sort(fresh.begin(), fresh.end(),
              [&](uint32_t a, uint32_t b) { return c.entries[a].serial < c.entries[b].serial; });
    for (uint32_t j : fresh) {
      taken[j] = 1;
      members.push_back(j);
    }
  }
  for (uint32_t m : members) group.push_back(c.entries[m].item);
}

}  // namespace game
