#include "game/framework/Interactable.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/SortingTools.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "engine/time/TweenManager.h"
#include "game/framework/CharacterManager.h"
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

struct Standing {
  engine::Rect box;  // world bounds of the item's own box collider
  engine::SceneObject* object;
  Interactable* item;
  uint64_t serial;  // the collider's creation order: the order overlaps are listed in
  bool hasBox;      // false only for the sorted item itself when its box takes part in nothing
};

struct Member {
  float y;
  engine::SceneObject* object;
  Interactable* item;
};

// The sorting pass's lists, kept between calls only so that a drag does not allocate them every frame:
// each call starts by clearing them.
struct SortScratch {
  std::vector<Standing> candidates;
  std::vector<size_t> group, fresh, byLeft;
  std::vector<char> taken;
  std::vector<Member> byHeight;
};

// The world bounds of a box collider (its object's position, scale and z rotation), or nothing when it
// takes part in no physics (disabled, hidden, scaled to nothing).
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

}  // namespace

engine::BoxCollider* Interactable::ownBox() {
  if (!ownBox_) ownBox_ = getComponent<engine::BoxCollider>();
  return ownBox_.get();
}

void Interactable::onEnable() {
  std::erase_if(enabledItems(context()), [](const engine::Ref<Interactable>& r) { return !r; });
  enabledItems(context()).emplace_back(this);
}

void Interactable::onDisable() {
  std::erase_if(enabledItems(context()),
                [this](const engine::Ref<Interactable>& r) { return !r || r.get() == this; });
}

void Interactable::ChangeMySortingOrderAccordingToWorld() {
  // The free-standing items a member can join through: not dragged, not placed, with a box taking part.
  SortScratch& scratch = context().session<SortScratch>();
  std::vector<Standing>& candidates = scratch.candidates;
  std::vector<size_t>&group = scratch.group, &fresh = scratch.fresh, &byLeft = scratch.byLeft;
  std::vector<char>& taken = scratch.taken;
  candidates.clear();
  engine::World& world = object().world();
  size_t self = SIZE_MAX;
  for (const auto& ref : enabledItems(context())) {
    Interactable* it = ref.get();
    if (!it || &it->object().world() != &world) continue;
    if (it != this && (it->ChildOfPAO || isDragged(&it->object()))) continue;
    engine::BoxCollider* box = it->ownBox();
    std::optional<engine::Rect> r = box ? boundsOf(*box) : std::nullopt;
    if (!r && it != this) continue;
    if (it == this) self = candidates.size();
    candidates.push_back(
        {r.value_or(engine::Rect{}), &it->object(), it, box ? box->serial() : 0, r.has_value()});
  }
  if (self == SIZE_MAX) return;  // not enabled: nothing stands with it
  // Sorted by left edge, a member's neighbours lie within one widest box of its own left edge.
  byLeft.resize(candidates.size());
  float widest = 0;
  for (size_t i = 0; i < candidates.size(); ++i) {
    byLeft[i] = i;
    widest = std::max(widest, candidates[i].box.size().x);
  }
  std::sort(byLeft.begin(), byLeft.end(),
            [&](size_t a, size_t b) { return candidates[a].box.min.x < candidates[b].box.min.x; });
  taken.assign(candidates.size(), 0);
  group.assign(1, self);
  taken[self] = 1;
  // Every free-standing item connected to this one by overlaps, each member's new neighbours in the order
  // of their colliders' creation.
  for (size_t i = 0; i < group.size(); ++i) {
    const Standing& m = candidates[group[i]];
    if (!m.hasBox) continue;
    fresh.clear();
    auto from = std::lower_bound(byLeft.begin(), byLeft.end(), m.box.min.x - widest,
                                 [&](size_t a, float x) { return candidates[a].box.min.x < x; });
    for (auto k = from; k != byLeft.end() && candidates[*k].box.min.x <= m.box.max.x; ++k)
      if (!taken[*k] && candidates[*k].hasBox && touching(m.box, candidates[*k].box)) fresh.push_back(*k);
    std::sort(fresh.begin(), fresh.end(),
              [&](size_t a, size_t b) { return candidates[a].serial < candidates[b].serial; });
    for (size_t j : fresh) {
      taken[j] = 1;
      group.push_back(j);
    }
  }
  std::vector<Member>& byHeight = scratch.byHeight;
  byHeight.clear();
  for (size_t k : group)
    byHeight.push_back(
        {candidates[k].object->transform().position().y, candidates[k].object, candidates[k].item});
  // Items straight above join too (placed ones included) but do not extend the group.
  for (const engine::RaycastHit& h : engine().physics().raycast(position().xy(), kUp)) {
    if (!h.collider->alive()) continue;
    engine::SceneObject* o = &h.collider->object();
    auto* item = o->getComponent<Interactable>();
    if (isDragged(o) || !item) continue;
    bool member = false;
    for (const Member& m : byHeight) member = member || m.object == o;
    if (!member) byHeight.push_back({o->transform().position().y, o, item});
  }
  // Back (higher on screen) to front; equal heights keep the group's order.
  std::stable_sort(byHeight.begin(), byHeight.end(),
                   [](const Member& a, const Member& b) { return a.y > b.y; });
  int order = MainScript::instance(context())->minimumSortingOrderForScene;
  for (const Member& m : byHeight) {
    if (isDragged(m.object) || m.item->ChildOfPAO) continue;
    if (m.object->compareTag(kCharacterTag)) {
      auto* cm = dynamic_cast<CharacterManager*>(m.item);
      if (!cm || cm->isInCharacterBar) continue;
    }
    engine::SortingRange r = engine::rebaseSortingOrder(*m.object, order, kDefaultLayer);
    if (r.count) order = r.highest + 1;
  }
}

