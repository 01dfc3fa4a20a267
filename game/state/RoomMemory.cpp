/*
 * Keeps what changed in a room and puts it back when the room opens again. RoomMemory::open takes
 * a RoomSnapshot of the room as it starts and only then lays the stored text over it, so a later
 * remember() compares with the starting room, not the restored one. The text holds differences
 * addressed by path-like keys, and things made while playing as a template name plus their state.
 * A text that is refused is deleted, and the room goes on as it started. The open snapshot and the
 * last stored text live in the engine's session.
 */
#include "game/state/RoomMemory.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>

#include "engine/content/SceneLoader.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/time/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

constexpr const char* kLogPrefix = "room memory: \"";
constexpr const char* kStartsFresh = "\" starts fresh: ";
// A remembered room nests a handful of levels; a text nesting deeper is not one (and would cost stack).
constexpr int kMaxDepth = 32;
// Differences smaller than this (world units, degrees) are rounding, not a move.
constexpr float kTolerance = 1e-4f;
// Bounds the upward walk of the loop check in restoreEntries, which could otherwise circle forever
// in a loop that does not contain the object it started from.
constexpr std::size_t kMaxParentChain = 1000;
constexpr const char* kAnimatorState = "currentState";
// The registered name of the rooms' carried things (the framework's item type, above this layer).
constexpr const char* kCarriedType = "Interactable";

// Thrown out of the parser's callback to stop the parse at once; returning false there would only
// drop the value and read on.
struct TooDeep {};

/// The name of siblings[i] among those `counts`: "Ball", the second of that name "Ball#1".
template <class Counts>
std::string siblingKey(const std::vector<engine::SceneObject*>& siblings, std::size_t i, Counts&& counts) {
  // Siblings that are dead or that `counts` rejects take no number. Of three named "Ball" with the
  // first one dead, the second is "Ball" and the third "Ball#1".
  int same = 0;
  for (std::size_t j = 0; j < i; ++j)
    if (siblings[j]->alive() && counts(*siblings[j]) && siblings[j]->name() == siblings[i]->name()) ++same;
  return same == 0 ? siblings[i]->name() : siblings[i]->name() + "#" + std::to_string(same);
}

// Begins the key of a copy's top object, followed by its place in the list: "+0" is the first
// copy, "+0/Arm" a child in it.
constexpr const char kCopyPrefix = '+';

nlohmann::json vec(engine::Vec3 v) {
  return nlohmann::json::array({v.x, v.y, v.z});
}

// Both values must be arrays of three numbers, as vec() makes them. One axis beyond the tolerance
// is enough to differ: a shift of 0.00005 is no change, one of 0.001 is.
bool sameVec(const nlohmann::json& a, const nlohmann::json& b) {
  for (std::size_t i = 0; i < 3; ++i)
    if (std::fabs(a[i].get<double>() - b[i].get<double>()) > kTolerance) return false;
  return true;
}

/// [x, y, z] of finite numbers.
bool isVec(const nlohmann::json& j) {
  if (!j.is_array() || j.size() != 3) return false;
  return std::all_of(j.begin(), j.end(),
                     [](const nlohmann::json& n) { return n.is_number() && std::isfinite(n.get<double>()); });
}

