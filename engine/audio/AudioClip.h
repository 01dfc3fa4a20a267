#pragma once
// A sound clip: a WAV or OGG file of content/sounds/.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

struct AudioClip {
  static constexpr const char* kKind = "sound";
  std::string name;            // content/sounds/<name>.wav (or .ogg)
  std::filesystem::path file;  // absolute
  float lengthSeconds = 0;     // 0 when unknown
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
