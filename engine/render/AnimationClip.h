#pragma once
// An animation clip: keyframe tracks on an object and its children, and events at set times.
// Content: content/clips/NAME.json
//
//   {
//     "length": 1.5,        seconds; default: the latest key or event time
//     "loop": false,        false plays once and holds the last pose; true repeats
//     "tracks": [
//       {"path": "Arm/Hand", "property": "position",
//        "keys": [{"time": 0, "value": [0, 0]}, {"time": 1.5, "value": [2, 1]}]}
//     ],
//     "events": [{"time": 1.5, "operation": "EnabledragInAnimationEvent"}]
//   }
//
// "path" names a descendant of the player's object by child names separated by '/'; "" (or no path)
// is the object itself. Keys are in increasing time; between keys numbers are interpolated linearly,
// before the first key the first value holds, after the last the last one.
//
//   property                       value
//   position, scale                [x, y] (z left alone) or [x, y, z]; local to the parent
//   position.x|y|z, scale.x|y|z    a number
//   rotation                       z degrees as a number, or [x, y, z] degrees (no shortest-way wrap)
//   rotation.x|y|z                 a number, degrees
//   color                          [r, g, b] (alpha left alone), [r, g, b, a] or "#rrggbb(aa)", of the
//                                  object's SpriteRenderer
//   alpha                          a number, the SpriteRenderer's alpha only
//   sprite                         a sprite name or null, stepped: the key's sprite holds until the next
//   active                         true/false, stepped: shows or hides the object
//
// An event calls the named operation on every component of the player's object whose type has it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/SpriteAsset.h"

namespace engine {

class AssetCatalogue;

struct AnimationTrack {
  enum class Property : uint8_t { Position, Rotation, Scale, Color, Sprite, Active };
  std::string path;  // descendant by names; empty: the object itself
  Property property = Property::Position;
  uint8_t channels = 0;                      // bit i set: the track writes component i (x,y,z / r,g,b,a)
  std::vector<float> times;                  // seconds, increasing
  std::vector<std::array<float, 4>> values;  // numeric keys, at the channel's index; Active: [0] is 0/1
  std::vector<SpriteRef> sprites;            // Sprite keys

  /// Numeric value at `time` (only the written channels are meaningful).
  [[nodiscard]] std::array<float, 4> sample(float time) const;
  /// The key in force at `time` for stepped tracks (the last key at or before it; the first before it).
  [[nodiscard]] size_t stepIndex(float time) const;
};

struct AnimationEvent {
  float time = 0;         // seconds into the clip
  std::string operation;  // named operation of the object's components
};

struct AnimationClip {
  static constexpr const char* kKind = "animation clip";
  /// A clip file is a regular file of at most kMaxFileBytes nesting at most kMaxNesting levels of JSON;
  /// the game's clips are a few KB and 6 levels deep.
  static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;
  static constexpr int kMaxNesting = 32;
  std::string name;  // content/clips/<name>.json
  float length = 0;  // seconds
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  // in time order

  /// Builds a clip from its JSON; throws std::runtime_error saying which track/key/event is wrong.
  static std::shared_ptr<const AnimationClip> fromJson(const std::string& name, const nlohmann::json& j,
                                                       AssetCatalogue& assets);
};

using AnimationClipRef = std::shared_ptr<const AnimationClip>;

/// The catalogue's clip loader: nullptr for a missing file, std::runtime_error for a broken one (not a
/// regular file, too large or too deep, bad JSON, an unknown key or a wrong value).
AnimationClipRef loadAnimationClip(const std::string& name, AssetCatalogue& assets);

}  // namespace engine