// Does no checks of its own: values from a stored text must have passed isVec first, and the
// others come from vec().
engine::Vec3 toVec(const nlohmann::json& j) {
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// Compares the name each live component reports, not its C++ type, so the lists of LeaveOut can
// name types this layer does not include.
bool hasType(const engine::SceneObject& o, const std::vector<std::string>& names) {
  for (auto& c : o.components())
    if (c->alive() && std::find(names.begin(), names.end(), c->typeName()) != names.end()) return true;
  return false;
}

// The interface, and the sound service with its touch ripples: never a part of the room's play.
bool leftOutAlways(const engine::SceneObject& o) {
  return o.getComponent<engine::Canvas>() || o.getComponent<engine::UiRect>() ||
         o.getComponent<SoundManager>();
}

using Property = engine::AnimationTrack::Property;
// Gives every property its own bit, so the tracks of several clips can be merged with | into one
// mask per object: a property numbered 3 becomes 8.
constexpr unsigned bit(Property p) {
  return 1u << static_cast<unsigned>(p);
}

/// The fields of a sprite renderer an animation may drive.
bool animatedField(const engine::Component& c, const std::string& field, unsigned animated) {
  // Only the sprite renderer has fields that are skipped this way. If they were compared, each
  // frame of a playing clip would look like a change to the room.
  if (!dynamic_cast<const engine::SpriteRenderer*>(&c)) return false;
  return (field == "sprite" && (animated & bit(Property::Sprite))) ||
         (field == "color" && (animated & bit(Property::Color)));
}

std::string hex(std::uint64_t v) {
  // Sixteen digits and the closing zero. The padding keeps the length fixed: 255 gives
  // "00000000000000ff".
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

/// FNV-1a, 64 bits: the same room gives the same digest on every machine and run.
struct Digest {
  // The value carries over from one add() to the next, so the order of the calls counts as much as
  // the strings. take() must therefore visit the room in a fixed order.
  std::uint64_t h = 1469598103934665603ull;
  void add(const std::string& s) {
    for (unsigned char ch : s) {
      h ^= ch;
      h *= 1099511628211ull;
    }
    h ^= 0xff;  // a separator, so "ab"+"c" differs from "a"+"bc"
    h *= 1099511628211ull;
  }
};

/// Reads references as the keys of the room's baseline.
class KeyContext : public engine::LoadContext {
 public:
  // Holds references only, so the snapshot, the catalogue and the finder must outlive it;
  // restoreEntries keeps it on the stack for one call.
  KeyContext(const RoomSnapshot& snapshot, engine::AssetCatalogue& assets,
             const RoomSnapshot::TemplateFinder& templates)
      : snapshot_(snapshot), assets_(assets), templates_(templates) {}
  engine::SceneObject* resolveObject(const std::string& key) override {
    // An unknown key throws instead of giving null: the field setter then fails, and
    // restoreEntries puts everything back, where a null would silently cut the reference.
    if (engine::SceneObject* o = snapshot_.objectOf(key)) return o;
    throw engine::FieldError("no object \"" + key + "\" in the room");
  }
  std::shared_ptr<const engine::Prefab> resolvePrefab(const std::string& name) override {
    // A thing made while playing is written whole, a field naming a template with it.
    if (templates_)
      if (engine::PrefabRef p = templates_(name)) return p;
    throw engine::FieldError("no template \"" + name + "\" in the room");
  }
  engine::AssetCatalogue& assets() override { return assets_; }

 private:
  const RoomSnapshot& snapshot_;
  engine::AssetCatalogue& assets_;
  const RoomSnapshot::TemplateFinder& templates_;
};

}  // namespace

// Walks the whole world once to name every live object, then captures the state of those that
// belong to the room. The result is the baseline for differences() and restore(), so it has to be
// taken before any memory is applied. The tween manager and the world are kept as pointers and
// must outlive the snapshot.
std::unique_ptr<RoomSnapshot> RoomSnapshot::take(engine::World& world, std::string room,
                                                 const LeaveOut& leaveOut, const engine::TweenManager* tweens,
                                                 TemplateFinder templates) {
  std::unique_ptr<RoomSnapshot> s(new RoomSnapshot());
  s->room_ = std::move(room);
  s->world_ = &world;
  s->tweens_ = tweens;
  s->leaveOut_ = leaveOut;
  s->templates_ = std::move(templates);
  Digest digest;
  digest.add(std::to_string(kVersion));

  // Keys for every object (references may point anywhere), state for the room's own.
  struct Visit {
    engine::SceneObject* object;
    std::string key;
    bool remember;
  };
  std::vector<Visit> order;
  auto keyed = [](const std::vector<engine::SceneObject*>& siblings, std::size_t i) {
    return siblingKey(siblings, i, [](const engine::SceneObject&) { return true; });
  };
  std::vector<engine::SceneObject*> roots;
  for (auto& o : world.objects())
    if (o->alive() && !o->parent()) roots.push_back(o.get());
  // Depth first, in the order of each parent's children: the order objects are told apart by.
  std::vector<std::tuple<engine::SceneObject*, std::string, bool>> stack;
  // Pushed from last to first, so the stack hands them out in their own order. Persistent roots
  // are walked for their keys alone, because a field of the room may refer to them.
  for (std::size_t i = roots.size(); i-- > 0;)
    stack.emplace_back(roots[i], keyed(roots, i), !roots[i]->persistent());
  while (!stack.empty()) {
    auto [o, key, remember] = stack.back();
    stack.pop_back();
    // A type in withSubtree switches remembering off for the object and, as the flag is handed
    // down, for all below it. A type in ownState affects just the object itself: its children are
    // pushed with the unchanged flag and keep their own state.
    if (remember && (leftOutAlways(*o) || hasType(*o, leaveOut.withSubtree))) remember = false;
    order.push_back({o, key, remember && !hasType(*o, leaveOut.ownState)});
    const auto& kids = o->children();
    for (std::size_t i = kids.size(); i-- > 0;)
      if (kids[i]->alive()) stack.emplace_back(kids[i], key + "/" + keyed(kids, i), remember);
  }
  for (auto& v : order) {
    s->keys_.emplace_back(v.object, v.key);
    s->byKey_.emplace_back(v.key, engine::Ref<engine::SceneObject>(v.object));
  }
  // keyOf searches keys_ by address and objectOf searches byKey_ by name, both by halving, so each
  // list must be sorted by its own first member.
  std::sort(s->keys_.begin(), s->keys_.end());
  std::sort(s->byKey_.begin(), s->byKey_.end(), [](auto& a, auto& b) { return a.first < b.first; });

  // Gathered for the whole room before any state is captured, because a player can drive a child
  // that is visited later. An empty path means the player's own object, and a path that finds
  // nothing is passed over.
  std::map<const engine::SceneObject*, unsigned> animated;
  for (auto& v : order)
    for (engine::AnimationPlayer* player : v.object->getComponents<engine::AnimationPlayer>())
      for (const engine::AnimationClipRef& clip : player->clips) {
        if (!clip) continue;
        for (const engine::AnimationTrack& track : clip->tracks)
          if (engine::SceneObject* target = track.path.empty() ? v.object : v.object->find(track.path))
            animated[target] |= bit(track.property);
      }

  for (auto& v : order) {
    if (!v.remember) continue;
    auto a = animated.find(v.object);
    ObjectState st = s->capture(*v.object, v.key, a != animated.end() ? a->second : 0);
    // An object that is moving when the room starts has no resting place yet. Its transform is
    // left out of the differences until settle() has seen the tween end.
    st.settling = tweens && tweens->isTweening(*v.object);
    // The shape covers keys and component types, in order, but no values. Renaming an object or
    // adding a component makes old memories unusable; moving an object in the scene does not.
    digest.add(v.key);
    for (const ComponentState& cs : st.components) digest.add(cs.typeName);
    s->objects_.push_back(std::move(st));
  }
  s->shape_ = hex(digest.h);
  return s;
}

// Reads one object into the form that later comparisons and restores work from. The place of a
// component in the list becomes its index in the stored text, so every component gets an entry,
// even one whose type is not registered and that has no fields to compare.
RoomSnapshot::ObjectState RoomSnapshot::capture(engine::SceneObject& o, const std::string& key,
                                                unsigned animated) const {
  ObjectState st;
  st.key = key;
  st.object = &o;
  st.animated = animated;
  st.active = o.activeSelf();
  st.parent = keyOf(o.parent());
  const engine::Transform& t = o.transform();
  st.position = vec(t.localPosition());
  st.rotation = vec(t.localEulerAngles());
  st.scale = vec(t.localScale());
  for (auto& c : o.components()) {
    ComponentState cs;
    cs.component = c.get();
    cs.typeName = c->typeName();
    cs.type = engine::TypeRegistry::global().find(*c);
    cs.enabled = c->enabled();
    if (cs.type)
      for (std::size_t f = 0; f < cs.type->fields.size(); ++f) {
        if (cs.type->fields[f].isStatic || animatedField(*c, cs.type->fields[f].name, st.animated)) continue;
        // A field that gives no value now gets no entry at all: differences() will not look at it,
        // and restoreEntries refuses a text that names it.
        if (auto value = fieldValue(*c, *cs.type, f)) {
          const std::string& name = cs.type->fields[f].name;
          const auto& locks = leaveOut_.onlyWhenTrue;
          // Marks a boolean that the room lists as a lock. differences() skips such a field while
          // it is false, so a lock held by a running sequence is not brought back without the
          // sequence that would release it.
          const bool lock = value->is_boolean() && std::find(locks.begin(), locks.end(), name) != locks.end();
          cs.fields.push_back({name, *value, lock});
        }
      }
    st.components.push_back(std::move(cs));
  }
  return st;
}

// ---- things made while playing ----

bool RoomSnapshot::ownPart(const engine::SceneObject& child) const {
  // What lies in a copy (a thing of the room, another copy) is remembered as itself.
  if (!child.alive()) return false;
  // Searches the baseline list directly instead of through keyOf, which also knows the copies'
  // names: once nameCopy had run, every part would look taken, and copyState would find nothing
  // but the root.
  auto base = std::lower_bound(keys_.begin(), keys_.end(), &child,
                               [](const auto& e, const engine::SceneObject* p) { return e.first < p; });
  if (base != keys_.end() && base->first == &child) return false;
  return !std::binary_search(copyRoots_.begin(), copyRoots_.end(), &child);
}

std::vector<std::pair<engine::SceneObject*, std::string>> RoomSnapshot::partsOf(engine::SceneObject& root,
                                                                                std::size_t index) const {
  // Lists a copy's objects with their keys, parents before children. Naming, writing and restoring
  // all use this walk, which is what makes their keys agree. Siblings are numbered among the
  // copy's own parts only, so a thing of the room dropped into the copy does not shift "Arm" to
  // "Arm#1".
  std::vector<std::pair<engine::SceneObject*, std::string>> parts;
  std::vector<std::pair<engine::SceneObject*, std::string>> stack{
      {&root, std::string(1, kCopyPrefix) + std::to_string(index)}};
  auto own = [this](const engine::SceneObject& c) { return ownPart(c); };
  while (!stack.empty()) {
    auto [o, key] = stack.back();
    stack.pop_back();
    parts.emplace_back(o, key);
    const auto& kids = o->children();
    for (std::size_t i = kids.size(); i-- > 0;)
      if (own(*kids[i])) stack.emplace_back(kids[i], key + "/" + siblingKey(kids, i, own));
  }
  return parts;
}

// Adds one copy to both lookup lists and sorts them again, so keyOf and objectOf work right after
// each call. copyRoots_ must be complete and sorted beforehand, or a copy lying inside this one
// would be named as a part of it.
void RoomSnapshot::nameCopy(engine::SceneObject& root, std::size_t index) const {
  for (auto& [o, key] : partsOf(root, index)) {
    copyKeys_.emplace_back(o, key);
    copyByKey_.emplace_back(key, engine::Ref<engine::SceneObject>(o));
  }
  std::sort(copyKeys_.begin(), copyKeys_.end());
  std::sort(copyByKey_.begin(), copyByKey_.end(), [](auto& a, auto& b) { return a.first < b.first; });
}

// Copy names hold for a single differences() or restore() only. They come from places in a list,
// and the same "+1" may mean another object the next time.
void RoomSnapshot::forgetCopies() const {
  copyKeys_.clear();
  copyByKey_.clear();
  copyRoots_.clear();
}

std::vector<RoomSnapshot::CopyRoot> RoomSnapshot::nameCopies() const {
  // Has to come before the filter below: with names left from an earlier run, keyOf would find a
  // key for a copy, and it would be taken for a thing of the baseline.
  forgetCopies();
  std::vector<CopyRoot> copies;
  // Without a finder no template could be looked up again on restore, so no copies are remembered.
  if (!templates_) return copies;
  for (const engine::World::Copy& c : world_->copies()) {
    engine::SceneObject* o = c.object.get();
    // One the room had when it started is a thing of the baseline.
    if (!o || !o->alive() || o->persistent() || !keyOf(o).empty()) continue;
    // A copy needs at least one component named in copiesWith, and the same exclusions apply as
    // for the room's own things.
    if (leftOutAlways(*o) || hasType(*o, leaveOut_.withSubtree) || !hasType(*o, leaveOut_.copiesWith))
      continue;
    copies.push_back({o, c.templateName});
  }
  // Over the limit, the entries at the front of the list are dropped and the last kMaxCopies stay.
  // restore() refuses a longer list, so writing more would lose the whole memory.
  if (copies.size() > kMaxCopies) copies.erase(copies.begin(), copies.end() - kMaxCopies);
  // A copy is remembered only where it can be put again: at the top, in a thing of the room or in
  // another copy remembered. Dropping one may strand another: until none is dropped.
  for (bool dropped = true; dropped;) {
    dropped = false;
    // Names are given anew on every round because they follow the index: once "+0" is dropped, the
    // former "+1" becomes "+0". The loop ends, as each further round has one copy less.
    forgetCopies();
    for (const CopyRoot& c : copies) copyRoots_.push_back(c.object);
    std::sort(copyRoots_.begin(), copyRoots_.end());
    for (std::size_t i = 0; i < copies.size(); ++i) nameCopy(*copies[i].object, i);
    for (std::size_t i = 0; i < copies.size(); ++i) {
      engine::SceneObject* parent = copies[i].object->parent();
      // A parent without a key could not be found again on restore. A copy with no parent is at
      // the top of the world and stays.
      if (parent && keyOf(parent).empty()) {
        copies.erase(copies.begin() + static_cast<std::ptrdiff_t>(i));
        dropped = true;
        break;
      }
    }
  }
  return copies;
}

// Writes a copy whole rather than as differences, since there is no baseline for something the
// room did not start with. It needs the names given by nameCopies, both for the parent and for
// references between things.
nlohmann::json RoomSnapshot::copyState(engine::SceneObject& root, std::size_t index) const {
  nlohmann::json objects = nlohmann::json::object();
  const std::string rootKey = std::string(1, kCopyPrefix) + std::to_string(index);
  for (auto& [o, key] : partsOf(root, index)) {
    nlohmann::json entry = nlohmann::json::object();
    // Only the top object says where it hangs; its parts get their places when the template is
    // made again.
    if (o == &root) entry["parent"] = keyOf(o->parent());
    entry["active"] = o->activeSelf();
    const engine::Transform& t = o->transform();
    entry["position"] = vec(t.localPosition());
    entry["rotation"] = vec(t.localEulerAngles());
    entry["scale"] = vec(t.localScale());
    nlohmann::json comps = nlohmann::json::object();
    const auto& list = o->components();
    for (std::size_t i = 0; i < list.size(); ++i) {
      engine::Component* c = list[i].get();
      // Skipping a dead component leaves a gap in the numbers on purpose: the index must stay the
      // place in the list, because that is how restoreEntries finds the component.
      if (!c->alive()) continue;
      nlohmann::json ce = {{"type", c->typeName()}, {"enabled", c->enabled()}};
      nlohmann::json fields = nlohmann::json::object();
      if (const engine::TypeInfo* type = engine::TypeRegistry::global().find(*c))
        for (std::size_t f = 0; f < type->fields.size(); ++f) {
          if (type->fields[f].isStatic) continue;
          auto value = fieldValue(*c, *type, f);
          if (!value) continue;
          const std::string& name = type->fields[f].name;
          const auto& locks = leaveOut_.onlyWhenTrue;
          // A lock a sequence held is not remembered: the copy is found free, as a thing of the room is.
          if (value->is_boolean() && std::find(locks.begin(), locks.end(), name) != locks.end()) value = true;
          fields[name] = std::move(*value);
        }
      if (!fields.empty()) ce["fields"] = std::move(fields);
      comps[std::to_string(i)] = std::move(ce);
    }
    if (!comps.empty()) entry["components"] = std::move(comps);
    // Cuts off the root key and the slash, so the stored names do not depend on the copy's number:
    // "+0" becomes "" and "+0/Arm" becomes "Arm". The min keeps the root's own key, which has no
    // slash, from being cut past its end.
    objects[key.substr(std::min(key.size(), rootKey.size() + 1))] = std::move(entry);
  }
  return objects;
}

// Moves the baseline of things that were tweening at the start to where the tween left them, so an
// entrance animation does not count as a change. It acts once per object, and remember() calls it
// before comparing.
void RoomSnapshot::settle() {
  for (ObjectState& st : objects_) {
    if (!st.settling) continue;
    engine::SceneObject* o = st.object.get();
    if (!o || (tweens_ && tweens_->isTweening(*o))) continue;
    st.settling = false;
    const engine::Transform& t = o->transform();
    st.position = vec(t.localPosition());
    st.rotation = vec(t.localEulerAngles());
    st.scale = vec(t.localScale());
  }
}

// Gives an empty string for null and also for an object without a name. A caller that must tell
// "at the top" from "under something unnamed" has to check the parent pointer as well.
std::string RoomSnapshot::keyOf(const engine::SceneObject* o) const {
  if (!o) return {};
  auto it = std::lower_bound(keys_.begin(), keys_.end(), o,
                             [](const auto& entry, const engine::SceneObject* p) { return entry.first < p; });
  if (it != keys_.end() && it->first == o) return it->second;
  auto copy =
      std::lower_bound(copyKeys_.begin(), copyKeys_.end(), o,
                       [](const auto& entry, const engine::SceneObject* p) { return entry.first < p; });
  return copy != copyKeys_.end() && copy->first == o ? copy->second : std::string();
}

// The reverse of keyOf, with the baseline again asked before the copies. The result is null for an
// unknown key, and callers test for it.
engine::SceneObject* RoomSnapshot::objectOf(const std::string& key) const {
  auto it = std::lower_bound(byKey_.begin(), byKey_.end(), key,
                             [](const auto& entry, const std::string& k) { return entry.first < k; });
  if (it != byKey_.end() && it->first == key) return it->second.get();
  auto copy = std::lower_bound(copyByKey_.begin(), copyByKey_.end(), key,
                               [](const auto& entry, const std::string& k) { return entry.first < k; });
  return copy != copyByKey_.end() && copy->first == key ? copy->second.get() : nullptr;
}

std::optional<nlohmann::json> RoomSnapshot::fieldValue(const engine::Component& c,
                                                       const engine::TypeInfo& type,
                                                       std::size_t field) const {
  const engine::FieldInfo& f = type.fields[field];
  // The accessors take a void*, so the pointer is first made one to Component; restoreEntries
  // hands the setters the same kind of pointer.
  void* self = static_cast<engine::Component*>(const_cast<engine::Component*>(&c));
  try {
    engine::FieldValue fv = f.get(self);
    nlohmann::json v = std::move(fv.value);
    // A reference is remembered as the key of what it points at; an object made while playing has none.
    auto asKey = [&](engine::SceneObject* o, nlohmann::json& into) {
      std::string key = keyOf(o);
      if (key.empty() || !o->alive()) return false;
      into = key;
      return true;
    };
    if (fv.object) {
      if (!asKey(fv.object, v)) return std::nullopt;
    } else if (v.is_array()) {
      // One element that cannot be named drops the whole list. Storing the rest would shift the
      // places or leave a hole in what is put back.
      for (std::size_t i = 0; i < v.size(); ++i)
        if (engine::SceneObject* o = f.objectAt(self, static_cast<int>(i)))
          if (!asKey(o, v[i])) return std::nullopt;
    }
    return v;
  } catch (const std::exception&) {
    return std::nullopt;  // a field that cannot be read now is left as the room has it
  }
}

// Compares the room with its baseline and writes only what differs, so a room nobody touched gives
// an empty "objects". References and parents are written as keys, which is why the copies' names
// must last until the document is complete.
nlohmann::json RoomSnapshot::differences() const {
  // The copies are named first: the room's things may lie in them or refer to them.
  const std::vector<CopyRoot> copies = nameCopies();
  nlohmann::json objects = nlohmann::json::object();
  for (const ObjectState& st : objects_) {
    engine::SceneObject* o = st.object.get();
    nlohmann::json entry = nlohmann::json::object();
    if (!o || !o->alive()) {
      // A destroyed thing needs no more than this mark; nothing else about it can be read any
      // longer.
      entry["gone"] = true;
      objects[st.key] = std::move(entry);
      continue;
    }
    std::string parent = keyOf(o->parent());
    if (o->parent() && parent.empty()) continue;  // held by something not remembered: as the room has it
    // True when the property is the player's doing: no clip drives it and, for a transform, no
    // starting tween is still running. Otherwise the room's own movement would be stored as a
    // change.
    auto own = [&](Property p) {
      const bool transform = p == Property::Position || p == Property::Rotation || p == Property::Scale;
      return (st.animated & bit(p)) == 0 && !(transform && st.settling);
    };
    if (own(Property::Active) && o->activeSelf() != st.active) entry["active"] = o->activeSelf();
    if (parent != st.parent) entry["parent"] = parent;
    const engine::Transform& t = o->transform();
    if (nlohmann::json p = vec(t.localPosition()); own(Property::Position) && !sameVec(p, st.position))
      entry["position"] = std::move(p);
    if (nlohmann::json r = vec(t.localEulerAngles()); own(Property::Rotation) && !sameVec(r, st.rotation))
      entry["rotation"] = std::move(r);
    if (nlohmann::json sc = vec(t.localScale()); own(Property::Scale) && !sameVec(sc, st.scale))
      entry["scale"] = std::move(sc);
    nlohmann::json comps = nlohmann::json::object();
    for (std::size_t i = 0; i < st.components.size(); ++i) {
      const ComponentState& cs = st.components[i];
      engine::Component* c = cs.component.get();
      nlohmann::json ce = nlohmann::json::object();
      if (!c || !c->alive()) {
        ce["type"] = cs.typeName;
        ce["gone"] = true;
        comps[std::to_string(i)] = std::move(ce);
        continue;
      }
      if (c->enabled() != cs.enabled) ce["enabled"] = c->enabled();
      nlohmann::json fields = nlohmann::json::object();
      if (cs.type)
        for (const Field& f : cs.fields) {
          std::size_t index = 0;
          while (index < cs.type->fields.size() && cs.type->fields[index].name != f.name) ++index;
          auto now = fieldValue(*c, *cs.type, index);
          // Left out are fields that cannot be read, equal the baseline, or are locks now false.
          // With a lock that started true, true is equal and false is skipped, so it is not stored
          // at all; one that started false is stored once it turns true.
          if (!now || *now == f.base || (f.onlyWhenTrue && *now == false)) continue;
          fields[f.name] = std::move(*now);
        }
      if (!fields.empty()) ce["fields"] = std::move(fields);
      // The type name goes in after this test; set earlier, it would make every unchanged
      // component look changed.
      if (ce.empty()) continue;
      ce["type"] = cs.typeName;
      comps[std::to_string(i)] = std::move(ce);
    }
    if (!comps.empty()) entry["components"] = std::move(comps);
    if (!entry.empty()) objects[st.key] = std::move(entry);
  }
  nlohmann::json doc = {
      {"version", kVersion}, {"room", room_}, {"shape", shape_}, {"objects", std::move(objects)}};
  if (!copies.empty()) {
    nlohmann::json made = nlohmann::json::array();
    // The place in this list is the copy's number. restore() counts in the same order, so a "+1"
    // used as a parent or reference elsewhere finds the same copy again.
    for (std::size_t i = 0; i < copies.size(); ++i)
      made.push_back({{"template", copies[i].templateName}, {"objects", copyState(*copies[i].object, i)}});
    doc["copies"] = std::move(made);
  }
  // Not before this point: copyState above still looks up parents and references among the copies'
  // names.
  forgetCopies();
  return doc;
}

// What restore() will do, worked out whole before anything changes.
struct RoomSnapshot::Apply {
  // Points into the ObjectStates, so neither the snapshot's objects nor the list of copy states
  // may grow or move while a plan is in use.
  struct FieldSet {
    ComponentState* component;
    const Field* field;
    const std::string* key;
    nlohmann::json value;
  };
  // An unset member means the entry did not mention it, and the thing keeps what it has.
  struct ObjectSet {
    ObjectState* state;
    std::optional<bool> active;
    std::optional<std::string> parent;
    std::optional<engine::Vec3> position, rotation, scale;
    bool gone = false;
  };
  std::vector<ObjectSet> objects;
  std::vector<FieldSet> fields;
  std::vector<std::pair<ComponentState*, bool>> enabled;
  std::vector<ComponentState*> goneComponents;
};

// Reads a stored text, makes the remembered copies and hands all entries to restoreEntries. It
// returns the reason when the text is refused and nothing on success. The text counts as untrusted
// data: its form, version, room and shape are checked before the world is touched, and copies
// already made are destroyed again if a later step fails.
std::optional<std::string> RoomSnapshot::restore(const std::string& text, std::size_t* restored) {
  if (restored) *restored = 0;
  nlohmann::json doc;
  try {
    auto guard = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
      if (depth > kMaxDepth) throw TooDeep{};
      return true;
    };
    // With exceptions off, a damaged text gives a discarded value, tested below, while TooDeep
    // still passes through from the callback.
    doc = nlohmann::json::parse(text, guard, /*allow_exceptions=*/false);
  } catch (const TooDeep&) {
    return "it nests deeper than a remembered room does";
  }
  if (doc.is_discarded()) return "it is not readable (cut short or damaged)";
  if (!doc.is_object()) return "it is not a remembered room";
  if (!doc.contains("version") || !doc["version"].is_number_integer()) return "it says no version";
  if (doc["version"].get<long long>() != kVersion)
    return "it was written in version " + doc["version"].dump() + ", this game reads version " +
           std::to_string(kVersion);
  if (!doc.contains("room") || doc["room"] != room_) return "it is the memory of another room";
  // Keys and component indexes mean something only in the same room layout, so a differing shape
  // ends the restore instead of putting values on the wrong things.
  if (!doc.contains("shape") || doc["shape"] != shape_) return "the room has changed since it was left";
  if (!doc.contains("objects") || !doc["objects"].is_object()) return "it lists no objects";
  for (auto& [k, v] : doc.items())
    if (k != "version" && k != "room" && k != "shape" && k != "objects" && k != "copies")
      return "unknown key \"" + k + "\"";

  // The things made while playing, checked as far as they can be before any is made.
  std::vector<std::pair<engine::PrefabRef, const nlohmann::json*>> toMake;
  if (doc.contains("copies")) {
    const nlohmann::json& copies = doc["copies"];
    if (!copies.is_array()) return "\"copies\" is not a list";
    if (copies.size() > kMaxCopies) return "it remembers more things made while playing than a room keeps";
    for (std::size_t i = 0; i < copies.size(); ++i) {
      const nlohmann::json& c = copies[i];
      const std::string where = "copy " + std::to_string(i) + ": ";
      if (!c.is_object() || c.size() != 2 || !c.contains("template") || !c["template"].is_string() ||
          !c.contains("objects") || !c["objects"].is_object())
        return where + "not a thing made while playing";
      // The empty name is the copy's top object, as copyState writes it; the code below reads its
      // "active" without asking again.
      if (!c["objects"].contains("") || !c["objects"][""].is_object()) return where + "it has no top object";
      const std::string name = c["template"].get<std::string>();
      engine::PrefabRef prefab;
      try {
        if (templates_) prefab = templates_(name);
      } catch (const std::exception&) {
        // A finder that throws counts as one that found nothing, so a bad name refuses the text
        // instead of leaving open() by an exception.
        prefab = nullptr;
      }
      if (!prefab) return where + "no template \"" + name + "\" in the room";
      toMake.emplace_back(std::move(prefab), &c["objects"]);
    }
  }

  // Made again as they were made while playing (and shown, when they were), then started: what the
  // memory gives them is set on things that have started, as it was on the ones left.
  std::vector<engine::SceneObject*> made;
  auto unmake = [&] {
    for (engine::SceneObject* o : made)
      if (o) world_->destroy(o);
    forgetCopies();
  };
  for (auto& [prefab, objects] : toMake) {
    // The place does not matter here; the remembered parent and transform are set later with the
    // other entries.
    engine::SceneObject* o = world_->instantiate(*prefab, {0, 0, 0});
    if (!o) {
      unmake();
      return "copy " + std::to_string(made.size()) + ": the template \"" + prefab->name + "\" cannot be made";
    }
    made.push_back(o);
    if (const nlohmann::json& top = (*objects)[""]; top.contains("active") && top["active"].is_boolean())
      o->setActive(top["active"].get<bool>());
  }
  forgetCopies();
  // All roots are entered and sorted before the first copy is named, as ownPart relies on them to
  // keep the copies apart.
  for (engine::SceneObject* o : made) copyRoots_.push_back(o);
  std::sort(copyRoots_.begin(), copyRoots_.end());
  for (std::size_t i = 0; i < made.size(); ++i) nameCopy(*made[i], i);
  if (!made.empty()) world_->runStarts();

  // Filled completely before restoreEntries takes addresses of its elements.
  std::vector<ObjectState> copyStates;
  std::vector<std::pair<std::string, const nlohmann::json*>> entries;
  // The room's things and the copies go into one list and are treated alike from here. The copies'
  // parts get their full names back: with number 1, "" becomes "+1" and "Arm" becomes "+1/Arm".
  for (auto& [key, entry] : doc["objects"].items()) entries.emplace_back(key, &entry);
  for (std::size_t i = 0; i < made.size(); ++i) {
    const std::string root = std::string(1, kCopyPrefix) + std::to_string(i);
    for (auto& [part, entry] : toMake[i].second->items())
      entries.emplace_back(part.empty() ? root : root + "/" + part, &entry);
  }
  // Captured after the starts have run, so this is the copies' state to fall back on. The mask is
  // 0 because copyState writes animated sprite and color fields too; leaving them out here would
  // make them unknown fields.
  for (std::size_t i = 0; i < made.size(); ++i)
    for (auto& [o, key] : partsOf(*made[i], i)) copyStates.push_back(capture(*o, key, 0));
  std::optional<std::string> problem = restoreEntries(entries, copyStates, restored);
  if (problem) {
    unmake();
    return problem;
  }
  forgetCopies();
  return std::nullopt;
}

