// Animation clip files: whatever a clip file holds (nesting, numbers, keys, sizes), loading it through the
// catalogue gives a clip or one error naming the file, never a crash; a clip that loads samples and steps
// every track at any time without reading outside its keys.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/SpriteLoader.h"

namespace {

namespace fs = std::filesystem;

const fs::path& contentDir() {
  static const fs::path d = [] {
    fs::path p = fs::temp_directory_path() / ("kitchen-fuzz-clip-" + std::to_string(::getpid()));
    fs::create_directories(p / "clips");
    fs::create_directories(p / "sprites");
    std::ofstream(p / "sprites" / "box.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\"/>";
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(contentDir(), ec);
    });
    return p;
  }();
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::setLogToStderr(false);
  const fs::path& dir = contentDir();
  {
    std::ofstream out(dir / "clips" / "fuzz.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // A fresh catalogue each time: a clip is loaded once and then kept.
  engine::AssetCatalogue assets(dir);
  assets.registerLoader<engine::SpriteAsset>(engine::loadSprite);
  assets.registerLoader<engine::AnimationClip>(engine::loadAnimationClip);
  engine::AnimationClipRef clip;
  try {
    clip = assets.get<engine::AnimationClip>("fuzz");
  } catch (const std::runtime_error& e) {
    if (std::string(e.what()).find("fuzz.json") == std::string::npos) __builtin_trap();  // names its file
    return 0;
  }
  if (!clip) __builtin_trap();  // the file is there: a clip or an error
  if (!(clip->length >= 0)) __builtin_trap();
  for (std::size_t i = 1; i < clip->events.size(); ++i)
    if (clip->events[i].time < clip->events[i - 1].time) __builtin_trap();
  for (const auto& track : clip->tracks) {
    std::size_t keys = track.property == engine::AnimationTrack::Property::Sprite ? track.sprites.size()
                                                                                  : track.values.size();
    if (keys != track.times.size() || keys == 0) __builtin_trap();
    for (float t : {-1.0f, 0.0f, clip->length * 0.5f, clip->length, clip->length + 1, INFINITY}) {
      (void)track.sample(t);
      if (track.stepIndex(t) >= keys) __builtin_trap();
    }
  }
  return 0;
}
