#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <stdexcept>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/FieldCodec.h"
#include "engine/render/SpriteLoader.h"

namespace engine {

namespace {

constexpr const char* kClipFolder = "clips";
constexpr const char* kClipExtension = ".json";

using Property = AnimationTrack::Property;

// Being [[noreturn]], it can end a switch case or a failed check without a return or break after
// it. The text needs no location, since the callers add that.
[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what);
}

// Lets the field codecs read colours without a scene: clips refer to no scene objects.
class ClipContext : public LoadContext {
 public:
  explicit ClipContext(AssetCatalogue& assets) : assets_(assets) {}
  SceneObject* resolveObject(const std::string&) override {
    throw FieldError("clips cannot refer to objects");
  }
  std::shared_ptr<const Prefab> resolvePrefab(const std::string&) override {
    throw FieldError("clips cannot refer to templates");
  }
  AssetCatalogue& assets() override { return assets_; }

 private:
  AssetCatalogue& assets_;
};

/// A misspelt key ("lenght", "event") would otherwise leave a clip silently without what it names.
void onlyKeys(const nlohmann::json& j, std::initializer_list<const char*> known, const std::string& where) {
  for (const auto& [key, value] : j.items()) {
    bool ok = false;
    for (const char* k : known) ok = ok || key == k;
    if (!ok) {
      std::string list;
      for (const char* k : known) list += (list.empty() ? "\"" : ", \"") + std::string(k) + "\"";
      fail(where + "unknown key \"" + key + "\" (expected " + list + ")");
    }
  }
}

// The check comes first because the JSON library would convert true to 1 rather than refuse it.
// Whole numbers pass as well as fractions.
float number(const nlohmann::json& j) {
  if (!j.is_number()) detail::wrongType(j, "a number");
  return j.get<float>();
}

// Ties a property name in the file to the property it drives and the components it writes, as a
// bit mask: 1, 2, 4 and 8 stand for components 0 to 3. "position.y" has mask 2, so only component
// 1 is written.
struct PropertyName {
  const char* name;
  Property property;
  uint8_t channels;  // 0: decided by the first key's shape
};
constexpr PropertyName kProperties[] = {
    {"position", Property::Position, 0},   {"position.x", Property::Position, 1},
    {"position.y", Property::Position, 2}, {"position.z", Property::Position, 4},
    {"rotation", Property::Rotation, 0},   {"rotation.x", Property::Rotation, 1},
    {"rotation.y", Property::Rotation, 2}, {"rotation.z", Property::Rotation, 4},
    {"scale", Property::Scale, 0},         {"scale.x", Property::Scale, 1},
    {"scale.y", Property::Scale, 2},       {"scale.z", Property::Scale, 4},
    {"color", Property::Color, 0},         {"alpha", Property::Color, 8},
    {"sprite", Property::Sprite, 0},       {"active", Property::Active, 1},
};

// Derives the mask from the first key's value when the name alone leaves it open. A position of
// [2, 1] gives 3 (x and y), so z stays out of the track; [2, 1, 0] gives 7.
uint8_t channelsOfShape(Property p, const nlohmann::json& v) {
  switch (p) {
    case Property::Position:
    case Property::Scale:
      if (v.is_array() && v.size() == 2) return 3;
      if (v.is_array() && v.size() == 3) return 7;
      fail("expected [x, y] or [x, y, z]");
    case Property::Rotation:
      if (v.is_number()) return 4;
      if (v.is_array() && v.size() == 3) return 7;
      fail("expected z degrees or [x, y, z]");
    case Property::Color:
      // Three colour numbers leave alpha out of the mask. A "#..." text gets 15 whether or not it
      // spells out an alpha, so such a track writes alpha too.
      if (v.is_array() && v.size() == 3) return 7;
      return 15;  // [r, g, b, a] or "#..."; the codec checks the shape
    default:
      return 1;
  }
}

std::array<float, 4> readValue(Property p, uint8_t channels, const nlohmann::json& v, ClipContext& ctx) {
  std::array<float, 4> out{0, 0, 0, 0};
  // The index of the only bit set, or -1 when the mask covers several components: mask 4 gives 2,
  // mask 7 gives -1.
  int single = channels == 1 ? 0 : channels == 2 ? 1 : channels == 4 ? 2 : channels == 8 ? 3 : -1;
  if (p == Property::Active) {
    if (!v.is_boolean()) detail::wrongType(v, "true or false");
    out[0] = v.get<bool>() ? 1.0f : 0.0f;
  } else if (p == Property::Color && channels != 8) {
    if (channels == 7 && !(v.is_array() && v.size() == 3)) fail("every key must be [r, g, b] like the first");
    Color c = FieldCodec<Color>::read(v, ctx);
    out = {c.r, c.g, c.b, c.a};
  } else if (single >= 0) {
    out[static_cast<size_t>(single)] = number(v);
  } else {
    // Colours with several components were handled above, so the mask here is 3 (two numbers) or 7
    // (three).
    size_t n = channels == 3 ? 2 : 3;
    if (!v.is_array() || v.size() != n)
      fail(std::string("every key must have ") + std::to_string(n) + " numbers like the first");
    for (size_t i = 0; i < n; ++i) out[i] = number(v[i]);
  }
  return out;
}

// Reads one track and raises `latest` to its last key time if that is later; the caller passes the
// same variable for every track.
AnimationTrack readTrack(const nlohmann::json& j, ClipContext& ctx, float& latest) {
  if (!j.is_object()) fail("not an object");
  onlyKeys(j, {"path", "property", "keys"}, "");
  AnimationTrack t;
  if (auto it = j.find("path"); it != j.end() && !it->is_null()) {
    if (!it->is_string()) fail("\"path\" must be a string");
    t.path = it->get<std::string>();
  }
  auto prop = j.find("property");
  if (prop == j.end() || !prop->is_string()) fail("needs a \"property\" name");
  const PropertyName* pn = nullptr;
  for (const auto& candidate : kProperties)
    if (*prop == candidate.name) pn = &candidate;
  if (!pn) fail("unknown property \"" + prop->get<std::string>() + "\"");
  t.property = pn->property;
  t.channels = pn->channels;
  auto keys = j.find("keys");
  if (keys == j.end() || !keys->is_array() || keys->empty()) fail("needs a non-empty \"keys\" list");
  for (size_t k = 0; k < keys->size(); ++k) {
    const auto& key = (*keys)[k];
    try {
      if (!key.is_object() || !key.contains("time") || !key.contains("value"))
        fail("needs \"time\" and \"value\"");
      onlyKeys(key, {"time", "value"}, "");
      float time = number(key["time"]);
      if (time < 0) fail("time is negative");
      // Equal times are allowed and make a jump: with values 5 and 9 both at second 1 in
      // mid-track, sampling approaches 5 before it and gives 9 from second 1 on.
      if (!t.times.empty() && time < t.times.back()) fail("keys must be in increasing time");
      const auto& value = key["value"];
      if (t.property == Property::Sprite) {
        SpriteRef sprite;
        if (!value.is_null()) {
          if (!value.is_string()) detail::wrongType(value, "a sprite name");
          sprite = ctx.assets().get<SpriteAsset>(value.get<std::string>());
          if (!sprite) fail("unknown sprite \"" + value.get<std::string>() + "\"");
        }
        // A null value still adds an empty entry, which keeps sprites in step with times.
        t.sprites.push_back(std::move(sprite));
      } else {
        // The first key settles the mask for the whole track; later keys are read against it, so a
        // position track cannot mix [x, y] with [x, y, z].
        if (t.channels == 0) t.channels = channelsOfShape(t.property, value);
        t.values.push_back(readValue(t.property, t.channels, value, ctx));
      }
      // Added only once the value has been accepted, so times and values (or sprites) stay the
      // same length.
      t.times.push_back(time);
      latest = std::max(latest, time);
    } catch (const std::exception& e) {
      fail("key " + std::to_string(k) + ": " + e.what());
    }
  }
  return t;
}

}  // namespace