// Works in two halves. The first turns every entry into a plan and may return at any point, as
// nothing has changed yet. The second carries the plan out: parents and transforms, fields, then
// enabling, activity and destruction. Just the fields can still fail there, and putBack undoes
// what came before them.
std::optional<std::string> RoomSnapshot::restoreEntries(
    const std::vector<std::pair<std::string, const nlohmann::json*>>& entries,
    std::vector<ObjectState>& copies, std::size_t* restored) {
  std::map<std::string, ObjectState*> states;
  for (ObjectState& st : objects_) states[st.key] = &st;
  for (ObjectState& st : copies) states[st.key] = &st;

  Apply plan;
  std::map<const ObjectState*, std::string> parentOf;
  for (auto& [key, entryRef] : entries) {
    const nlohmann::json& entry = *entryRef;
    auto where = [&key = key](const std::string& what) { return "\"" + key + "\": " + what; };
    auto it = states.find(key);
    if (it == states.end()) return where("no such thing in the room");
    ObjectState& st = *it->second;
    // Running the starts of the copies may have ended a thing of the room, so its presence is
    // checked again here.
    if (!st.object) return where("gone from the room before it was restored");
    if (!entry.is_object()) return where("not a remembered thing");
    Apply::ObjectSet set{&st, {}, {}, {}, {}, {}, false};
    for (auto& [k, v] : entry.items()) {
      if (k == "active") {
        if (!v.is_boolean()) return where("\"active\" is not true or false");
        set.active = v.get<bool>();
      } else if (k == "gone") {
        if (!v.is_boolean()) return where("\"gone\" is not true or false");
        set.gone = v.get<bool>();
      } else if (k == "parent") {
        if (!v.is_string()) return where("\"parent\" is not a path");
        std::string parent = v.get<std::string>();
        // An empty path is valid and means the top of the world. The copies are named by now, so a
        // "+0" is found as well.
        if (!parent.empty() && !objectOf(parent)) return where("no parent \"" + parent + "\" in the room");
        set.parent = parent;
      } else if (k == "position" || k == "rotation" || k == "scale") {
        if (!isVec(v)) return where("\"" + k + "\" is not three numbers");
        (k == "position" ? set.position : k == "rotation" ? set.rotation : set.scale) = toVec(v);
      } else if (k == "components") {
        if (!v.is_object()) return where("\"components\" is not a table");
        for (auto& [index, ce] : v.items()) {
          std::size_t i = 0;
          auto [end, err] = std::from_chars(index.data(), index.data() + index.size(), i);
          // The whole key must be a number within the list: "1x", an empty key, or "3" for an
          // object with three components are all refused.
          if (err != std::errc() || end != index.data() + index.size() || i >= st.components.size())
            return where("no component " + index);
          ComponentState& cs = st.components[i];
          // The index alone could hit another component; the stored type name must match as well.
          if (!ce.is_object() || !ce.contains("type") || ce["type"] != cs.typeName)
            return where("component " + index + " is not a " + cs.typeName);
          if (!cs.component) return where(cs.typeName + " gone before it was restored");
          for (auto& [ck, cv] : ce.items()) {
            if (ck == "type") continue;
            if (ck == "enabled" || ck == "gone") {
              if (!cv.is_boolean()) return where(cs.typeName + ": \"" + ck + "\" is not true or false");
              if (ck == "enabled")
                plan.enabled.emplace_back(&cs, cv.get<bool>());
              else if (cv.get<bool>())
                plan.goneComponents.push_back(&cs);
            } else if (ck == "fields") {
              if (!cv.is_object()) return where(cs.typeName + ": \"fields\" is not a table");
              for (auto& [fieldName, value] : cv.items()) {
                // A plain copy: the browser build's compiler cannot capture a structured binding.
                const std::string& name = fieldName;
                // Only fields captured in the baseline are accepted, because putBack needs the
                // base value of each one it has to undo.
                auto f = std::find_if(cs.fields.begin(), cs.fields.end(),
                                      [&](const Field& x) { return x.name == name; });
                if (f == cs.fields.end()) return where(cs.typeName + " has no field \"" + name + "\"");
                plan.fields.push_back({&cs, &*f, &st.key, value});
              }
            } else {
              return where(cs.typeName + ": unknown key \"" + ck + "\"");
            }
          }
        }
      } else {
        return where("unknown key \"" + k + "\"");
      }
    }
    if (set.parent) parentOf[&st] = *set.parent;
    plan.objects.push_back(std::move(set));
  }
  // The new parents must not make a loop: each object's chain upwards ends at a root.
  for (auto& [st, first] : parentOf) {
    // Follows the parents as they will be: the planned parent where there is one, otherwise the
    // present one. If A is to go under B and B under A, the walk from A reaches B, then A again,
    // and the text is refused.
    std::string key = first;
    for (std::size_t steps = 0; !key.empty(); ++steps) {
      if (key == st->key || steps > kMaxParentChain) return "\"" + st->key + "\": its parents make a loop";
      auto s = states.find(key);
      auto moved = s == states.end() ? parentOf.end() : parentOf.find(s->second);
      if (moved != parentOf.end()) {
        key = moved->second;
      } else {
        engine::SceneObject* o = objectOf(key);
        key = o ? keyOf(o->parent()) : std::string();
      }
    }
  }

  // Apply: parents and transforms, then the fields (which may still refuse a value: everything goes
  // back then), then what wakes components up or ends them.
  KeyContext ctx(*this, world_->context().assets(), templates_);
  // Returns the first `fieldsDone` fields to their base values, then parents and transforms to the
  // baseline. Enabled and active states need no undoing, since they are applied after the last
  // point that can fail.
  auto putBack = [&](std::size_t fieldsDone) {
    for (std::size_t i = 0; i < fieldsDone; ++i) {
      auto& fs = plan.fields[i];
      engine::Component* c = fs.component->component.get();
      const engine::FieldInfo* info = c ? fs.component->type->field(fs.field->name) : nullptr;
      if (!info) continue;
      try {
        info->set(static_cast<void*>(c), fs.field->base, ctx);
      } catch (const std::exception&) {
        // The value it had when the room started: it was read from this very field.
      }
    }
    for (auto& os : plan.objects) {
      engine::SceneObject* o = os.state->object.get();
      if (!o) continue;
      if (os.parent) o->setParent(objectOf(os.state->parent), false);
      o->transform().setLocalPosition(toVec(os.state->position));
      o->transform().setLocalEulerAngles(toVec(os.state->rotation));
      o->transform().setLocalScale(toVec(os.state->scale));
    }
  };
  for (auto& os : plan.objects) {
    engine::SceneObject* o = os.state->object.get();
    // The parent comes first because the stored transforms are local to it.
    if (os.parent) o->setParent(objectOf(*os.parent), false);
    if (os.position) o->transform().setLocalPosition(*os.position);
    if (os.rotation) o->transform().setLocalEulerAngles(*os.rotation);
    if (os.scale) o->transform().setLocalScale(*os.scale);
  }
  std::vector<std::pair<engine::Animator*, std::string>> animatorStates;
  for (std::size_t i = 0; i < plan.fields.size(); ++i) {
    auto& fs = plan.fields[i];
    engine::Component* c = fs.component->component.get();
    const engine::FieldInfo* info =
        c && fs.component->type ? fs.component->type->field(fs.field->name) : nullptr;
    try {
      if (!info) throw engine::FieldError("the field is gone");
      if (auto* animator = dynamic_cast<engine::Animator*>(c); animator && fs.field->name == kAnimatorState) {
        // The state it was playing plays again (setting the name alone would not move a thing); one that
        // played nothing is left to start as the room starts it.
        if (fs.value == "") continue;
        if (!fs.value.is_string() || !animator->hasState(fs.value.get<std::string>()))
          throw engine::FieldError("no state " + fs.value.dump());
        // Put off until every field has been accepted: a started animation is something putBack
        // does not undo.
        animatorStates.emplace_back(animator, fs.value.get<std::string>());
        continue;
      }
      info->set(static_cast<void*>(c), fs.value, ctx);
    } catch (const std::exception& e) {
      // The refused field is counted in, as its setter may have changed part of the value before
      // it failed.
      putBack(i + 1);
      return "\"" + *fs.key + "\": " + fs.component->typeName + "." + fs.field->name + ": " + e.what();
    }
  }
  for (auto& [animator, state] : animatorStates)
    if (animator->currentState != state) animator->playState(state);
  for (auto& [cs, on] : plan.enabled)
    if (engine::Component* c = cs->component.get()) c->setEnabled(on);
  for (auto& os : plan.objects)
    if (os.active)
      if (engine::SceneObject* o = os.state->object.get()) o->setActive(*os.active);
  // Destruction comes last, so references and parents set above could still be resolved to things
  // that are about to go.
  for (ComponentState* cs : plan.goneComponents)
    if (engine::Component* c = cs->component.get()) c->object().world().destroy(c);
  for (auto& os : plan.objects)
    if (os.gone)
      if (engine::SceneObject* o = os.state->object.get()) o->world().destroy(o);
  // Counts the entries of the text, including things that were removed and every part of a copy.
  if (restored) *restored = plan.objects.size();
  // Called when the whole room stands, so a component that adjusts itself to its restored fields
  // can also look at its neighbours. Only objects with an entry in the text are told.
  for (auto& os : plan.objects) {
    engine::SceneObject* o = os.state->object.get();
    if (!o || !o->alive()) continue;
    for (auto& c : o->components())
      if (auto* r = dynamic_cast<RoomRestorable*>(c.get()); r && c->alive())
        world_->context().guard(c.get(), "restoredFromMemory", [r] { r->restoredFromMemory(); });
  }
  return std::nullopt;
}

