#pragma once
// Field and operation tables. Each component type declares its public fields (by the game's names) and
// its named operations once, in a static describe():
//
//   static void describe(engine::TypeBuilder<Lever>& t) {
//     t.field("speed", &Lever::speed);
//     t.op("ChangeScene", &Lever::ChangeScene);
//   }
//
// The same table lets scene files set fields, delayed calls and animation events reach operations by
// name, buttons in content bind to handlers, and scripts and tests read values.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Context.h"
#include "engine/core/FieldCodec.h"

namespace engine {

class Component;
class SceneObject;

struct FieldInfo {
  std::string name;
  bool isStatic = false;
  /// Sets the field from content; throws FieldError on a wrong type or an unresolved reference.
  std::function<void(void* self, const nlohmann::json&, LoadContext&)> set;
  std::function<FieldValue(void* self)> get;
  /// The scene object the field refers to (index -1), or its list entry `index`; nullptr if none.
  std::function<SceneObject*(void* self, int index)> objectAt;
  nlohmann::json schema;  // JSON Schema of the value a scene file gives it (`kitchen --schema`)
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // empty for globals
  std::function<bool(const Component&)> isInstance;    // empty for globals
  std::function<void*()> globalInstance;               // set for registered global objects
  std::vector<FieldInfo> fields;
  std::map<std::string, std::function<void(void* self)>, std::less<>> operations;

  [[nodiscard]] const FieldInfo* field(std::string_view n) const;
  [[nodiscard]] const std::function<void(void*)>* operation(std::string_view n) const;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M, class C>
  TypeBuilder& field(std::string name, M C::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.set = [member](void* p, const nlohmann::json& j, LoadContext& ctx) {
      self(p)->*member = FieldCodec<M>::read(j, ctx);
    };
    f.get = [member](void* p) { return FieldCodec<M>::write(self(p)->*member); };
    f.objectAt = [member](void* p, int index) { return FieldCodec<M>::objectAt(self(p)->*member, index); };
    f.schema = detail::schemaOf<M>();
    replace(std::move(f));
    return *this;
  }
  template <class M>
  TypeBuilder& staticField(std::string name, M* variable) {
    FieldInfo f;
    f.name = std::move(name);
    f.isStatic = true;
    f.set = [variable](void*, const nlohmann::json& j, LoadContext& ctx) {
      *variable = FieldCodec<M>::read(j, ctx);
    };
    f.get = [variable](void*) { return FieldCodec<M>::write(*variable); };
    f.objectAt = [variable](void*, int index) { return FieldCodec<M>::objectAt(*variable, index); };
    f.schema = detail::schemaOf<M>();
    replace(std::move(f));
    return *this;
  }
  /// A field of a session part S (see Context::session), read and set in the running engine's session
  /// whatever the object: scripts and scene files see it as a field of the type being described.
  template <class S, class M>
  TypeBuilder& sessionField(std::string name, M S::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.isStatic = true;
    f.set = [member](void*, const nlohmann::json& j, LoadContext& ctx) {
      Context::current().session<S>().*member = FieldCodec<M>::read(j, ctx);
    };
    f.get = [member](void*) { return FieldCodec<M>::write(Context::current().session<S>().*member); };
    f.objectAt = [member](void*, int index) {
      return FieldCodec<M>::objectAt(Context::current().session<S>().*member, index);
    };
    f.schema = detail::schemaOf<M>();
    replace(std::move(f));
    return *this;
  }
  template <class C>
  TypeBuilder& op(std::string name, void (C::*fn)()) {
    info_.operations[std::move(name)] = [fn](void* p) { (self(p)->*fn)(); };
    return *this;
  }
  /// Any callable taking T&.
  TypeBuilder& op(std::string name, std::function<void(T&)> fn) {
    info_.operations[std::move(name)] = [fn](void* p) { fn(*self(p)); };
    return *this;
  }
  /// Takes over the fields and operations of a base class that has its own describe().
  template <class B>
  TypeBuilder& base() {
    TypeBuilder<B> b(info_);
    B::describe(b);
    return *this;
  }

  static T* self(void* p) {
    if constexpr (std::is_base_of_v<Component, T>)
      return dynamic_cast<T*>(static_cast<Component*>(p));
    else
      return static_cast<T*>(p);
  }

 private:
  void replace(FieldInfo f) {
    for (auto& existing : info_.fields)
      if (existing.name == f.name) {
        existing = std::move(f);
        return;
      }
    info_.fields.push_back(std::move(f));
  }
  TypeInfo& info_;
};

template <class T>
concept Describable = requires(TypeBuilder<T>& b) {
  T::describe(b);
};

/// Process-wide: types do not change while the program runs, whichever engine is current.
class TypeRegistry {
 public:
  static TypeRegistry& global();

  template <class T>
  TypeInfo& add(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = typeid(T);
    if constexpr (!std::is_abstract_v<T>) info->create = [] { return std::unique_ptr<Component>(new T()); };
    info->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    if constexpr (Describable<T>) {
      TypeBuilder<T> b(*info);
      T::describe(b);
    }
    return store(std::move(info));
  }

  /// A plain object that scripts read fields of by type name (Settings.level).
  template <class T>
  TypeInfo& addGlobal(std::string name, std::function<T*()> instance) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = typeid(T);
    info->globalInstance = [instance] { return static_cast<void*>(instance()); };
    if constexpr (Describable<T>) {
      TypeBuilder<T> b(*info);
      T::describe(b);
    }
    return store(std::move(info));
  }

  /// A session part (see Context::session) that scripts read fields of by type name
  /// (GameManager.SelectedLevel): the one of the running engine.
  template <class T>
  TypeInfo& addSession(std::string name) {
    return addGlobal<T>(std::move(name), [] { return &Context::current().session<T>(); });
  }

  [[nodiscard]] const TypeInfo* find(std::string_view name) const;
  [[nodiscard]] const TypeInfo* find(std::type_index type) const;
  [[nodiscard]] const TypeInfo* find(const Component& c) const;
  /// Every registered type, in the order of registration.
  [[nodiscard]] const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }
  /// The registration of T, or nullptr. Components made in code ask this at every addComponent.
  template <class T>
  [[nodiscard]] static const TypeInfo* infoOf() {
    // Types stay registered for the life of the process: one found is found for good, and one not found
    // is looked for again only once more types have been registered.
    static const TypeInfo* found = nullptr;
    static std::size_t lookedAt = static_cast<std::size_t>(-1);
    if (!found) {
      const TypeRegistry& r = global();
      if (lookedAt != r.types_.size()) {
        lookedAt = r.types_.size();
        found = r.find(std::type_index(typeid(T)));
      }
    }
    return found;
  }
  template <class T>
  [[nodiscard]] static std::string_view nameOf() {
    const TypeInfo* t = infoOf<T>();
    return t ? std::string_view(t->name) : std::string_view();
  }

 private:
  TypeInfo& store(std::unique_ptr<TypeInfo> info);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::map<std::string, TypeInfo*, std::less<>> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace engine
