/*
 * Looks up type descriptions by name or by C++ type, and the fields and operations inside one. A
 * single process-wide registry owns the entries; both indexes hold plain pointers into it. A
 * failed lookup gives nullptr.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Component.h"

namespace engine {

const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const std::function<void(void*)>* TypeInfo::operation(std::string_view n) const {
  auto it = operations.find(n);
  return it == operations.end() ? nullptr : &it->second;
}

TypeRegistry& TypeRegistry::global() {
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::store(std::unique_ptr<TypeInfo> info) {
  auto it = byName_.find(info->name);
  if (it != byName_.end()) {
    // Registering again (a second engine in the same process) keeps the first table.
    return *it->second;
  }
  // Taken before the move empties info. The pointer stays valid as types_ grows, because the
  // vector moves only the owning pointers.
  TypeInfo* raw = info.get();
  types_.push_back(std::move(info));
  byName_[raw->name] = raw;
  byType_[raw->type] = raw;
  return *raw;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(const Component& c) const {
  // typeid on a reference to a polymorphic object gives its dynamic type, so a derived component
  // finds its own entry.
  return find(std::type_index(typeid(c)));
}

}  // namespace engine
