#include "game/framework/Interactable.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/SortingTools.h"
#include "engine/render/SpriteAsset.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteTweens.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "engine/time/TweenManager.h"
#include "game/framework/CharacterManager.h"
#include "game/framework/ClothAttacherObjects.h"
#include "game/framework/DepthSorter.h"
#include "game/framework/ItemMover.h"
#include "game/framework/MainScript.h"
#include "game/framework/PlacingObjectData.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {
constexpr float kAreaRadius = 0.1f;
constexpr float kSnapSeconds = 0.25f;
constexpr float kFallSeconds = 0.5f;
constexpr float kGroundDistanceLimit = 100;  // ground farther than this is never chosen
constexpr float kTakenScore = 100;           // a point that cannot take the item
constexpr float kOnLineTolerance = 0.01f;    // an item this little below a ground line stands on it
constexpr float kHiddenShare = 0.5f;         // of a thing's picture that furniture may cover
constexpr const char* kInsideAreaLog = "Object is dragged inside an area";
const engine::Vec2 kDown{0, -1};
const engine::Vec2 kUp{0, 1};

void playClip(const engine::AudioClipRef& clip) {
  if (!clip) return;
  if (SoundManager* s = SoundManager::instance(engine::Context::current()).get()) s->PlayEffect(clip);
}

bool isDragged(const engine::SceneObject* o) {
  return ItemMover::selectedItem(engine::Context::current()).get() == o;
}

bool isInsideOf(const engine::SceneObject& o, const engine::SceneObject& ancestor) {
  for (const engine::SceneObject* p = &o; p; p = p->parent())
    if (p == &ancestor) return true;
  return false;
}

bool insideCharacter(const engine::SceneObject& o) {
  for (const engine::SceneObject* p = &o; p; p = p->parent())
    if (p->getComponent<CharacterManager>()) return true;
  return false;
}

void playStateOn(engine::SceneObject& o, const engine::AnimationClipRef& clip) {
  if (!clip) return;
  if (auto* a = o.getComponent<engine::AnimationPlayer>()) a->play(clip->name);
}

}  // namespace

engine::Vec3 Interactable::position() const {
  return transform().position();
}

// ---- initial state ----

void Interactable::awake() {
  originalScale = transform().localScale();
  originalPosition = transform().localPosition();
  object().setLayer(engine().layers().define(kItemLayer));
}

void Interactable::start() {
  captureStartState();
  // Runs after the capture, so initSortingOrder holds the order from before this sort.
  if (isAlreadyOnGround) ChangeMySortingOrderAccordingToWorld();
}

void Interactable::captureStartState() {
  initParent = object().parent();
  initChildOfPAO = ChildOfPAO;
  originalRotation = transform().localEulerAngles();
  initAllowToDrag = isAllowToDrag;
  if (setMySpriteOnReset)
    if (auto* s = getComponent<engine::SpriteRenderer>()) initSprite = s->sprite;
  initSortingOrder = GetLowestSortingOrder();
  if (isLoopType && !myAudioSource) myAudioSource = addLoopSource(object(), ClipVolume);
}

// ---- sorting ----

int Interactable::GetLowestSortingOrder() const {
  engine::SortingRange r = engine::sortingRange(object());
  return r.count ? r.lowest : 0;
}

int Interactable::GetHighestSortingOrder() const {
  engine::SortingRange r = engine::sortingRange(object());
  return r.count ? r.highest : 0;
}

int Interactable::GetHighestSortingOrderTapping() const {
  // The first sprite visited counts even when it is transparent. The item's own object carries an
  // Interactable too, so a sprite on it counts only when it is that first one. With a first sprite
  // at 5, a visible plain child at 8 and a placed item at 9, the result is 8.
  bool any = false;
  int best = 0;
  engine::forEachSprite(object(), [&](engine::SpriteRenderer& s, const engine::SceneObject& o) {
    if (!any) {
      any = true;
      best = s.sortingOrder;
    }
    if (s.color.a > 0 && s.sortingOrder > best && !o.getComponent<Interactable>()) best = s.sortingOrder;
  });
  // Without any sprite the item can never win a press.
  return any ? best : -100;
}

void Interactable::ChangeMySortingOrderAccordingToGround(int l, const std::string& sortingOrderLayer) {
  engine::rebaseSortingOrder(object(), l, sortingOrderLayer);
}

void Interactable::ChangeMySortingOrderAccordingToPlace(int l, const std::string& sortingOrderLayer) {
  if (isDragged(&object())) return;
  ChangeMySortingOrderAccordingToGround(l, sortingOrderLayer);
}

