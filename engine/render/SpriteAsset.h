#pragma once
// A sprite: a picture file (SVG) with its size in pixels and its pivot; drawn at 100 pixels per world unit.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

struct SpriteAsset {
  static constexpr const char* kKind = "sprite";
  static constexpr float kPixelsPerUnit = 100;
  std::string name;            // content/sprites/<name>.svg
  uint64_t id = 0;             // unique per picture loaded (0: made by hand); drawers key their caches by it
  std::filesystem::path file;  // absolute
  Vec2 pixelSize;              // from the SVG's width/height (or viewBox)
  Vec2 pivot{0.5f, 0.5f};      // 0..1 from the bottom-left corner
  /// Size in world units at scale 1.
  [[nodiscard]] Vec2 worldSize() const { return pixelSize / kPixelsPerUnit; }
};

using SpriteRef = std::shared_ptr<const SpriteAsset>;

}  // namespace engine
