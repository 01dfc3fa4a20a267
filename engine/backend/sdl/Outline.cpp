#include "engine/backend/sdl/Outline.h"

#include <algorithm>
#include <climits>

namespace engine::sdl {

std::vector<Vec2> opaqueOutline(const std::uint32_t* pixels, int pitch, int width, int height,
                                std::uint32_t alphaMask) {
  if (!pixels || width <= 0 || height <= 0) return {};
  int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x)
      if (row[x] & alphaMask) {
        if (first < 0) first = x;
        last = x;
      }
    if (first < 0) continue;
    minX = std::min(minX, first);
    maxX = std::max(maxX, last);
    minY = std::min(minY, y);
    maxY = y;
  }
  if (maxX < 0) return {};

  // Pixel (x, y) has its centre at (x + ½, y + ½), and bilinear filtering draws colour from it anywhere
  // less than one pixel away along each axis: up to 1.5 past its top-left corner.
  float x0 = std::max(0.0f, minX - 0.5f), x1 = std::min(static_cast<float>(width), maxX + 1.5f);
  float y0 = std::max(0.0f, minY - 0.5f), y1 = std::min(static_cast<float>(height), maxY + 1.5f);
  float w = static_cast<float>(width), h = static_cast<float>(height);
  return {{x0 / w, y0 / h}, {x1 / w, y0 / h}, {x1 / w, y1 / h}, {x0 / w, y1 / h}};
}

bool everyPixelOpaque(const std::uint32_t* pixels, int pitch, int width, int height,
                      std::uint32_t alphaMask) {
  if (!pixels || width <= 0 || height <= 0) return false;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < width; ++x)
      if ((row[x] & alphaMask) != alphaMask) return false;
  }
  return true;
}

}  // namespace engine::sdl