std::array<float, 4> AnimationTrack::sample(float time) const {
  if (values.empty()) return {0, 0, 0, 0};
  if (time <= times.front()) return values.front();
  if (time >= times.back()) return values.back();
  // The two returns above leave a time strictly between the first and last key, so `hi` is at
  // least 1 and within the list, and `lo` is valid.
  size_t hi = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
  size_t lo = hi - 1;
  float span = times[hi] - times[lo];
  float f = span > 0 ? (time - times[lo]) / span : 1.0f;
  std::array<float, 4> out;
  // With [0, 0] at 0 and [2, 1] at 1.5, time 0.75 gives f = 0.5 and [1, 0.5]. Components outside
  // the mask are blended too; the caller must go by `channels`.
  for (size_t i = 0; i < 4; ++i) out[i] = values[lo][i] + (values[hi][i] - values[lo][i]) * f;
  return out;
}

size_t AnimationTrack::stepIndex(float time) const {
  // upper_bound finds the first key after `time`, so the one before it is in force. For keys at 0,
  // 1 and 2, time 1 gives n = 2 and index 1. An empty track also gives 0, so check for keys before
  // indexing.
  size_t n = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
  return n == 0 ? 0 : n - 1;
}

std::shared_ptr<const AnimationClip> AnimationClip::fromJson(const std::string& name, const nlohmann::json& j,
                                                             AssetCatalogue& assets) {
  if (!j.is_object()) fail("a clip must be a JSON object");
  onlyKeys(j, {"length", "loop", "tracks", "events"}, "");
  ClipContext ctx(assets);
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  float latest = 0;
  if (auto it = j.find("tracks"); it != j.end()) {
    if (!it->is_array()) fail("\"tracks\" must be a list");
    for (size_t i = 0; i < it->size(); ++i) {
      try {
        clip->tracks.push_back(readTrack((*it)[i], ctx, latest));
      } catch (const std::exception& e) {
        fail("track " + std::to_string(i) + ": " + e.what());
      }
    }
  }
  if (auto it = j.find("events"); it != j.end()) {
    if (!it->is_array()) fail("\"events\" must be a list");
    for (size_t i = 0; i < it->size(); ++i) {
      const auto& e = (*it)[i];
      if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("operation") ||
          !e["operation"].is_string() || e["operation"].get<std::string>().empty())
        fail("event " + std::to_string(i) + ": needs a \"time\" number and an \"operation\" name");
      onlyKeys(e, {"time", "operation"}, "event " + std::to_string(i) + ": ");
      float time = e["time"].get<float>();
      if (time < 0) fail("event " + std::to_string(i) + ": time is negative");
      clip->events.push_back({time, e["operation"].get<std::string>()});
      latest = std::max(latest, time);
    }
    // Events, unlike keys, may be listed in any order. The stable sort keeps those with equal
    // times in file order.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  }
  // The fallback length, 0 for a clip with neither keys nor events. A "length" in the file
  // replaces it even when shorter than the last key.
  clip->length = latest;
  if (auto it = j.find("length"); it != j.end()) {
    if (!it->is_number() || it->get<float>() < 0) fail("\"length\" must be a number of seconds, 0 or more");
    clip->length = it->get<float>();
  }
  if (auto it = j.find("loop"); it != j.end()) {
    if (!it->is_boolean()) fail("\"loop\" must be true or false");
    clip->loop = it->get<bool>();
  }
  return clip;
}