// Starts the memory of a room: takes the baseline, then applies the stored text if there is one.
// The snapshot stays open even when the text is refused, so what the player does from now on is
// remembered again. The template finder keeps a reference to the engine, which must outlive the
// snapshot.
void RoomMemory::open(engine::Engine& e, const std::string& room, const RoomSnapshot::LeaveOut& leaveOut) {
  Session& s = e.session<Session>();
  RoomSnapshot::LeaveOut with = leaveOut;
  // Unless the room says otherwise, the copies remembered are the things a child carries.
  if (with.copiesWith.empty()) with.copiesWith = {kCarriedType};
  auto templates = [&e](const std::string& name) { return e.scenes().loader().findTemplate(name); };
  s.open = RoomSnapshot::take(e.world(), room, with, &e.tweens(), templates);
  s.lastStored.clear();
  engine::SettingsStore& settings = e.settings();
  const std::string key = keyFor(room);
  std::optional<std::string> text = settings.getText(key);
  if (!text) {
    // The key exists but getText gave nothing, so the value is of another kind; it is removed and
    // not reported again at the next visit.
    if (settings.hasKey(key)) {
      engine::log(kLogPrefix + room + kStartsFresh + "its memory is not a text");
      settings.deleteKey(key);
    }
    return;
  }
  std::size_t restored = 0;
  if (std::optional<std::string> problem = s.open->restore(*text, &restored)) {
    engine::log(kLogPrefix + room + kStartsFresh + *problem);
    // Without this, the same text would be refused at every visit until something new is written
    // over it.
    settings.deleteKey(key);
    return;
  }
  // Lets remember() skip writing while the room still gives the very same text.
  s.lastStored = *text;
  engine::log(kLogPrefix + room + "\" as it was left (" + std::to_string(restored) +
              (restored == 1 ? " thing" : " things") + " put back)");
}

