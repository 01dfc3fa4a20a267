#pragma once
// A node of the scene: name, tag, layer, active flag, transform, children and components.
// Objects are owned by the World; hold Ref<SceneObject> anywhere else.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class World;
struct TypeInfo;

class SceneObject : public Object {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject() override;

  [[nodiscard]] const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] const std::string& tag() const { return *tag_; }
  void setTag(std::string_view tag);
  [[nodiscard]] bool compareTag(std::string_view tag) const { return *tag_ == tag; }
  /// Object layer index, 0..31 (names in Layers); other values are brought into that range.
  [[nodiscard]] int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = static_cast<uint8_t>(std::clamp(layer, 0, 31)); }

  [[nodiscard]] bool activeSelf() const { return activeSelf_; }
  [[nodiscard]] bool activeInHierarchy() const;
  /// Shows or hides the object; components in the subtree get onEnable/onDisable as their state changes.
  void setActive(bool active);

  [[nodiscard]] Transform& transform() { return transform_; }
  [[nodiscard]] const Transform& transform() const { return transform_; }

  [[nodiscard]] SceneObject* parent() const { return parent_; }
  /// Re-parents; with keepWorld the object stays where it is in the world. nullptr makes it a root.
  void setParent(SceneObject* parent, bool keepWorld = true);
  [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
  /// The child at `index`; a missing child ends the current callback.
  [[nodiscard]] SceneObject& child(int index) const;
  [[nodiscard]] const std::vector<SceneObject*>& children() const { return children_; }
  [[nodiscard]] int siblingIndex() const;
  /// A descendant by path of names separated by '/', or nullptr.
  [[nodiscard]] SceneObject* find(std::string_view path) const;

  /// Survives scene loads (only for roots; a child is made a root first).
  [[nodiscard]] bool persistent() const { return persistent_; }
  [[nodiscard]] World& world() const { return world_; }
  [[nodiscard]] std::string describe() const override;
  /// "Root/Child/This", for error messages.
  [[nodiscard]] std::string path() const;

  // Components.
  template <class T>
  T* addComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>();
    T* raw = c.get();
    attach(std::move(c), defaultTypeInfo<T>());
    return raw;
  }
  /// Adds a component by its registered type name; nullptr (and a log line) for an unknown name.
  Component* addComponent(std::string_view typeName);
  template <class T>
  [[nodiscard]] T* getComponent() const {
    for (auto& c : components_)
      if (c->alive())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  /// Like getComponent, but a missing component ends the current callback.
  template <class T>
  [[nodiscard]] T& requireComponent() const {
    if (T* t = getComponent<T>()) return *t;
    missingComponent(typeid(T).name());
  }
  template <class T>
  [[nodiscard]] std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (c->alive())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// Depth first, this object first; inactive objects are skipped unless includeInactive.
  template <class T>
  [[nodiscard]] T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (SceneObject* ch : children_)
      if (ch->alive())
        if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  [[nodiscard]] T* getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// Changes whenever a component joins the object or goes, and is never the same for two objects: a
  /// system that keeps the components it found on an object looks again only when it has changed.
  [[nodiscard]] uint64_t componentsVersion() const { return componentsVersion_; }

  /// Registered name of T as set by the type registry, for components created in code.
  template <class T>
  static std::string_view defaultTypeName();
  template <class T>
  static const TypeInfo* defaultTypeInfo();

 private:
  friend class World;
  friend class Component;
  void attach(std::unique_ptr<Component> c, const TypeInfo* type);
  void componentsChanged();
  [[noreturn]] void missingComponent(const char* type) const;
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (c->alive())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (SceneObject* ch : children_)
      if (ch->alive()) ch->collectInChildren<T>(out, includeInactive);
  }

  // Scenes hold hundreds of these and every frame walks them all: the small fields fill the padding at
  // the end of Object, the tag is shared text (scenes use a handful of tags), and the whole object
  // stays within the size it had before it cached world transforms.
  bool activeSelf_ : 1 = true;
  bool persistent_ : 1 = false;
  bool ending_ : 1 = false;  // World::flushDestroyed has it among the objects it is ending
  uint8_t layer_ = 0;
  Transform transform_;
  World& world_;
  std::string name_;
  const std::string* tag_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  uint64_t componentsVersion_ = 0;

  friend class Transform;
  static constexpr std::size_t transformOffset();
};

}  // namespace engine

#include "engine/core/FieldCodecRefs.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

template <class T>
std::string_view SceneObject::defaultTypeName() {
  return TypeRegistry::nameOf<T>();
}

template <class T>
const TypeInfo* SceneObject::defaultTypeInfo() {
  return TypeRegistry::infoOf<T>();
}

template <class T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"  // single, non-virtual inheritance: the offset is fixed
constexpr std::size_t SceneObject::transformOffset() {
  return offsetof(SceneObject, transform_);
}
#pragma GCC diagnostic pop

inline SceneObject& Transform::object() const {
  // A transform only ever exists as the transform_ of a scene object.
  auto* self = reinterpret_cast<char*>(const_cast<Transform*>(this));
  return *reinterpret_cast<SceneObject*>(self - SceneObject::transformOffset());
}

}  // namespace engine