AnimationClipRef loadAnimationClip(const std::string& name, AssetCatalogue& assets) {
  std::filesystem::path file = assets.root() / kClipFolder / (name + kClipExtension);
  // What the file is comes first: opening a pipe waits for a writer that never comes.
  std::error_code ec;
  // The error_code form reports failure through the status instead of throwing, so a path whose
  // status cannot be read also ends in nullptr below.
  auto status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) return nullptr;
  if (!std::filesystem::is_regular_file(status))
    throw std::runtime_error(file.string() + ": not a regular file");
  std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > AnimationClip::kMaxFileBytes)
    throw std::runtime_error(file.string() + ": larger than " +
                             std::to_string(AnimationClip::kMaxFileBytes / 1024) +
                             " KB, more than a clip may be");
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  // Keeps only the bytes actually read, in case the file shrank after its size was taken.
  text.resize(static_cast<size_t>(in.gcount()));
  // Deep nesting is refused while parsing, before the tree costs stack to copy and to free.
  struct TooDeep {};
  nlohmann::json j;
  try {
    auto guard = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
      if (depth > AnimationClip::kMaxNesting) throw TooDeep{};
      return true;
    };
    // With exceptions off, bad syntax yields a discarded value, tested below; TooDeep comes from
    // the callback and still passes through the parser.
    j = nlohmann::json::parse(text, guard, /*allow_exceptions=*/false);
  } catch (const TooDeep&) {
    throw std::runtime_error(file.string() + ": nested deeper than " +
                             std::to_string(AnimationClip::kMaxNesting) + " levels of JSON");
  }
  if (j.is_discarded()) throw std::runtime_error(file.string() + ": not valid JSON");
  try {
    return AnimationClip::fromJson(name, j, assets);
  } catch (const std::exception& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

}  // namespace engine
