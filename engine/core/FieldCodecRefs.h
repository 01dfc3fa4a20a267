/*
 * Turns JSON fields into object, component and asset handles, and references back into a name and
 * an owner. read() takes null or an empty string as unset, rejects other non-strings, and looks
 * the name up through the LoadContext. write() goes through owner(), so a component is stored as
 * the object it sits on.
 */
#pragma once
// Definitions of the reference and asset codecs, which need SceneObject and the asset catalogue.
#include "engine/core/AssetCatalogue.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"

namespace engine {

template <class T>
Ref<T> FieldCodec<Ref<T>>::read(const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return {};
  if (!j.is_string()) detail::wrongType(j, "an object path");
  SceneObject* o = ctx.resolveObject(j.get<std::string>());
  if constexpr (std::is_same_v<T, SceneObject>) {
    return Ref<T>(o);
  } else {
    // The text names only the object, so the field's type picks the component: the first live
    // match in the object's list.
    T* c = o->getComponent<T>();
    if (!c) throw FieldError("object \"" + o->path() + "\" has no component of the field's type");
    return Ref<T>(c);
  }
}

template <class T>
SceneObject* FieldCodec<Ref<T>>::owner(T* p) {
  if (!p) return nullptr;
  if constexpr (std::is_same_v<T, SceneObject>)
    return p;
  else
    return &p->object();
}

template <class T>
FieldValue FieldCodec<Ref<T>>::write(const Ref<T>& r) {
  SceneObject* o = owner(r.get());
  // A destroyed target is written like one never set.
  if (!o) return {nullptr, nullptr};
  return {o->name(), o};
}

template <class A>
std::shared_ptr<const A> FieldCodec<std::shared_ptr<const A>>::read(const nlohmann::json& j,
                                                                    LoadContext& ctx) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return nullptr;
  if (!j.is_string()) detail::wrongType(j, "an asset name");
  std::string name = j.get<std::string>();
  if constexpr (std::is_same_v<A, Prefab>) {
    return ctx.resolvePrefab(name);
  } else {
    auto a = ctx.assets().get<A>(name);
    if (!a) throw FieldError(std::string("unknown ") + A::kKind + " \"" + name + "\"");
    return a;
  }
}

}  // namespace engine
