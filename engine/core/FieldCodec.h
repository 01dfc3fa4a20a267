#pragma once
// How a field type is read from a scene file and shown to scripts. Modules add specialisations for
// their own types (assets come through the generic std::shared_ptr<const Asset> codec below).
#include <cmath>
#include <concepts>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;
class Component;
class AssetCatalogue;
struct Prefab;

/// A field value that does not fit its field; the loader adds file, object path and field name.
class FieldError : public std::runtime_error {
 public:
  explicit FieldError(const std::string& what) : std::runtime_error(what) {}
};

/// What a field reader may ask of the file being loaded.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  /// An object of the scene (or of the template being built) by path; throws FieldError if not found.
  virtual SceneObject* resolveObject(const std::string& path) = 0;
  virtual std::shared_ptr<const Prefab> resolvePrefab(const std::string& name) = 0;
  virtual AssetCatalogue& assets() = 0;
};

/// A field as scripts see it: a JSON value, and the object it refers to, if any.
struct FieldValue {
  nlohmann::json value;
  SceneObject* object = nullptr;
};

template <class T, class Enable = void>
struct FieldCodec;

namespace detail {
inline const char* jsonTypeName(const nlohmann::json& j) {
  return j.type_name();
}
[[noreturn]] inline void wrongType(const nlohmann::json& j, const char* expected) {
  throw FieldError(std::string("expected ") + expected + ", found " + jsonTypeName(j));
}
float readFloat(const nlohmann::json& j);
nlohmann::json vectorSchema(int components);
nlohmann::json colorSchema();
SceneObject* componentOwner(Component* c);
}  // namespace detail

/// A codec may describe what it reads as JSON Schema (`static nlohmann::json schema()`); one that does
/// not takes any value as far as editors are concerned.
template <class T>
concept FieldCodecWithSchema = requires {
  { FieldCodec<T>::schema() } -> std::convertible_to<nlohmann::json>;
};
namespace detail {
template <class T>
nlohmann::json schemaOf() {
  if constexpr (FieldCodecWithSchema<T>)
    return FieldCodec<T>::schema();
  else
    return nlohmann::json::object();
}
}  // namespace detail

template <class T>
struct FieldCodecBase {
  static SceneObject* objectAt(const T&, int) { return nullptr; }
};