namespace {

struct Member {
  float y;       // where it stands in depth: higher is farther back
  float within;  // among those at the same depth (things on one table), the same rule
  engine::SceneObject* object;
  Interactable* item;                   // nullptr for furniture
  FurnitureDepth* furniture;            // nullptr for items
  std::optional<engine::Rect> picture;  // furniture's at once; an item's only when asked for
  float rank = 0;
};

// The sorting pass's lists, kept between calls only so that a drag does not allocate them every frame:
// each call starts by clearing them.
struct SortScratch {
  std::vector<Interactable*> group, more;
  std::vector<Member> byHeight;
};

bool meets(const engine::Rect& a, const engine::Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The share of a grid of points over `picture` that lie on one of the pictures of `furniture` (the way a
// child sees it: between a table's legs is not covered).
float coveredShare(const engine::Rect& picture, const engine::SceneObject& furniture) {
  if (!meets(picture, *DepthSorter::pictureOf(furniture))) return 0;
  std::vector<engine::Rect> parts;
  engine::forEachSprite(furniture, [&](engine::SpriteRenderer& s, const engine::SceneObject& owner) {
    if (!s.enabled() || !owner.activeInHierarchy() || !s.sprite || s.color.a <= 0) return;
    if (&owner != &furniture && owner.getComponent<Interactable>()) return;
    parts.push_back(s.bounds());
  });
  // An even grid, so that no row or column runs down the middle of the thing, where the edge of a plate
  // or a leg it stands at often lies: a point on an edge would tip the answer either way.
  constexpr int n = 6;
  int covered = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const engine::Vec2 p{picture.min.x + picture.size().x * (static_cast<float>(i) + 0.5f) / n,
                           picture.min.y + picture.size().y * (static_cast<float>(j) + 0.5f) / n};
      for (const engine::Rect& r : parts)
        if (r.contains(p)) {
          ++covered;
          break;
        }
    }
  return static_cast<float>(covered) / (n * n);
}

// Everything drawn: an object's pictures and those of what it holds or carries.
std::optional<engine::Rect> reachOf(const engine::SceneObject& o) {
  std::optional<engine::Rect> r;
  engine::forEachSprite(o, [&](engine::SpriteRenderer& s, const engine::SceneObject& owner) {
    if (!s.enabled() || !owner.activeInHierarchy() || !s.sprite || s.color.a <= 0) return;
    engine::Rect b = s.bounds();
    r = r ? engine::Rect{{std::min(r->min.x, b.min.x), std::min(r->min.y, b.min.y)},
                         {std::max(r->max.x, b.max.x), std::max(r->max.y, b.max.y)}}
          : b;
  });
  return r;
}

bool standsFree(Interactable& it, engine::World& world) {
  if (&it.object().world() != &world || it.ChildOfPAO || isDragged(&it.object())) return false;
  if (!it.object().compareTag(Interactable::kCharacterTag)) return true;
  auto* cm = dynamic_cast<CharacterManager*>(&it);
  return cm && !cm->isInCharacterBar;
}

void joinFurniture(Interactable& self, std::vector<Member>& members, std::vector<Interactable*>& more) {
  engine::World& world = self.object().world();
  // Furniture and characters are drawn far beyond their boxes: they join the sort wherever their pictures
  // meet a member's, and bring what their pictures meet (with the groups those stand in). Renumbering
  // them alone would slide them over things they were drawn behind, or leave a glass on the counter drawn
  // over the face of a child standing in front of it.
  std::vector<engine::Ref<FurnitureDepth>>& furniture = FurnitureDepth::all(self.context());
  std::vector<engine::Ref<Interactable>>& characters =
      self.context().session<Interactable::Session>().enabledCharacters;
  if (furniture.empty() && characters.empty()) return;
  std::vector<engine::Ref<Interactable>>& items = Interactable::enabledItems(self.context());
  auto known = [&](const engine::SceneObject* o) {
    for (const Member& m : members)
      if (m.object == o) return true;
    return false;
  };
  auto addGroup = [&](Interactable& it) {
    DepthSorter::groupOf(it, more);
    if (more.empty()) more.push_back(&it);
    for (Interactable* g : more) {
      if (known(&g->object())) continue;
      const float y = g->transform().position().y;
      members.push_back({y, y, &g->object(), g, nullptr, std::nullopt});
    }
  };
  auto meetsAMember = [&](const engine::Rect& r, const engine::SceneObject& o) {
    for (const Member& m : members)
      if (!isInsideOf(*m.object, o) && !isInsideOf(o, *m.object))
        if (std::optional<engine::Rect> mr = reachOf(*m.object); mr && meets(*mr, r)) return true;
    return false;
  };
  // What the pictures of a big thing now in the sort meet comes in too.
  auto bringWhatItMeets = [&](const engine::SceneObject& big, const engine::Rect& r) {
    for (size_t i = 0; i < items.size(); ++i) {
      Interactable* it = items[i].get();
      if (!it || !standsFree(*it, world) || known(&it->object()) || isInsideOf(it->object(), big)) continue;
      if (std::optional<engine::Rect> ir = reachOf(it->object()); ir && meets(*ir, r)) addGroup(*it);
    }
  };
  std::vector<const engine::SceneObject*> expanded;
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& ref : furniture) {
      FurnitureDepth* f = ref.get();
      if (!f || !f->enabled() || !f->object().activeInHierarchy() || &f->object().world() != &world) continue;
      engine::SceneObject* fo = &f->object();
      if (known(fo)) continue;
      std::optional<engine::Rect> r = reachOf(*fo);
      std::optional<engine::Rect> pic = DepthSorter::pictureOf(*fo);
      if (!r || !pic || !meetsAMember(*r, *fo)) continue;
      members.push_back({pic->min.y, INFINITY, fo, nullptr, f, pic});
      grew = true;
    }
    // Characters standing free whose pictures meet a member.
    for (size_t i = 0; i < characters.size(); ++i) {
      Interactable* it = characters[i].get();
      if (!it || !it->object().compareTag(Interactable::kCharacterTag) || !standsFree(*it, world)) continue;
      if (known(&it->object())) continue;
      if (std::optional<engine::Rect> r = reachOf(it->object()); r && meetsAMember(*r, it->object())) {
        addGroup(*it);
        grew = true;
      }
    }
    for (size_t k = 0; k < members.size(); ++k) {
      const engine::SceneObject* o = members[k].object;
      const bool big =
          members[k].furniture || (members[k].item && o->compareTag(Interactable::kCharacterTag) &&
                                   standsFree(*members[k].item, world));
      if (!big || std::find(expanded.begin(), expanded.end(), o) != expanded.end()) continue;
      expanded.push_back(o);
      const size_t before = members.size();
      if (std::optional<engine::Rect> r = reachOf(*o)) bringWhatItMeets(*o, *r);
      grew = grew || members.size() != before;
    }
  }
}

