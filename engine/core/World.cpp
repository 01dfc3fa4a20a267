#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Context.h"
#include "engine/core/Scheduler.h"

namespace engine {

World::~World() {
  // Shutdown: no callbacks, just free everything (children are owned by the same list).
  objects_.clear();
}

SceneObject* World::createObject(std::string name, SceneObject* parent) {
  // Appending preserves the creation order that lookups depend on, and holding objects by pointer
  // keeps their addresses fixed when the vector grows.
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject* o = objects_.back().get();
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
  }
  return o;
}

void World::markGone(SceneObject& o) {
  for (auto& c : o.components_)
    if (c->alive()) c->markGone();
  o.markGone();
  for (SceneObject* ch : o.children_) markGone(*ch);
}

void World::destroy(SceneObject* object) {
  // Marking happens at once, so a second destroy of the same object, or of a child under a
  // destroyed one, stops here and is not queued twice.
  if (!object || !object->alive()) return;
  markGone(*object);
  destroyedObjects_.push_back(object);
}

void World::destroy(Component* component) {
  if (!component || !component->alive()) return;
  component->markGone();
  component->owner_->componentsChanged();
  destroyedComponents_.push_back(component);
}

void World::destroy(SceneObject* object, float seconds) {
  if (!object) return;
  // The callback holds a reference rather than the raw pointer, since the object may be destroyed
  // by other means before the delay ends.
  Ref<SceneObject> ref(object);
  engine_.scheduler().after(Ref<Object>(object), seconds, [this, ref] {
    if (SceneObject* o = ref.get()) destroy(o);
  });
}

void World::markPersistent(SceneObject* object) {
  if (!object || !object->alive()) return;
  // destroySceneObjects() tests only roots for persistence, so an object left under an ordinary
  // parent would be destroyed with it.
  if (object->parent_) object->setParent(nullptr, true);
  object->persistent_ = true;
}

SceneObject* World::find(std::string_view name) const {
  SceneObject* inactive = nullptr;
  for (auto& o : objects_) {
    if (!o->alive() || o->name_ != name) continue;
    if (o->activeInHierarchy()) return o.get();
    if (!inactive) inactive = o.get();
  }
  return inactive;
}

SceneObject* World::findWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o->alive() && o->activeInHierarchy() && *o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (o->alive() && o->activeInHierarchy() && *o->tag_ == tag) out.push_back(o.get());
  return out;
}

Component* World::findComponent(std::string_view typeName, bool includeInactive) const {
  const TypeInfo* t = TypeRegistry::global().find(typeName);
  // Registered globals have no isInstance, so their names find nothing here.
  if (!t || !t->isInstance) return nullptr;
  for (auto& o : objects_) {
    if (!o->alive() || (!includeInactive && !o->activeInHierarchy())) continue;
    for (auto& c : o->components_)
      if (c->alive() && t->isInstance(*c)) return c.get();
  }
  return nullptr;
}

// ---- lifecycle ----

void World::wake(Component& c) {
  if (!c.alive()) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    engine_.guard(&c, "awake", [&] { c.awake(); });
  }
  if (c.alive() && c.enabled_ && !c.enabledCalled_ && c.owner_->activeInHierarchy()) {
    c.enabledCalled_ = true;
    hooksChanged();
    engine_.guard(&c, "onEnable", [&] { c.onEnable(); });
    if (!c.started_) pendingStart_.emplace_back(&c);
  }
}

void World::disableIfEnabled(Component& c) {
  // Pairs each onDisable with an earlier onEnable; a component that was never enabled, or is
  // already disabled, is left alone.
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  engine_.guard(&c, "onDisable", [&] { c.onDisable(); });
}

void World::componentAdded(Component& c) {
  if (suspended_ > 0) {
    pendingWake_.push_back(&c);
    return;
  }
  if (c.owner_->activeInHierarchy()) wake(c);
}

void World::resumeLifecycle() {
  // Suspensions nest: after two suspends, the first resume only lowers the count to 1 and the
  // second wakes the components.
  if (suspended_ == 0 || --suspended_ > 0) return;
  // Taken out first, because a callback may suspend and resume again, which fills and drains
  // pendingWake_ during this loop. Components on inactive objects are dropped here and woken by
  // activeChanged() when their object becomes active.
  auto pending = std::move(pendingWake_);
  pendingWake_.clear();
  for (Component* c : pending)
    if (c->alive() && c->owner_->activeInHierarchy()) wake(*c);
}

void World::enabledChanged(Component& c) {
  if (suspended_ > 0) return;
  if (c.enabled_) {
    if (c.owner_->activeInHierarchy()) wake(c);
  } else {
    // Disabling a component leaves its sequences running; deactivating its object stops them, in
    // activeChanged().
    disableIfEnabled(c);
  }
}

void World::collectSubtree(SceneObject& o, std::vector<SceneObject*>& out) {
  out.push_back(&o);
  for (SceneObject* ch : o.children_) collectSubtree(*ch, out);
}

void World::collectEnding(SceneObject& o, std::vector<SceneObject*>& out) {
  // An object already marked came with everything under it.
  if (o.ending_) return;
  o.ending_ = true;
  out.push_back(&o);
  for (SceneObject* ch : o.children_) collectEnding(*ch, out);
}

void World::activeChanged(SceneObject& o, bool wasActive) {
  bool now = o.activeInHierarchy();
  // Even while suspended: an object shown again keeps its components' onEnable, and the passes take
  // them back.
  hooksChanged();
  if (now == wasActive || suspended_ > 0) return;
  std::vector<SceneObject*> subtree;
  collectSubtree(o, subtree);
  for (SceneObject* s : subtree) {
    if (!s->alive()) continue;
    // Only objects whose own state follows the change (an inactive child stays inactive).
    if (now != s->activeInHierarchy()) continue;
    // Copy: callbacks may add components.
    std::vector<Component*> comps;
    for (auto& c : s->components_) comps.push_back(c.get());
    for (Component* c : comps) {
      if (!c->alive()) continue;
      if (now) {
        wake(*c);
      } else {
        disableIfEnabled(*c);
        engine_.scheduler().stopAll(*c);
      }
    }
  }
}