// Stores the room as it is now and does nothing when no room is open or the text has not changed,
// so it can be called often. Settling has to come before comparing, or a finished entrance tween
// would stay out of the baseline.
void RoomMemory::remember(engine::Engine& e) {
  Session& s = e.session<Session>();
  if (!s.open) return;
  s.open->settle();
  nlohmann::json doc = s.open->differences();
  // The replace handler swaps invalid UTF-8 for a replacement character; the default would throw
  // and lose the memory for one bad string.
  std::string text = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (text == s.lastStored) return;
  // Measures the text as a JSON string, with its quotes escaped: the 7 characters {"a":1} count as
  // 11.
  if (const std::size_t stored = nlohmann::json(text).dump().size(); stored > kMaxTextBytes) {
    if (!s.tooLargeSaid)
      engine::log(kLogPrefix + s.open->room() + "\" is not remembered: what changed in it takes " +
                  std::to_string(stored) + " bytes, more than " + std::to_string(kMaxTextBytes));
    s.tooLargeSaid = true;
    // An older memory would bring back a room that is not the one left: it starts fresh instead.
    e.settings().deleteKey(keyFor(s.open->room()));
    // Emptied with the entry, so a later text that fits is written even if it equals the one just
    // deleted.
    s.lastStored.clear();
    return;
  }
  s.lastStored = text;
  // An untouched room keeps no entry. lastStored was still set above, so the next identical call
  // returns early instead of deleting again.
  if (doc["objects"].empty() && !doc.contains("copies"))
    e.settings().deleteKey(keyFor(s.open->room()));  // as the room starts: nothing to remember
  else
    e.settings().setText(keyFor(s.open->room()), std::move(text));
}