void standOnFurniture(std::vector<Member>& members) {
  // What stands on a piece of furniture's surface is drawn with it, just in front of it.
  for (Member& m : members) {
    if (!m.item) continue;
    const engine::Vec3 at = m.object->transform().position();
    for (const Member& f : members) {
      if (!f.furniture) continue;
      for (const auto& ref : f.furniture->surfaces) {
        engine::SceneObject* g = ref.get();
        if (!g) continue;
        const float line = g->transform().position().y;
        std::optional<engine::Rect> band;
        if (auto* box = g->getComponent<engine::BoxCollider>()) {
          engine::Vec3 sc = box->transform().lossyScale();
          engine::Vec2 half{std::fabs(box->size.x * sc.x) * 0.5f, std::fabs(box->size.y * sc.y) * 0.5f};
          band = engine::Rect{box->worldCenter() - half, box->worldCenter() + half};
        }
        const bool onIt = band && at.x >= band->min.x && at.x <= band->max.x &&
                          at.y >= std::min(band->min.y, line) - kOnLineTolerance &&
                          at.y <= std::max(band->max.y, line) + kOnLineTolerance;
        if (onIt && f.y < m.y) {
          m.within = m.y;
          m.y = f.y;
        }
      }
    }
  }
}

float areaOf(const engine::Rect& r) {
  return r.size().x * r.size().y;
}

void keepInSight(std::vector<Member>& members) {
  // Nothing that can be lifted ends more than half hidden: it comes just in front of the frontmost piece of
  // furniture, or thing at least twice its size (a toy box, a basket), that would cover most of it. A
  // character is no such cover (what stands behind one is seen again as soon as she moves), nor is a
  // garment lying about; of two things of a size one must be behind, and the depth decides.
  // A cover is a piece of furniture or a thing at least twice another's size: a row of things of one size
  // (the common case) needs no pictures at all. Boxes tell the sizes.
  float smallest = INFINITY, largest = 0;
  bool furniture = false;
  for (Member& m : members) {
    if (m.furniture) {
      furniture = true;
      continue;
    }
    if (engine::BoxCollider* box = m.item->ownBox()) {
      engine::Vec3 sc = box->transform().lossyScale();
      const float area = std::fabs(box->size.x * sc.x * box->size.y * sc.y);
      smallest = std::min(smallest, area);
      largest = std::max(largest, area);
    }
  }
  if (!furniture && !(largest >= 2 * smallest)) return;
  for (Member& m : members)
    if (!m.picture) m.picture = DepthSorter::pictureOf(*m.object);
  // Only things whose pictures meet can cover one another: they are found through the pictures ordered
  // by their left edges, so a long row of things costs no more than its neighbours.
  std::vector<uint32_t> byLeft;
  float widest = 0;
  for (uint32_t i = 0; i < members.size(); ++i) {
    members[i].rank = static_cast<float>(i);
    if (!members[i].picture) continue;
    byLeft.push_back(i);
    widest = std::max(widest, members[i].picture->size().x);
  }
  std::sort(byLeft.begin(), byLeft.end(),
            [&](uint32_t a, uint32_t b) { return members[a].picture->min.x < members[b].picture->min.x; });
  bool moved = false;
  for (size_t i = 0; i < members.size(); ++i) {
    Member& m = members[i];
    if (!m.item || !m.picture || !m.item->isAllowToDrag || m.item->ChildOfPAO) continue;
    const engine::Rect& mine = *m.picture;
    size_t cover = i;
    auto from = std::lower_bound(byLeft.begin(), byLeft.end(), mine.min.x - widest,
                                 [&](uint32_t a, float x) { return members[a].picture->min.x < x; });
    for (auto it = from; it != byLeft.end() && members[*it].picture->min.x <= mine.max.x; ++it) {
      const size_t k = *it;
      if (k <= i || k <= cover) continue;
      const Member& c = members[k];
      if (!meets(mine, *c.picture) || (c.item && c.item->ChildOfPAO)) continue;
      const bool covers = c.furniture || (!c.object->compareTag(Interactable::kCharacterTag) &&
                                          !dynamic_cast<ClothAttacherObjects*>(c.item) &&
                                          areaOf(*c.picture) >= 2 * areaOf(mine));
      if (covers && coveredShare(mine, *c.object) > kHiddenShare) cover = k;
    }
    if (cover == i) continue;
    m.rank = static_cast<float>(cover) + 0.5f + static_cast<float>(i) * 1e-4f;
    moved = true;
  }
  if (moved)
    std::stable_sort(members.begin(), members.end(),
                     [](const Member& a, const Member& b) { return a.rank < b.rank; });
}

}  // namespace

