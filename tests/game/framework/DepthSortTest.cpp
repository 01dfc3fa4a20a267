// The world depth sort keeps the boxes it saw between sorts; the numbers it gives must stay those of
// gathering every box afresh at each sort, as the rooms were first numbered. The plain gathering is kept
// here as the reference, and a crowded room is numbered both ways after its start and after each of a run
// of drops and changes that the kept boxes must notice. The reference also brings a thing hidden behind
// a much bigger one in front of it, as the sort does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "engine/render/SortingTools.h"
#include "game/framework/CharacterManager.h"
#include "game/framework/DepthSorter.h"
#include "game/framework/RoomTestSupport.h"

namespace {

using roomtest::RoomFixture;
using roomtest::SceneObject;
using roomtest::Vec2;
using roomtest::Vec3;

std::optional<engine::Rect> boundsOf(const engine::BoxCollider& box) {
  if (!box.registered()) return std::nullopt;
  const engine::Transform& t = box.transform();
  engine::Vec3 s = t.lossyScale();
  engine::Vec2 half{std::fabs(box.size.x * s.x) * 0.5f, std::fabs(box.size.y * s.y) * 0.5f};
  if (half.x * 2 < engine::Collider::kMinExtent || half.y * 2 < engine::Collider::kMinExtent)
    return std::nullopt;
  engine::Vec2 centre = box.worldCenter();
  float turn = t.rotationZ();
  if (turn != 0) {
    float c = std::fabs(std::cos(turn * engine::kDegToRad)),
          n = std::fabs(std::sin(turn * engine::kDegToRad));
    half = {half.x * c + half.y * n, half.x * n + half.y * c};
  }
  return engine::Rect{centre - half, centre + half};
}

bool touching(const engine::Rect& a, const engine::Rect& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

bool dragged(const SceneObject* o) {
  return game::ItemMover::selectedItem(engine::Context::current()).get() == o;
}

/// The share of an even 6 x 6 grid over `picture` that lies on the pictures of `cover` itself.
float covered(const engine::Rect& picture, const SceneObject& cover) {
  std::vector<engine::Rect> parts;
  engine::forEachSprite(cover, [&](engine::SpriteRenderer& s, const SceneObject& owner) {
    if (s.enabled() && owner.activeInHierarchy() && s.sprite && s.color.a > 0 &&
        (&owner == &cover || !owner.getComponent<game::Interactable>()))
      parts.push_back(s.bounds());
  });
  int n = 0;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      engine::Vec2 p{picture.min.x + picture.size().x * (i + 0.5f) / 6,
                     picture.min.y + picture.size().y * (j + 0.5f) / 6};
      for (const engine::Rect& r : parts)
        if (r.contains(p)) {
          ++n;
          break;
        }
    }
  return n / 36.0f;
}

/// A thing that a thing at least twice its size in front would cover more than half of comes just in
/// front of the frontmost such cover.
template <class M>
void keptInSight(std::vector<M>& byHeight) {
  auto area = [](const engine::Rect& r) { return r.size().x * r.size().y; };
  std::vector<std::pair<float, size_t>> rank;
  for (size_t i = 0; i < byHeight.size(); ++i) {
    float at = static_cast<float>(i);
    std::optional<engine::Rect> mine = game::DepthSorter::pictureOf(*byHeight[i].object);
    if (mine && byHeight[i].item->isAllowToDrag && !byHeight[i].item->ChildOfPAO)
      for (size_t k = i + 1; k < byHeight.size(); ++k) {
        std::optional<engine::Rect> theirs = game::DepthSorter::pictureOf(*byHeight[k].object);
        if (theirs && !byHeight[k].item->ChildOfPAO && area(*theirs) >= 2 * area(*mine) &&
            covered(*mine, *byHeight[k].object) > 0.5f)
          at = static_cast<float>(k) + 0.5f + static_cast<float>(i) * 1e-4f;
      }
    rank.emplace_back(at, i);
  }
  std::stable_sort(rank.begin(), rank.end());
  std::vector<M> out;
  for (auto& [at, i] : rank) out.push_back(byHeight[i]);
  byHeight = out;
}

/// The sort as it gathers every enabled item's box at each call, step by step.
void referenceSort(game::Interactable& self, engine::PhysicsWorld& physics) {
  struct Standing {
    engine::Rect box;
    game::Interactable* item;
    uint64_t serial;
    bool hasBox;
  };
  std::vector<Standing> candidates;
  size_t me = SIZE_MAX;
  for (const auto& ref : game::Interactable::enabledItems(engine::Context::current())) {
    game::Interactable* it = ref.get();
    if (!it || &it->object().world() != &self.object().world()) continue;
    if (it != &self && (it->ChildOfPAO || dragged(&it->object()))) continue;
    engine::BoxCollider* box = it->ownBox();
    std::optional<engine::Rect> r = box ? boundsOf(*box) : std::nullopt;
    if (!r && it != &self) continue;
    if (it == &self) me = candidates.size();
    candidates.push_back({r.value_or(engine::Rect{}), it, box ? box->serial() : 0, r.has_value()});
  }
  if (me == SIZE_MAX) return;
  std::vector<size_t> group{me};
  std::vector<char> taken(candidates.size(), 0);
  taken[me] = 1;
  for (size_t i = 0; i < group.size(); ++i) {
    const Standing& m = candidates[group[i]];
    if (!m.hasBox) continue;
    std::vector<size_t> fresh;
    for (size_t k = 0; k < candidates.size(); ++k)
      if (!taken[k] && candidates[k].hasBox && touching(m.box, candidates[k].box)) fresh.push_back(k);
    std::sort(fresh.begin(), fresh.end(),
              [&](size_t a, size_t b) { return candidates[a].serial < candidates[b].serial; });
    for (size_t j : fresh) {
      taken[j] = 1;
      group.push_back(j);
    }
  }
  struct Member {
    float y;
    SceneObject* object;
    game::Interactable* item;
  };
  std::vector<Member> byHeight;
  for (size_t k : group) {
    game::Interactable* it = candidates[k].item;
    byHeight.push_back({it->transform().position().y, &it->object(), it});
  }
  for (const engine::RaycastHit& h : physics.raycast(self.transform().position().xy(), {0, 1})) {
    if (!h.collider->alive()) continue;
    SceneObject* o = &h.collider->object();
    auto* item = o->getComponent<game::Interactable>();
    if (dragged(o) || !item) continue;
    bool member = false;
    for (const Member& m : byHeight) member = member || m.object == o;
    if (!member) byHeight.push_back({o->transform().position().y, o, item});
  }
  std::stable_sort(byHeight.begin(), byHeight.end(),
                   [](const Member& a, const Member& b) { return a.y > b.y; });
  keptInSight(byHeight);
  int order = game::MainScript::instance(engine::Context::current())->minimumSortingOrderForScene;
  for (const Member& m : byHeight) {
    if (dragged(m.object) || m.item->ChildOfPAO) continue;
    if (m.object->compareTag("Character")) {
      auto* cm = dynamic_cast<game::CharacterManager*>(m.item);
      if (!cm || cm->isInCharacterBar) continue;
    }
    engine::SortingRange r = engine::rebaseSortingOrder(*m.object, order, "Default");
    if (r.count) order = r.highest + 1;
  }
}

class DepthSortTest : public RoomFixture {
 protected:
  std::vector<game::Interactable*> items;
  std::vector<engine::SpriteRenderer*> sprites;  // every sprite of every item, in creation order