// ---- areas ----

PlacingObjectData* Interactable::listedArea(int index, const engine::Collider& collider) const {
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
  auto score = [&](const engine::SceneObject& point) -> float {
    if (point.childCount() == 0) return engine::distance(at, point.transform().position());
    if (parent == &point) return -1;
    // A point holding another item is taken, whether or not this item still hangs somewhere.
    return kTakenScore;
  };
  if (area.arrayOfPoints.empty()) return -1;
  float best = score(area.arrayOfPoints[0].checked("point"));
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

bool Interactable::placeIntoArea(int index, PlacingObjectData& area, bool byRay) {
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
    engine::tween::move(object(), to, kFallSeconds).onComplete(this, [this] { ChildOfPAO = true; });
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
  engine::PhysicsWorld& physics = engine().physics();
  engine::SceneObject* ground = nullptr;
  for (engine::Collider* c : physics.overlapCircle(position().xy(), kAreaRadius)) {
    if (!c->alive()) continue;
    auto* area = c->object().getComponent<PlacingObjectData>();
    if (area && area->enabled()) {
      for (int i = 0; i < static_cast<int>(arrayOfAreasToCollideWith.size()); ++i) {
        if (!listedArea(i, *c)) continue;
        engine::log(kInsideAreaLog);
        if (placeIntoArea(i, *area, false)) return;
      }
    } else if (c->object().compareTag(kGroundTag)) {
      ground = &c->object();
    }
  }

  if (!isCheckDownwards) {
    // Wherever it comes to rest, things can be put onto it again.
    enableOwnAreaColliders(true);
    DetectNearestGround(false);
    return;
  }
  if (ground) {
    enableOwnAreaColliders(true);
    object().setParent(ground->parent(), true);
    ChangeMySortingOrderAccordingToWorld();
    PlayLandingSound();
    return;
  }
  engine::SceneObject* below = nullptr;
  for (const engine::RaycastHit& h : physics.raycast(position().xy(), kDown)) {
    if (!h.collider->alive()) continue;
    engine::Collider& c = *h.collider;
    if (auto* area = c.object().getComponent<PlacingObjectData>(); area && area->enabled()) {
      for (int i = 0; i < static_cast<int>(arrayOfAreasToCollideWith.size()); ++i) {
        if (!listedArea(i, c)) continue;
        if (placeIntoArea(i, *area, true)) return;
      }
    }
    if (c.object().compareTag(kGroundTag)) {
      enableOwnAreaColliders(true);
      below = &c.object();
    }
  }
  if (below) {
    object().setParent(below->parent(), true);
    DetectNearestGround(false);
  } else {
    ResetMe();
  }
}

void Interactable::DetectNearestGround(bool onGround) {
  if (onGround) {
    if (groundUnder(kAreaRadius)) {
      ChangeMySortingOrderAccordingToWorld();
      PlayLandingSound();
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
      });
}

engine::SceneObject* Interactable::groundUnder(float radius) const {
  for (engine::Collider* c : engine().physics().overlapCircle(position().xy(), radius))
    if (c->alive() && c->object().compareTag(kGroundTag)) return &c->object();
  return nullptr;
}

engine::SceneObject* Interactable::nearestGroundBelow() const {
  const engine::Vec3 at = position();
  engine::SceneObject* nearest = nullptr;
  float best = kGroundDistanceLimit;
  for (const engine::RaycastHit& h : engine().physics().raycast(at.xy(), kDown)) {
    if (!h.collider->alive() || !h.collider->object().compareTag(kGroundTag)) continue;
    float d = engine::distance(at, h.collider->object().transform().position());
    if (d < best) {
      best = d;
      nearest = &h.collider->object();
    }
  }
  return nearest;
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

void Interactable::PlayLoopSound() {
  engine::AudioSource* source = myAudioSource.get();
  if (!source || arrayOfObjectPlacedSounds.empty()) return;
  int pick = engine().random().range(0, static_cast<int>(arrayOfObjectPlacedSounds.size()));
  source->setClip(arrayOfObjectPlacedSounds[static_cast<size_t>(pick)]);
  source->play();
}

void Interactable::StopLoopSound() {
  engine::AudioSource* source = myAudioSource.get();
  if (!source) return;
  source->stop();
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
  t.op("ResetMe", &Interactable::ResetMe).op("InteractedWith", &Interactable::InteractedWith);
}

}  // namespace game