engine::BoxCollider* Interactable::ownBox() {
  if (!ownBox_) ownBox_ = getComponent<engine::BoxCollider>();
  return ownBox_.get();
}

void Interactable::onEnable() {
  // Items leave the list when they are disabled (destruction disables them first), so a room of
  // thousands enabling at once does not look through it for each one.
  enabledItems(context()).emplace_back(this);
  if (object().compareTag(kCharacterTag)) context().session<Session>().enabledCharacters.emplace_back(this);
  DepthSorter::itemsChanged(context());
}

void Interactable::onDisable() {
  std::erase_if(enabledItems(context()),
                [this](const engine::Ref<Interactable>& r) { return !r || r.get() == this; });
  std::erase_if(context().session<Session>().enabledCharacters,
                [this](const engine::Ref<Interactable>& r) { return !r || r.get() == this; });
  DepthSorter::itemsChanged(context());
}

void Interactable::ChangeMySortingOrderAccordingToWorld() {
  // The free-standing items a member can join through: not dragged, not placed, with a box taking part.
  SortScratch& scratch = context().session<SortScratch>();
  std::vector<Interactable*>& group = scratch.group;
  DepthSorter::groupOf(*this, group);
  if (group.empty()) return;  // not enabled: nothing stands with it
  std::vector<Member>& byHeight = scratch.byHeight;
  byHeight.clear();
  auto isMember = [&](const engine::SceneObject* o) {
    for (const Member& m : byHeight)
      if (m.object == o) return true;
    return false;
  };
  auto addItem = [&](Interactable* it) {
    const float y = it->transform().position().y;
    byHeight.push_back({y, y, &it->object(), it, nullptr, std::nullopt});
  };
  for (Interactable* it : group) addItem(it);
  joinFurniture(*this, byHeight, scratch.more);
  // Items straight above join too (placed ones included) but do not extend the group.
  for (const engine::RaycastHit& h : engine().physics().raycast(position().xy(), kUp)) {
    if (!h.collider->alive()) continue;
    engine::SceneObject* o = &h.collider->object();
    auto* item = o->getComponent<Interactable>();
    if (isDragged(o) || !item || isMember(o)) continue;
    addItem(item);
  }
  standOnFurniture(byHeight);
  // Back (higher on screen) to front; equal heights keep the group's order.
  for (size_t i = 0; i < byHeight.size(); ++i) byHeight[i].rank = static_cast<float>(i);
  // Of things at one height, a character is behind what lies at her feet (a garment she took off).
  std::stable_sort(byHeight.begin(), byHeight.end(), [](const Member& a, const Member& b) {
    if (a.y != b.y) return a.y > b.y;
    if (a.within != b.within) return a.within > b.within;
    return a.object->compareTag(kCharacterTag) && !b.object->compareTag(kCharacterTag);
  });
  keepInSight(byHeight);
  int order = MainScript::instance(context())->minimumSortingOrderForScene;
  for (const Member& m : byHeight) {
    if (isDragged(m.object)) continue;
    if (m.item) {
      if (m.item->ChildOfPAO) continue;
      if (m.object->compareTag(kCharacterTag)) {
        auto* cm = dynamic_cast<CharacterManager*>(m.item);
        if (!cm || cm->isInCharacterBar) continue;
      }
    }
    engine::SortingRange r = engine::rebaseSortingOrder(*m.object, order, kDefaultLayer);
    if (r.count) order = r.highest + 1;
  }
}

// ---- areas ----

PlacingObjectData* Interactable::listedArea(int index, const engine::Collider& collider) const {
  // Callers must pass an index within the list, as it is not checked here. Matching is by collider
  // identity, so an area object with several colliders is accepted only through the listed one.
  if (arrayOfAreasToCollideWith[static_cast<size_t>(index)].get() != &collider) return nullptr;
  auto* area = collider.object().getComponent<PlacingObjectData>();
  return area && area->enabled() ? area : nullptr;
}

void Interactable::enableOwnAreaColliders(bool on) {
  for (PlacingObjectData* area : object().getComponentsInChildren<PlacingObjectData>(false))
    if (engine::Collider* c = area->myCollider2D.get()) c->setEnabled(on);
}