  /// A crowded floor: 48 items of four sizes in rows whose heights repeat (equal heights are ordered by
  /// the walk through the group), some turned, one scaled to nothing, heaps touching edge to edge.
  void crowd(bool standing) {
    build([&] {
      ground("Floor", {0, -4}, 40);
      for (int i = 0; i < 48; ++i) {
        const float x = -9 + (i % 16) * 0.9f + (i % 3 == 0 ? 0.1f : 0);
        const float y = -3 + static_cast<float>((i * 7) % 4) * 0.5f;
        const Vec2 size{0.6f + static_cast<float>(i % 4) * 0.3f, 0.8f + static_cast<float>(i % 3) * 0.2f};
        game::Interactable* it = item("Item" + std::to_string(i), {x, y, 0}, i % 5, nullptr, size);
        SceneObject* top = e.world().createObject("Top", &it->object());
        top->addComponent<engine::SpriteRenderer>()->sortingOrder = i % 5 + 1 + i % 2;
        if (i % 11 == 5) it->transform().setLocalEulerAngles({0, 0, 30});
        if (i == 40) it->transform().setLocalScale({0, 0, 1});
        it->isAlreadyOnGround = standing && i % 6 != 1;
        items.push_back(it);
      }
    });
    for (auto* it : items)
      engine::forEachSprite(it->object(), [&](engine::SpriteRenderer& s, const SceneObject&) {
        if (std::find(sprites.begin(), sprites.end(), &s) == sprites.end()) sprites.push_back(&s);
      });
  }
  struct Numbers {
    std::vector<int> orders;
    std::vector<std::string> layers;
    bool operator==(const Numbers&) const = default;
  };
  [[nodiscard]] Numbers numbers() const {
    Numbers n;
    for (auto* s : sprites) {
      n.orders.push_back(s->sortingOrder);
      n.layers.push_back(s->sortingLayerName);
    }
    return n;
  }
  void restore(const Numbers& n) {
    for (size_t i = 0; i < sprites.size(); ++i) {
      sprites[i]->sortingOrder = n.orders[i];
      sprites[i]->sortingLayerName = n.layers[i];
    }
  }
  /// Sorts from `who` both ways on the same state; the sort's numbers stay.
  void expectSameAsReference(game::Interactable* who, const std::string& what) {
    const Numbers before = numbers();
    referenceSort(*who, e.physics());
    const Numbers expected = numbers();
    restore(before);
    who->ChangeMySortingOrderAccordingToWorld();
    EXPECT_EQ(numbers().orders, expected.orders) << what;
    EXPECT_EQ(numbers().layers, expected.layers) << what;
  }
};

TEST_F(DepthSortTest, AStartingRoomIsNumberedAsEachItemSortingItsGroupInTurnWould) {
  // The floor as it starts, then the reference run in the order of the starts on the same objects put back
  // as they were made, each item's starting order read just before its own sort.
  crowd(true);
  const Numbers sorted = numbers();
  std::vector<int> startOrders;
  for (auto* it : items) startOrders.push_back(it->initialSortingOrder());
  // The reference on the very same objects, back to the numbers they were made with.
  Numbers made;
  for (size_t i = 0; i < items.size(); ++i) {
    made.orders.push_back(static_cast<int>(i % 5));
    made.orders.push_back(static_cast<int>(i % 5 + 1 + i % 2));
    made.layers.emplace_back("Default");
    made.layers.emplace_back("Default");
  }
  restore(made);
  std::vector<int> referenceStartOrders;
  for (auto* it : items) {
    referenceStartOrders.push_back(engine::sortingRange(it->object()).lowest);
    if (it->isAlreadyOnGround) referenceSort(*it, e.physics());
  }
  EXPECT_EQ(sorted.orders, numbers().orders);
  EXPECT_EQ(startOrders, referenceStartOrders) << "what each item reads as its own order at its start";
}

TEST_F(DepthSortTest, DropsAndChangesAreNumberedAsGatheringEveryBoxAfreshWould) {
  crowd(false);
  auto at = [&](int i) { return items[static_cast<size_t>(i)]; };
  auto moveTo = [&](int i, Vec3 p) { at(i)->transform().setPosition(p); };
  struct Step {
    const char* what;
    std::function<void()> change;
    int sortFrom;
  };
  SceneObject* shelf = e.world().createObject("Shelf");
  const std::vector<Step> steps = {
      {"the first sort of the room", [] {}, 3},
      {"the same again: nothing changed", [] {}, 3},
      {"from the other end", [] {}, 47},
      {"an item dropped onto the next heap joins it",
       [&] {
         moveTo(2, {-6.5f, -2.5f, 0});
       },
       2},
      {"an item dropped between two groups joins them",
       [&] {
         moveTo(20, {-0.4f, -2.2f, 0});
       },
       20},
      {"an item placed in an area (flag only) no longer links its neighbours",
       [&] { at(21)->ChildOfPAO = true; }, 22},
      {"the placed one sorts itself: it still takes part as the sorted item", [] {}, 21},
      {"a collider switched off takes no part", [&] { at(23)->ownBox()->setEnabled(false); }, 24},
      {"the item with its collider off sorts alone with what stands above it", [] {}, 23},
      {"the collider back on", [&] { at(23)->ownBox()->setEnabled(true); }, 24},
      {"a dragged item is left out",
       [&] { game::ItemMover::selectedItem(engine::Context::current()) = &at(25)->object(); }, 26},
      {"the drag ends", [&] { game::ItemMover::selectedItem(engine::Context::current()).reset(); }, 26},
      {"an item turned onto its neighbour",
       [&] {
         at(30)->transform().setLocalEulerAngles({0, 0, 80});
       },
       31},
      {"an item scaled up, moved nowhere",
       [&] {
         at(33)->transform().setLocalScale({3, 3, 1});
       },
       33},
      {"the item scaled to nothing comes back",
       [&] {
         at(40)->transform().setLocalScale({1, 1, 1});
       },
       41},
      {"items carried by a parent that moves",
       [&] {
         at(10)->object().setParent(shelf, true);
         at(11)->object().setParent(shelf, true);
         shelf->transform().setPosition({4, 0.5f, 0});
       },
       10},
      {"an item switched off leaves the room", [&] { at(12)->setEnabled(false); }, 13},
      {"and comes back", [&] { at(12)->setEnabled(true); }, 13},
      {"every item moved at once (a whole room's tween)",
       [&] {
         for (int i = 0; i < 48; i += 2) moveTo(i, at(i)->transform().position() + Vec3{0.35f, 0, 0});
       },
       5},
  };
  for (const Step& s : steps) {
    s.change();
    expectSameAsReference(at(s.sortFrom), s.what);
  }
  // And a run of drops anywhere on the floor, sorted from the dropped item or from a neighbour.
  uint32_t seed = 7;
  auto next = [&](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  for (int d = 0; d < 60; ++d) {
    const int i = static_cast<int>(next(48));
    moveTo(i, {-9 + static_cast<float>(next(60)) * 0.25f, -3 + static_cast<float>(next(4)) * 0.5f, 0});
    expectSameAsReference(at(next(2) ? i : static_cast<int>(next(48))), "drop " + std::to_string(d));
  }
}

}  // namespace
