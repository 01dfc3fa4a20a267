/*
 * Keeps the object tree consistent and tells the World about changes that affect what is active.
 * setActive() and setParent() note the effective activity before they change anything and hand it
 * to World::activeChanged. Components enter through attach(), which sets their owner and stamps a
 * new version before World::componentAdded sees them.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {

/// Every tag text in use, each kept once; objects point into it. It only grows, by the distinct tags
/// of the content (a handful).
const std::string* internTag(std::string_view tag) {
  static const std::string untagged = "Untagged";
  if (tag == untagged) return &untagged;
  static std::mutex guard;
  static std::unordered_set<std::string> tags;
  std::lock_guard lock(guard);
  // Set elements keep their address when the table grows, so the pointers held by objects stay
  // good.
  return &*tags.emplace(tag).first;
}

}  // namespace

SceneObject::SceneObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), tag_(internTag("Untagged")) {
  static_assert(sizeof(SceneObject) <= 208, "a scene object grew: every frame walks hundreds of them");
}

void SceneObject::setTag(std::string_view tag) {
  tag_ = internTag(tag);
}

void SceneObject::componentsChanged() {
  // One counter for every object: a new object at a freed one's address never matches what was kept
  // (one that never had a component keeps 0, and nothing was found on the old one at 0 either).
  static std::atomic<uint64_t> next{0};
  // fetch_add returns the old count, so the first stamp is 1 and 0 stays free. Relaxed order is
  // enough, since only uniqueness matters.
  componentsVersion_ = next.fetch_add(1, std::memory_order_relaxed) + 1;
}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void SceneObject::setActive(bool active) {
  if (active == activeSelf_) return;
  // Read before the flag changes: afterwards the earlier state could not be told.
  bool was = activeInHierarchy();
  activeSelf_ = active;
  world_.activeChanged(*this, was);
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // never under our own subtree
  bool was = activeInHierarchy();
  // World values have to be read while the old parent is still linked.
  Vec3 pos = transform_.position();
  Vec3 euler = transform_.eulerAngles();
  Vec3 scale = transform_.lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  // Drops world values cached under the old parent before the setters below work against the new
  // one.
  transform_.invalidate();
  if (parent_) persistent_ = false;
  if (keepWorld) {
    transform_.setPosition(pos);
    transform_.setEulerAngles(euler);
    Vec3 ps = parent_ ? parent_->transform().lossyScale() : Vec3{1, 1, 1};
    // Local scale is the world scale over the parent's: 6 under a parent of 3 gives 2. A parent
    // axis of 0 gives 0 in place of a division by zero.
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    transform_.setLocalScale({safeDiv(scale.x, ps.x), safeDiv(scale.y, ps.y), safeDiv(scale.z, ps.z)});
  }
  // Only a real change is passed on, such as an active object moved under an inactive parent.
  if (was != activeInHierarchy()) world_.activeChanged(*this, was);
}

SceneObject& SceneObject::child(int index) const {
  if (index < 0 || index >= childCount()) missing("child " + std::to_string(index) + " of \"" + name_ + "\"");
  return *children_[static_cast<size_t>(index)];
}

int SceneObject::siblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// Takes the first live child with each name and never goes back: if two are called Arm and only
// the second has Hand, "Arm/Hand" gives nullptr. An empty path gives the object itself.
SceneObject* SceneObject::find(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (SceneObject* ch : at->children_)
      if (ch->alive() && ch->name_ == part) {
        next = ch;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(at);
}

std::string SceneObject::describe() const {
  return "object \"" + path() + "\"";
}

std::string SceneObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

Component* SceneObject::addComponent(std::string_view typeName) {
  const TypeInfo* t = TypeRegistry::global().find(typeName);
  if (!t || !t->create) {
    log("unknown component type \"" + std::string(typeName) + "\" on " + describe());
    return nullptr;
  }
  auto c = t->create();
  Component* raw = c.get();
  attach(std::move(c), t);
  return raw;
}

void SceneObject::attach(std::unique_ptr<Component> c, const TypeInfo* type) {
  // The component does not move with its unique_ptr, so this reference still holds after the move
  // below.
  Component& ref = *c;
  c->owner_ = this;
  if (type) c->typeName_ = type->name;
  components_.push_back(std::move(c));
  componentsChanged();
  world_.componentAdded(ref);
}

void SceneObject::missingComponent(const char* type) const {
  missing(std::string("component ") + type + " on " + describe());
}

}  // namespace engine