int Interactable::FindNearestAvailableChildPointInArea(int Index) {
  engine::Collider& collider = arrayOfAreasToCollideWith.at(static_cast<size_t>(Index)).checked("area");
  auto& area = collider.object().requireComponent<PlacingObjectData>();
  const engine::SceneObject* parent = object().parent();
  const engine::Vec3 at = position();
  // Free points score their distance, and the point this item already hangs on scores -1 and so
  // beats them all. With points that are taken, 2 away and 1.5 away, the scores are 100, 2 and
  // 1.5, and index 2 is chosen.
  auto score = [&](const engine::SceneObject& point) -> float {
    if (point.childCount() == 0) return engine::distance(at, point.transform().position());
    if (parent == &point) return -1;
    // A point holding another item is taken, whether or not this item still hangs somewhere.
    return kTakenScore;
  };
  if (area.arrayOfPoints.empty()) return -1;
  float best = score(area.arrayOfPoints[0].checked("point"));
  // If the first point is taken, the result stays -1 until a later point scores below 100. On
  // equal scores the lower index stays chosen.
  int chosen = best == kTakenScore ? -1 : 0;
  for (size_t i = 1; i < area.arrayOfPoints.size(); ++i) {
    float s = score(area.arrayOfPoints[i].checked("point"));
    if (s < best) {
      best = s;
      chosen = static_cast<int>(i);
    }
  }
  return chosen;
}

bool Interactable::placeInto(int index, PlacingObjectData& area, bool byRay) {
  if (!byRay) engine::log(kInsideAreaLog);
  if (area.arrayOfPoints.empty()) {
    putIntoFreeArea(area, byRay);
    return true;
  }
  return snapToPoint(index, area, byRay);
}

void Interactable::putIntoFreeArea(PlacingObjectData& area, bool byRay) {
  engine::SceneObject& areaObject = area.object();
  object().setParent(&areaObject, true);
  transform().setLocalScale(originalScale);
  if (!byRay) ChildOfPAO = true;
  enableOwnAreaColliders(true);
  ChangeMySortingOrderAccordingToGround(area.getSortingOrderToPlace(), kDefaultLayer);
  if (byRay) {
    engine::Vec3 to{position().x, areaObject.transform().position().y, 0};
    engine::tween::move(object(), to, kFallSeconds).onComplete(this, [this] {
      ChildOfPAO = true;
      RaiseDust();
    });
  } else {
    RaiseDust();
  }
  playStateOn(object(), animationToTrigger);
  lastInteractedWithObject = &areaObject;
}

bool Interactable::snapToPoint(int index, PlacingObjectData& area, bool byRay) {
  int pointIndex = FindNearestAvailableChildPointInArea(index);
  if (pointIndex < 0) return false;
  PlayARandomPlaceOrItemSound(area.arrayOfObjectPlacedSounds, area.isLoopType, area.myAudioSource.get());
  engine::SceneObject& point = area.arrayOfPoints[static_cast<size_t>(pointIndex)].checked("point");
  object().setParent(&point, true);
  ChildOfPAO = true;
  transform().setLocalScale(originalScale);
  transform().setLocalEulerAngles(originalRotation);
  if (!area.SetMeAfterPlacing)
    ChangeMySortingOrderAccordingToGround(area.getSortingOrderToPlace(), kDefaultLayer);
  enableOwnAreaColliders(true);

  engine::Ref<PlacingObjectData> areaRef(&area);
  engine::Ref<engine::SceneObject> pointRef(&point);
  // The snap keeps the drag lock until it arrives (or dies); the area-animation path below lets it go
  // early, since that snap never arrives.
  auto rest = std::make_shared<ItemMover::Settling>(ItemMover::untilRest());
  auto arrived = [this, areaRef, pointRef, rest] {
    PlacingObjectData& a = *areaRef;
    if (a.SetMeAfterPlacing) ChangeMySortingOrderAccordingToGround(a.getSortingOrderToPlace(), kDefaultLayer);
    // Set down on a plate or a shelf; what only passes through an area, or goes into a hand, raises none.
    if (!a.isTouchedObjectReset && !insideCharacter(a.object())) RaiseDust();
    a.PlayObjectPlacedEvent(pointRef.get());
  };
  if (byRay)
    engine::tween::moveLocal(object(), {0, 0, 0}, kSnapSeconds).onComplete(this, arrived);
  else
    engine::tween::move(object(), point.transform().position(), kSnapSeconds).onComplete(this, arrived);

  if (area.isTouchedObjectReset) {
    engine::tween::scale(object(), 0.0f, kSnapSeconds).onComplete(this, [this] { ResetMe(); });
    if (!byRay) return true;
  }

  engine::SceneObject& areaObject = area.object();
  if (area.clipToPlay) {
    if (area.UseAnimatorOfParent) {
      engine::AnimationPlayer& parent = *area.MyParent;
      parent.play(area.clipToPlay->name);
      area.ForOnceTimeCalling = false;
      if (auto* owner = parent.object().getComponent<Interactable>()) owner->isAllowToChangeAnimation = false;
    } else {
      playStateOn(object(), area.clipToPlay);
    }
  } else if (!byRay && animationToTrigger && area.enabled() && isAllowToChangeAnimation) {
    // The area plays the item's clip itself: the item stays exactly on the point and the snap never
    // ends. It is at rest now, so the paused snap does not keep the drag lock.
    engine().tweens().pause(object());
    transform().setLocalPosition({0, 0, 0});
    playStateOn(areaObject, animationToTrigger);
    if (auto* owner = areaObject.getComponent<Interactable>()) owner->isAllowToChangeAnimation = false;
    rest->reset();
  }
  lastInteractedWithObject = &areaObject;
  return true;
}