void RoomMemory::close(engine::Engine& e, const RoomSnapshot* which) {
  Session& s = e.session<Session>();
  // A caller naming its snapshot closes that one alone; if another room has opened since, its
  // memory is left in place. Null closes whichever is open.
  if (which && s.open.get() != which) return;
  s.open.reset();
  s.lastStored.clear();
}

void RoomMemory::tidyUp(engine::Engine& e) {
  engine::SettingsStore& settings = e.settings();
  int forgotten = 0;
  // Removes the texts first and counts them; the loop after it takes away values of other kinds
  // under the same prefix, which are not counted as rooms.
  for (const std::string& key : settings.textKeys())
    if (key.rfind(kKeyPrefix, 0) == 0) {
      settings.deleteKey(key);
      ++forgotten;
    }
  for (auto& [key, value] : settings.values())
    if (key.rfind(kKeyPrefix, 0) == 0) settings.deleteKey(key);
  // The open room is not written again as it stands: it is tidied up by loading it afresh.
  close(e);
  engine::log("room memory: tidied up (" + std::to_string(forgotten) + (forgotten == 1 ? " room" : " rooms") +
              " forgotten)");
}

bool RoomMemory::roomOpen(engine::Context& c) {
  return c.session<Session>().open != nullptr;
}

void RoomMemory::leavingThroughDoor(engine::Context& c, const std::string& room) {
  c.session<Session>().arrivingFrom = room;
}

std::string RoomMemory::takeArrivingFrom(engine::Context& c) {
  // Reading empties the name, so it serves one arrival only; a second call, or one without a door
  // before it, gives an empty string.
  return std::exchange(c.session<Session>().arrivingFrom, std::string());
}

}  // namespace game
