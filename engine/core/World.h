#pragma once
// Owns every scene object, the current scene's and the persistent ones, and runs their lifecycle.
//
// Objects are kept in creation order; lookups by name, tag and type return the first match in that
// order, which is what "the first one in the scene" means everywhere in the game.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Context;

class World {
 public:
  explicit World(Context& context) : engine_(context) {}
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  [[nodiscard]] Context& context() const { return engine_; }

  /// Builds a template's objects; the runtime hands in the scene loader's.
  using Instantiator =
      std::function<SceneObject*(const Prefab&, SceneObject* parent, Vec3 position, Vec3 eulerAngles)>;
  void setInstantiator(Instantiator fn) { instantiator_ = std::move(fn); }

  /// A new empty, active object (a root when parent is nullptr).
  SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
  /// A copy of a template at a world position and z rotation, named "<template>(Clone)".
  SceneObject* instantiate(const Prefab& prefab, Vec3 position, Vec3 eulerAngles = {},
                           SceneObject* parent = nullptr);
  /// A copy made by instantiate() and the name of the template it was made from.
  struct Copy {
    Ref<SceneObject> object;
    std::string templateName;
  };
  /// The copies made by instantiate() that are still there, oldest first (a room's memory makes them
  /// again from their templates).
  [[nodiscard]] const std::vector<Copy>& copies() const { return copies_; }

  /// Destroys at the end of the frame; references read as gone at once.
  void destroy(SceneObject* object);
  void destroy(Component* component);
  /// Destroys after `seconds` of scaled time.
  void destroy(SceneObject* object, float seconds);
  /// The object (made a root) survives scene loads.
  void markPersistent(SceneObject* object);

  /// The first active object with that name, else the first inactive one.
  [[nodiscard]] SceneObject* find(std::string_view name) const;
  [[nodiscard]] SceneObject* findWithTag(std::string_view tag) const;
  [[nodiscard]] std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
  /// The first component of type T on an object active in the hierarchy (or any, with includeInactive).
  template <class T>
  [[nodiscard]] T* findComponent(bool includeInactive = false) const {
    for (auto& o : objects_) {
      if (!o->alive() || (!includeInactive && !o->activeInHierarchy())) continue;
      if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> findComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& o : objects_) {
      if (!o->alive() || (!includeInactive && !o->activeInHierarchy())) continue;
      for (T* t : o->getComponents<T>()) out.push_back(t);
    }
    return out;
  }
  /// The first component whose registered type is `typeName` (or derives from it).
  [[nodiscard]] Component* findComponent(std::string_view typeName, bool includeInactive = true) const;

  [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  [[nodiscard]] size_t objectCount() const { return objects_.size(); }

  // Called by the engine's frame loop.
  void runStarts();
  void runFixedUpdate();
  void runUpdate();
  void runLateUpdate();
  /// Runs onDisable/onDestroy of everything destroyed this frame and frees it. Inside a frame, or from a
  /// callback of a flush already running, it does nothing: the frame's end does it.
  void flushDestroyed();
  /// Destroys every object that is not persistent, at once (a scene load) when outside a frame.
  void destroySceneObjects();
  /// The frame loop brackets the part of a frame that walks objects: memory is freed only outside it,
  /// whatever a callback asks for meanwhile.
  void beginFrame() { inFrame_ = true; }
  void endFrame() { inFrame_ = false; }
  /// A frame or a flush is walking objects: freeing any now would pull them from under it.
  [[nodiscard]] bool walking() const { return inFrame_ || flushing_; }

  /// While suspended, added components wait; resume() wakes them in creation order (awake, onEnable).
  /// The scene loader suspends while it builds a scene and sets its fields.
  void suspendLifecycle() { ++suspended_; }
  void resumeLifecycle();

  // Lifecycle plumbing used by SceneObject and Component.
  void componentAdded(Component& c);
  void activeChanged(SceneObject& o, bool wasActive);
  void enabledChanged(Component& c);

 private:
  void wake(Component& c);
  void disableIfEnabled(Component& c);
  void collectSubtree(SceneObject& o, std::vector<SceneObject*>& out);
  /// Marks o and everything under it that is not marked yet as ending, in `out` in the order met.
  void collectEnding(SceneObject& o, std::vector<SceneObject*>& out);
  /// o, everything under it and their components read as gone.
  void markGone(SceneObject& o);
  template <class F>
  void forEachComponent(int pass, F&& f);
  /// The per-frame passes' lists may be missing a component: rebuild them before the next pass.
  void hooksChanged() {
    for (bool& stale : hookListStale_) stale = true;
  }

  Context& engine_;
  Instantiator instantiator_;
  std::vector<Copy> copies_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  bool inFrame_ = false;
  bool flushing_ = false;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Component*> pendingWake_;
  std::vector<SceneObject*> destroyedObjects_;
  std::vector<Component*> destroyedComponents_;
  int suspended_ = 0;
  // What each per-frame pass (fixed update, update, late update) calls, in object creation order then
  // component order: the components that would be found by walking every object, kept between frames
  // and rebuilt only when one may have joined (a start, an onEnable, an activation) or been freed. A
  // room has thousands of objects at rest; walking them all three times a frame was most of its frame.
  // Entries that left since (disabled, destroyed, found quiet) are skipped as the pass meets them.
  static constexpr int kPassCount = 3;
  std::vector<Component*> hookLists_[kPassCount];
  bool hookListStale_[kPassCount] = {true, true, true};
  std::vector<Component*> snapshot_;
};

}  // namespace engine