// ---- drop handling ----

void Interactable::InteractedWith() {
  dropOntoWhatIsUnder();
}

float Interactable::dropRadius() const {
  return kAreaRadius;
}

bool Interactable::triesArea(const PlacingObjectData* area) const {
  return area && area->enabled();
}

void Interactable::dropOntoWhatIsUnder() {
  engine::PhysicsWorld& physics = engine().physics();
  // Placing can destroy or move colliders (a reset inside a snap): hold them by reference.
  std::vector<engine::Ref<engine::Collider>> under;
  for (engine::Collider* c : physics.overlapCircle(position().xy(), dropRadius())) under.emplace_back(c);
  const int listed = static_cast<int>(arrayOfAreasToCollideWith.size());
  engine::SceneObject* ground = nullptr;
  for (const auto& ref : under) {
    engine::Collider* c = ref.get();
    if (!c || !c->alive()) continue;
    engine::SceneObject& o = c->object();
    Handled h = dropOntoObject(o);
    if (h == Handled::Taken) return;
    if (h == Handled::Passed) continue;
    auto* area = o.getComponent<PlacingObjectData>();
    if (triesArea(area)) {
      for (int i = 0; i < listed; ++i)
        if (arrayOfAreasToCollideWith[static_cast<size_t>(i)].get() == c && placeInto(i, *area, false))
          return;
    } else if (standsOnGround() && o.compareTag(kGroundTag) && mayStandOn(o)) {
      ground = &o;
      if (firstGroundWins()) break;
    }
  }

  if (goesStraightToGround()) {
    // Wherever it comes to rest, things can be put onto it again.
    enableOwnAreaColliders(true);
    DetectNearestGround(false);
    return;
  }
  if (ground) {
    standOn(*ground);
    return;
  }
  if (!standsOnGround()) {
    dropNowhere();
    return;
  }
  engine::SceneObject* below = nullptr;
  for (const engine::RaycastHit& h : physics.raycast(position().xy(), kDown)) {
    if (!h.collider->alive()) continue;
    engine::Collider& c = *h.collider;
    auto* area = c.object().getComponent<PlacingObjectData>();
    if (triesArea(area)) {
      for (int i = 0; i < listed; ++i)
        if (arrayOfAreasToCollideWith[static_cast<size_t>(i)].get() == &c && placeInto(i, *area, true))
          return;
    } else if (c.object().compareTag(kGroundTag) && mayStandOn(c.object())) {
      below = &c.object();
      if (firstGroundWins()) break;
    }
  }
  if (below)
    fallOnto(*below);
  else
    dropNowhere();
}

engine::SceneObject* Interactable::surfaceAboveFrontOf(const engine::SceneObject& ground) const {
  engine::Context& ctx = engine::Context::current();
  if (FurnitureDepth::surfaceOwner(ctx, ground)) return nullptr;
  const engine::Vec2 foot = position().xy();
  for (const auto& f : FurnitureDepth::all(ctx)) {
    if (!f || !f->object().activeInHierarchy() || f->surfaces.empty()) continue;
    const std::optional<engine::Rect> pic = DepthSorter::pictureOf(f->object());
    if (!pic || foot.x < pic->min.x || foot.x > pic->max.x || foot.y <= pic->min.y || foot.y >= pic->max.y)
      continue;
    // A tall thing standing behind the table shows over it and may stay there; a small one would hide.
    const std::optional<engine::Rect> mine = DepthSorter::pictureOf(object());
    if (!mine || coveredShare(*mine, f->object()) <= kHiddenShare) continue;
    for (const engine::RaycastHit& h : engine().physics().raycast(foot, kUp)) {
      if (!h.collider->alive()) continue;
      engine::SceneObject& top = h.collider->object();
      if (top.transform().position().y <= foot.y || !mayStandOn(top)) continue;
      for (const auto& s : f->surfaces)
        if (s.get() == &top) return &top;
    }
  }
  return nullptr;
}

void Interactable::standOn(engine::SceneObject& ground) {
  enableOwnAreaColliders(true);
  if (engine::SceneObject* top = surfaceAboveFrontOf(ground)) {
    // Let go over a table's front board, a thing would stand on the floor behind it, seen as if it hung
    // on the board: it goes up onto the table top the child saw it over.
    object().setParent(top->parent(), true);
    engine::tween::moveY(object(), top->transform().position().y, kFallSeconds)
        .onComplete(this, [this, rest = ItemMover::keepRest()] {
          ChangeMySortingOrderAccordingToWorld();
          PlayLandingSound();
          RaiseDust();
        });
    return;
  }
  object().setParent(ground.parent(), true);
  ChangeMySortingOrderAccordingToWorld();
  PlayLandingSound();
  RaiseDust();
}

void Interactable::fallOnto(engine::SceneObject& ground) {
  enableOwnAreaColliders(true);
  object().setParent(ground.parent(), true);
  DetectNearestGround(false);
}

