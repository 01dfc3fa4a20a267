#pragma once
// Reads flat JSON objects ({"id": 3, "active": true, "name": "x"}) into plain records.
//
// A record type declares its fields once, by key and member pointer:
//
//   const FlatJson<IconRecord>& binder() {
//     static const auto b = FlatJson<IconRecord>().field("id", &IconRecord::id).field("active",
//     &IconRecord::active); return b;
//   }
//   IconRecord r;
//   FlatJsonResult res = binder().read(text, r);   // res.error: "active: expected a boolean, got a string"
//
// Keys the record does not declare are ignored; declared keys that are missing keep the record's value.
// A value of the wrong type is an error naming the key, and then the record is left as it was. No
// exception leaves these functions: bad text from a server is an answer to check, not a crash.
// Field types: bool, int, long long, float, double, std::string. Integers must be whole numbers in range;
// floating fields accept any number.
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct FlatJsonResult {
  std::string error;  // empty on success: "<key>: expected ..., got ..." or the parser's message
  [[nodiscard]] bool ok() const { return error.empty(); }
  explicit operator bool() const { return ok(); }
};

namespace flatjson {

/// "a string", "an object", ... for messages.
std::string describeType(const nlohmann::json& j);
/// Parses without throwing; false with `error` set.
bool parse(std::string_view text, nlohmann::json& out, std::string& error);

template <class T>
bool assign(const nlohmann::json& j, T& out, std::string& error) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) return error = "expected a boolean, got " + describeType(j), false;
    out = j.get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    bool fits = false;
    if (j.is_number_unsigned()) {
      fits = j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    } else if (j.is_number_integer()) {
      auto v = j.get<std::int64_t>();
      if constexpr (std::is_signed_v<T>)
        fits = v >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
               v <= static_cast<std::int64_t>(std::numeric_limits<T>::max());
      else
        fits = v >= 0 &&
               static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    } else {
      return error = "expected an integer, got " + describeType(j), false;
    }
    if (!fits) return error = "integer out of range", false;
    out = j.is_number_unsigned() ? static_cast<T>(j.get<std::uint64_t>())
                                 : static_cast<T>(j.get<std::int64_t>());
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) return error = "expected a number, got " + describeType(j), false;
    out = j.get<T>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) return error = "expected a string, got " + describeType(j), false;
    out = j.get<std::string>();
  } else {
    static_assert(!sizeof(T), "FlatJson fields are bool, integers, float, double or std::string");
  }
  return true;
}

}  // namespace flatjson

template <class R>
class FlatJson {
 public:
  template <class T>
  FlatJson& field(std::string key, T R::*member) {
    fields_.push_back({std::move(key), [member](const nlohmann::json& j, R& r, std::string& error) {
                         return flatjson::assign(j, r.*member, error);
                       }});
    return *this;
  }

  /// One object from text.
  FlatJsonResult read(std::string_view text, R& out) const {
    nlohmann::json j;
    std::string error;
    if (!flatjson::parse(text, j, error)) return {error};
    return readJson(j, out);
  }

  /// One object from parsed JSON (one element of a list read by the caller).
  FlatJsonResult readJson(const nlohmann::json& j, R& out) const {
    if (!j.is_object()) return {"expected an object, got " + flatjson::describeType(j)};
    R next = out;
    for (const auto& f : fields_) {
      auto it = j.find(f.key);
      if (it == j.end()) continue;
      std::string error;
      if (!f.assign(*it, next, error)) return {f.key + ": " + error};
    }
    out = std::move(next);
    return {};
  }

  /// A list of objects from a JSON array; each record starts from a default-made R. On an error `out`
  /// is left as it was and the message starts with the record's index ("[2] id: ...").
  FlatJsonResult readList(std::string_view text, std::vector<R>& out) const {
    nlohmann::json j;
    std::string error;
    if (!flatjson::parse(text, j, error)) return {error};
    return readListJson(j, out);
  }

  FlatJsonResult readListJson(const nlohmann::json& j, std::vector<R>& out) const {
    if (!j.is_array()) return {"expected a list, got " + flatjson::describeType(j)};
    std::vector<R> records;
    records.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      R r{};
      if (auto res = readJson(j[i], r); !res) return {"[" + std::to_string(i) + "] " + res.error};
      records.push_back(std::move(r));
    }
    out.insert(out.end(), std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
    return {};
  }

 private:
  struct Field {
    std::string key;
    std::function<bool(const nlohmann::json&, R&, std::string&)> assign;
  };
  std::vector<Field> fields_;
};

}  // namespace engine
