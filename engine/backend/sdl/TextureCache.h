#pragma once
// Textures of picture files, rasterised at the size they are drawn.
//
// SVG art is rasterised at the drawn size rounded up to a size bucket (steps of 2^(1/4), about 19%), so a
// sprite whose scale is tweened costs a few rasterisations instead of one per frame, and is never scaled
// up by more than one bucket. Bitmaps (PNG) are loaded once at their own size. The cache holds at most
// `byteCap` bytes of pixels; the least recently drawn textures go first, never one drawn this frame.
#include <cstddef>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

struct TextureCacheDef {
  size_t byteCap = size_t{64} << 20;  // bytes of texture pixels (4 per pixel)
  int maxSide = 4096;                 // pixels; larger requests are rasterised smaller
};

class TextureCache {
 public:
  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // pixels
  };

  TextureCache(SDL_Renderer* renderer, const TextureCacheDef& def);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// The texture of `file` for drawing at `drawnPixels`; nullptr when the file cannot be drawn (one log
  /// line per file, then it is not tried again). Valid until the next call.
  const Texture* get(const std::filesystem::path& file, Vec2 drawnPixels);

  /// Starts a frame: textures drawn from now on count as in use.
  void beginFrame() { ++frame_; }
  /// Drops every texture not drawn this frame (after a resize, the old sizes are not coming back).
  void dropUnused();
  void clear();

  /// The rasterisation size for a drawn size: rounded up to the next bucket, at least 1.
  [[nodiscard]] static int bucket(float pixels);

  [[nodiscard]] size_t bytes() const { return bytes_; }
  [[nodiscard]] size_t count() const { return slots_.size(); }
  /// Rasterisations so far (tests and benchmarks watch it).
  [[nodiscard]] size_t rasterisations() const { return rasterisations_; }

 private:
  struct Slot {
    Texture tex;
    size_t bytes = 0;
    unsigned long long lastUsed = 0;
  };
  using Key = std::tuple<std::string, int, int>;

  SDL_Texture* load(const std::filesystem::path& file, bool svg, int w, int h, int& outW, int& outH,
                    std::string& error);
  const std::string* svgText(const std::filesystem::path& file, std::string& error);
  void evict();
  void release(Slot& s);

  SDL_Renderer* renderer_;
  TextureCacheDef def_;
  std::map<Key, Slot> slots_;
  std::map<std::string, std::string> svgText_;  // file contents, read once
  std::set<std::string> failed_;
  size_t bytes_ = 0, rasterisations_ = 0;
  unsigned long long frame_ = 1;
};

}  // namespace engine::sdl