void Interactable::DetectNearestGround(bool onGround) {
  if (onGround) {
    if (groundUnder(kAreaRadius)) {
      ChangeMySortingOrderAccordingToWorld();
      PlayLandingSound();
      RaiseDust();
    } else {
      DetectNearestGround(false);
    }
    return;
  }
  engine::SceneObject* nearest = nearestGroundBelow();
  if (!nearest) {
    // Nothing to stand on below: back to where the item came from, never left hanging in the air.
    ResetMe();
    return;
  }
  engine::tween::moveY(object(), nearest->transform().position().y, kFallSeconds)
      .onComplete(this, [this, rest = ItemMover::keepRest()] {
        ChangeMySortingOrderAccordingToWorld();
        PlayLandingSound();
        RaiseDust();
      });
}

bool Interactable::mayStandOn(const engine::SceneObject& ground) const {
  // A character let go over a table stands behind it, not on it among the plates.
  return !object().compareTag(kCharacterTag) ||
         !FurnitureDepth::surfaceOwner(engine::Context::current(), ground);
}

engine::SceneObject* Interactable::groundUnder(float radius) const {
  for (engine::Collider* c : engine().physics().overlapCircle(position().xy(), radius))
    if (c->alive() && c->object().compareTag(kGroundTag) && mayStandOn(c->object())) return &c->object();
  return nullptr;
}

engine::SceneObject* Interactable::nearestGroundBelow() const {
  // The surface under the item: the highest ground line at or below it. Only when it is already below
  // every line under it (inside a ground's box) does it rise to the nearest line above. Choosing by the
  // ground object's own position instead let things near the end of a wide table fall to the floor.
  const engine::Vec3 at = position();
  engine::SceneObject* under = nullptr;
  engine::SceneObject* above = nullptr;
  float underY = 0, aboveY = 0;
  for (const engine::RaycastHit& h : engine().physics().raycast(at.xy(), kDown)) {
    if (!h.collider->alive() || !h.collider->object().compareTag(kGroundTag)) continue;
    if (!mayStandOn(h.collider->object())) continue;
    const float y = h.collider->object().transform().position().y;
    if (std::fabs(y - at.y) >= kGroundDistanceLimit) continue;
    if (y <= at.y + kOnLineTolerance) {
      if (!under || y > underY) {
        under = &h.collider->object();
        underY = y;
      }
    } else if (!above || y < aboveY) {
      above = &h.collider->object();
      aboveY = y;
    }
  }
  return under ? under : above;
}

// ---- reset ----

void Interactable::ResetMe() {
  if (deleteOnReset) {
    engine().world().destroy(&object());
    return;
  }
  engine::SceneObject* home = initParent.get();
  const bool occupied = initChildOfPAO && home && home->childCount() > 0;
  engine().tweens().kill(object());
  object().setParent(home, false);
  transform().setLocalScale(originalScale);
  transform().setLocalPosition(originalPosition);
  transform().setEulerAngles(originalRotation);

  std::vector<engine::Ref<Interactable>> inside;
  for (Interactable* item : object().getComponentsInChildren<Interactable>(false))
    if (item != this) inside.emplace_back(item);
  for (auto& ref : inside) {
    Interactable* item = ref.get();
    if (!item) continue;
    // An item that went home with another one already reset is left alone.
    bool stillInside = false;
    for (const engine::SceneObject* o = item->object().parent(); o; o = o->parent())
      if (o == &object()) stillInside = true;
    if (stillInside) item->ResetMe();
  }

  isAllowToDrag = initAllowToDrag;
  ChildOfPAO = initChildOfPAO;
  for (auto& c : object().components())
    if (c->alive())
      if (auto* listener = dynamic_cast<ItemResetListener*>(c.get())) listener->onItemReset();
  if (setMySpriteOnReset)
    if (auto* s = getComponent<engine::SpriteRenderer>()) s->sprite = initSprite;
  if (auto* c = getComponent<engine::Collider>()) c->setEnabled(true);
  enableOwnAreaColliders(true);  // back home, it takes things again
  OnResetMe();

  if (occupied) {
    object().setParent(nullptr, true);
    ChildOfPAO = false;
    isAllowToDrag = true;
    InteractedWith();
  } else if (isAlreadyOnGround) {
    ChangeMySortingOrderAccordingToWorld();
  } else {
    ChangeMySortingOrderAccordingToGround(initSortingOrder, kDefaultLayer);
  }
}

// ---- sounds ----

void Interactable::PlayARandomPlaceOrItemSound(const std::vector<engine::AudioClipRef>& areaSounds,
                                               bool isLoop, engine::AudioSource* source) {
  // The area's sounds take precedence over the item's own. A looping area without an audio source
  // falls back to playing the clip once. The picks rely on range excluding its upper bound, as the
  // result is used directly as an index.
  engine::Random& random = engine().random();
  if (!areaSounds.empty()) {
    const auto& clip = areaSounds[static_cast<size_t>(random.range(0, static_cast<int>(areaSounds.size())))];
    if (isLoop && source) {
      source->setClip(clip);
      source->play();
    } else {
      playClip(clip);
    }
    return;
  }
  if (arrayOfObjectPlacedSounds.empty()) return;
  if (isLoopType) {
    PlayLoopSound();
    return;
  }
  playClip(arrayOfObjectPlacedSounds[static_cast<size_t>(
      random.range(0, static_cast<int>(arrayOfObjectPlacedSounds.size())))]);
}