template <>
struct FieldCodec<bool> : FieldCodecBase<bool> {
  static bool read(const nlohmann::json& j, LoadContext&) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer()) return j.get<long long>() != 0;
    detail::wrongType(j, "a boolean");
  }
  static FieldValue write(bool v) { return {v}; }
  static nlohmann::json schema() { return {{"type", {"boolean", "integer"}}}; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    : FieldCodecBase<T> {
  static T read(const nlohmann::json& j, LoadContext&) {
    // Checked against T's range before any conversion: a plain cast of 1e300 or of 5e9 into an int is
    // undefined or silently wrong.
    constexpr auto lo = static_cast<long double>(std::numeric_limits<T>::min());
    constexpr auto hi = static_cast<long double>(std::numeric_limits<T>::max());
    long double v = 0;
    if (j.is_number_unsigned())
      v = static_cast<long double>(j.get<unsigned long long>());
    else if (j.is_number_integer())
      v = static_cast<long double>(j.get<long long>());
    else if (j.is_number_float() && std::isfinite(j.get<double>()) &&
             j.get<double>() == std::floor(j.get<double>()))
      v = j.get<double>();
    else
      detail::wrongType(j, "an integer");
    if (v < lo || v > hi) throw FieldError("the integer " + j.dump() + " is out of range");
    if (j.is_number_unsigned()) return static_cast<T>(j.get<unsigned long long>());
    if (j.is_number_integer()) return static_cast<T>(j.get<long long>());
    return static_cast<T>(v);
  }
  static FieldValue write(T v) { return {static_cast<long long>(v)}; }
  static nlohmann::json schema() {
    return {{"type", "integer"},
            {"minimum", std::numeric_limits<T>::min()},
            {"maximum", std::numeric_limits<T>::max()}};
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : FieldCodecBase<T> {
  static T read(const nlohmann::json& j, LoadContext&) { return static_cast<T>(detail::readFloat(j)); }
  static FieldValue write(T v) { return {static_cast<double>(v)}; }
  static nlohmann::json schema() { return {{"type", "number"}}; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> : FieldCodecBase<T> {
  static T read(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_number_integer()) detail::wrongType(j, "an integer (enum value)");
    return static_cast<T>(FieldCodec<std::underlying_type_t<T>>::read(j, ctx));
  }
  static FieldValue write(T v) { return {static_cast<long long>(v)}; }
  static nlohmann::json schema() { return {{"type", "integer"}}; }
};

template <>
struct FieldCodec<std::string> : FieldCodecBase<std::string> {
  static std::string read(const nlohmann::json& j, LoadContext&) {
    if (j.is_string()) return j.get<std::string>();
    detail::wrongType(j, "a string");
  }
  static FieldValue write(const std::string& v) { return {v}; }
  static nlohmann::json schema() { return {{"type", "string"}}; }
};

/// Vectors are [x, y] or [x, y, z] (or {"x":..,"y":..,"z":..}).
template <>
struct FieldCodec<Vec2> : FieldCodecBase<Vec2> {
  static Vec2 read(const nlohmann::json& j, LoadContext&);
  static FieldValue write(Vec2 v) { return {nlohmann::json::array({v.x, v.y})}; }
  static nlohmann::json schema() { return detail::vectorSchema(2); }
};
template <>
struct FieldCodec<Vec3> : FieldCodecBase<Vec3> {
  static Vec3 read(const nlohmann::json& j, LoadContext&);
  static FieldValue write(Vec3 v) { return {nlohmann::json::array({v.x, v.y, v.z})}; }
  static nlohmann::json schema() { return detail::vectorSchema(3); }
};
/// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> : FieldCodecBase<Color> {
  static Color read(const nlohmann::json& j, LoadContext&);
  static FieldValue write(Color c) { return {nlohmann::json::array({c.r, c.g, c.b, c.a})}; }
  static nlohmann::json schema() { return detail::colorSchema(); }
};

/// A reference to a scene object or a component, written as the object's path ("Canvas/Play"); null or
/// "" for none. For a component the object must carry one of that type.
template <class T>
struct FieldCodec<Ref<T>> {
  static Ref<T> read(const nlohmann::json& j, LoadContext& ctx);
  static FieldValue write(const Ref<T>& r);
  static SceneObject* objectAt(const Ref<T>& r, int) { return owner(r.get()); }
  static nlohmann::json schema() {
    return {{"type", {"string", "null"}}, {"description", "path of an object in the file"}};
  }
  static SceneObject* owner(T* p);
};

/// Plain pointers are references too (same as Ref, without the gone check: use only where the engine
/// guarantees the target outlives the holder).
template <class T>
struct FieldCodec<std::vector<T>> {
  static std::vector<T> read(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) detail::wrongType(j, "a list");
    std::vector<T> out;
    out.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        out.push_back(FieldCodec<T>::read(j[i], ctx));
      } catch (const FieldError& e) {
        throw FieldError("entry " + std::to_string(i) + ": " + e.what());
      }
    }
    return out;
  }
  static FieldValue write(const std::vector<T>& v) {
    nlohmann::json arr = nlohmann::json::array();
    for (auto& e : v) arr.push_back(FieldCodec<T>::write(e).value);
    return {arr};
  }
  static nlohmann::json schema() { return {{"type", "array"}, {"items", detail::schemaOf<T>()}}; }
  static SceneObject* objectAt(const std::vector<T>& v, int index) {
    if (index < 0 || static_cast<size_t>(index) >= v.size()) return nullptr;
    return FieldCodec<T>::objectAt(v[static_cast<size_t>(index)], -1);
  }
};

/// Assets (sprites, clips, sounds, templates) by name; null or "" for none.
template <class A>
struct FieldCodec<std::shared_ptr<const A>> : FieldCodecBase<std::shared_ptr<const A>> {
  static std::shared_ptr<const A> read(const nlohmann::json& j, LoadContext& ctx);
  static FieldValue write(const std::shared_ptr<const A>& a) {
    if (!a) return {nullptr};
    return {a->name};
  }
  static nlohmann::json schema() {
    return {{"type", {"string", "null"}}, {"description", std::string(A::kKind) + " name"}};
  }
};

}  // namespace engine