template <class F>
void World::forEachComponent(int pass, F&& f) {
  static constexpr uint8_t kQuiet[kPassCount] = {Component::kQuietFixedUpdate, Component::kQuietUpdate,
                                                 Component::kQuietLateUpdate};
  const uint8_t quiet = kQuiet[pass];
  std::vector<Component*>& list = hookLists_[pass];
  if (hookListStale_[pass]) {
    // Components whose type has no such hook of its own are left out, and so is the walk up to the root
    // of an object with none to call.
    hookListStale_[pass] = false;
    list.clear();
    for (auto& o : objects_) {
      if (!o->alive()) continue;
      const size_t before = list.size();
      for (auto& c : o->components_)
        if (c->enabledCalled_ && c->started_ && !(c->quietHooks_ & quiet)) list.push_back(c.get());
      if (list.size() != before && !o->activeInHierarchy()) list.resize(before);
    }
  }
  // Snapshot: callbacks may add objects and components; those join next frame. Memory is freed only
  // at the end of the frame, so the raw pointers stay valid; alive() filters what was destroyed.
  snapshot_.clear();
  size_t left = 0;
  for (Component* c : list) {
    if (c->alive() && c->enabledCalled_ && !(c->quietHooks_ & quiet) && c->owner_->activeInHierarchy())
      snapshot_.push_back(c);
    else
      ++left;
  }
  // Mostly the first frame's: the types found to have no hook of their own.
  if (left > 0) hookListStale_[pass] = true;
  auto local = std::move(snapshot_);
  for (Component* c : local)
    if (c->alive() && c->enabledCalled_) f(*c);
  snapshot_ = std::move(local);
}

void World::runStarts() {
  // Components enabled during a start are started in the same pass.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i].get();
    if (!c || c->started_ || !c->enabledCalled_) continue;
    c->started_ = true;
    hooksChanged();
    engine_.guard(c, "start", [&] { c->start(); });
  }
  pendingStart_.clear();
}

void World::runFixedUpdate() {
  forEachComponent(0, [&](Component& c) { engine_.guard(&c, "fixedUpdate", [&] { c.fixedUpdate(); }); });
}

void World::runUpdate() {
  forEachComponent(1, [&](Component& c) { engine_.guard(&c, "update", [&] { c.update(); }); });
}

void World::runLateUpdate() {
  forEachComponent(2, [&](Component& c) { engine_.guard(&c, "lateUpdate", [&] { c.lateUpdate(); }); });
}

void World::flushDestroyed() {
  if (walking()) return;
  flushing_ = true;
  if (!destroyedComponents_.empty() || !destroyedObjects_.empty()) hooksChanged();
  // Destruction callbacks may destroy more: loop until nothing is left.
  while (!destroyedComponents_.empty() || !destroyedObjects_.empty()) {
    auto comps = std::move(destroyedComponents_);
    destroyedComponents_.clear();
    for (Component* c : comps) {
      disableIfEnabled(*c);
      engine_.scheduler().stopAll(*c);
      if (c->awoken_) engine_.guard(c, "onDestroy", [&] { c->onDestroy(); });
      std::erase(pendingWake_, c);
      auto& list = c->owner_->components_;
      auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
      if (it != list.end()) list.erase(it);
    }
    auto objs = std::move(destroyedObjects_);
    destroyedObjects_.clear();
    if (objs.empty()) continue;
    // A child destroyed before its parent in the same frame is in both subtrees: end it once. Marked
    // objects are never freed before this pass frees them, so a mark is never left over.
    std::vector<SceneObject*> all;
    for (SceneObject* o : objs) collectEnding(*o, all);
    // Copies: a callback may add components to an object being destroyed.
    std::vector<Component*> ending;
    ending.reserve(all.size());
    for (SceneObject* o : all)
      for (auto& c : o->components_) ending.push_back(c.get());
    for (Component* c : ending) {
      disableIfEnabled(*c);
      engine_.scheduler().stopAll(*c);
    }
    for (Component* c : ending)
      if (c->awoken_) engine_.guard(c, "onDestroy", [&] { c->onDestroy(); });
    for (SceneObject* o : objs)
      if (o->parent_) std::erase(o->parent_->children_, o);
    // Components still waiting to wake (a nested suspended build) must not outlive their objects.
    std::erase_if(pendingWake_, [](Component* c) { return c->owner_->ending_; });
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& p) { return p->ending_; });
    std::erase_if(copies_, [](const Copy& c) { return !c.object; });
  }
  flushing_ = false;
}

void World::destroySceneObjects() {
  // Destroying a root marks its whole subtree, so children need no call of their own, and those
  // under a persistent root stay.
  for (auto& o : objects_)
    if (!o->parent_ && !o->persistent_) destroy(o.get());
  flushDestroyed();
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), [](auto& r) { return !r; }),
                      pendingStart_.end());
}

}  // namespace engine

namespace engine {

SceneObject* World::instantiate(const Prefab& prefab, Vec3 position, Vec3 eulerAngles, SceneObject* parent) {
  if (!instantiator_) missing("template loader");
  SceneObject* made = instantiator_(prefab, parent, position, eulerAngles);
  if (made) copies_.push_back({Ref<SceneObject>(made), prefab.name});
  return made;
}

}  // namespace engine