void Interactable::PlayLandingSound() {
  if (isLoopType || arrayOfObjectPlacedSounds.empty()) return;
  playClip(arrayOfObjectPlacedSounds[static_cast<size_t>(
      engine().random().range(0, static_cast<int>(arrayOfObjectPlacedSounds.size())))]);
}

void Interactable::RaiseDust() {
  static constexpr float kSeconds = 0.4f;
  // Where each of the puff's clouds drifts to, from the item's foot: out to the sides and a little up.
  static constexpr engine::Vec2 kDrift[] = {{-0.6f, 0.15f}, {0.6f, 0.15f}, {-0.25f, 0.4f}, {0.28f, 0.36f}};
  engine::SpriteRef cloud = engine().assets().get<engine::SpriteAsset>(kDustSprite);
  if (!cloud || !object().activeInHierarchy()) return;
  // Just in front of the item, in the layer it now stands in.
  const engine::SortingRange range = engine::sortingRange(object());
  std::string layer = kDefaultLayer;
  engine::forEachSprite(object(), [&](engine::SpriteRenderer& s, const engine::SceneObject&) {
    if (layer == kDefaultLayer) layer = s.sortingLayerName;
  });
  const engine::Vec3 foot = position();
  engine::SceneObject& puff = *engine().world().createObject(kDustName);
  puff.transform().setPosition({foot.x, foot.y, 0});
  engine::Ref<engine::SceneObject> puffRef(&puff);
  for (const engine::Vec2& drift : kDrift) {
    engine::SceneObject& c = *engine().world().createObject(kDustName);
    c.setParent(&puff, false);
    c.transform().setLocalPosition({drift.x * 0.25f, 0.05f, 0});
    c.transform().setLocalScale({0.6f, 0.6f, 1});
    auto* s = c.addComponent<engine::SpriteRenderer>();
    s->sprite = cloud;
    s->sortingLayerName = layer;
    s->sortingOrder = (range.count ? range.highest : 0) + 1;
    s->color.a = 0.9f;
    engine::tween::moveLocal(c, {drift.x, drift.y, 0}, kSeconds);
    engine::tween::scale(c, engine::Vec3{1.2f, 1.2f, 1}, kSeconds);
    engine::fadeTo(*s, 0, kSeconds);
  }
  // The puff goes when its clouds have faded (with the room, if that goes first).
  context().scheduler().after(puffRef, kSeconds, [puffRef] {
    if (engine::SceneObject* p = puffRef.get()) p->world().destroy(p);
  });
}

void Interactable::PlayLoopSound() {
  engine::AudioSource* source = myAudioSource.get();
  // Looping needs a source, either wired beforehand or added in captureStartState; without one the
  // call does nothing.
  if (!source || arrayOfObjectPlacedSounds.empty()) return;
  int pick = engine().random().range(0, static_cast<int>(arrayOfObjectPlacedSounds.size()));
  source->setClip(arrayOfObjectPlacedSounds[static_cast<size_t>(pick)]);
  source->play();
}

void Interactable::StopLoopSound() {
  engine::AudioSource* source = myAudioSource.get();
  if (!source) return;
  source->stop();
  // The clip is dropped as well as stopped. PlayLoopSound picks a new one each time, so nothing
  // has to be kept for a restart.
  source->setClip(nullptr);
}

void Interactable::describe(engine::TypeBuilder<Interactable>& t) {
  t.field("arrayOfAreasToCollideWith", &Interactable::arrayOfAreasToCollideWith)
      .field("isAllowToDrag", &Interactable::isAllowToDrag)
      .field("isCheckDownwards", &Interactable::isCheckDownwards)
      .field("isAlreadyOnGround", &Interactable::isAlreadyOnGround)
      .field("isAllowToChangeAnimation", &Interactable::isAllowToChangeAnimation)
      .field("animationToTrigger", &Interactable::animationToTrigger)
      .field("tappingSound", &Interactable::tappingSound)
      .field("arrayOfObjectPlacedSounds", &Interactable::arrayOfObjectPlacedSounds)
      .field("isLoopType", &Interactable::isLoopType)
      .field("ClipVolume", &Interactable::ClipVolume)
      .field("originalScale", &Interactable::originalScale)
      .field("originalPosition", &Interactable::originalPosition)
      .field("originalRotation", &Interactable::originalRotation)
      .field("ChildOfPAO", &Interactable::ChildOfPAO)
      .field("setMySpriteOnReset", &Interactable::setMySpriteOnReset)
      .field("lastInteractedWithObject", &Interactable::lastInteractedWithObject)
      .field("deleteOnReset", &Interactable::deleteOnReset)
      .field("ObjectToTurnOnTap", &Interactable::ObjectToTurnOnTap);
  // Both operations can be reached by name through the type registry, so renaming either string
  // affects whatever refers to it.
  t.op("ResetMe", &Interactable::ResetMe).op("InteractedWith", &Interactable::InteractedWith);
}

}  // namespace game
