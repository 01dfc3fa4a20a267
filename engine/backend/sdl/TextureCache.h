#pragma once
// Textures of picture files, rasterised at the size they are drawn.
//
// SVG art is rasterised at the drawn size rounded up to a size bucket (steps of 2^(1/4), about 19%), so a
// sprite whose scale is tweened costs a few rasterisations instead of one per frame, and is never scaled
// up by more than one bucket. A size already held up to two buckets larger is drawn scaled down instead
// of rasterising another one. Bitmaps (PNG) are loaded once at their own size.
//
// Pictures up to `atlasEntry` pixels a side share atlas pages, so that sprites drawn one after another
// come from one texture and go to the GPU in one call whatever art they show; larger ones (backgrounds)
// get a texture each. Every entry keeps a transparent gutter around it, so filtering at its edge never
// picks up a neighbour. A page starts small and doubles (copied on the GPU) while it fills, up to its
// largest size: a software GPU's driver keeps every pixel of a page in memory, and a scene with a dozen
// pictures should not pay for room for a hundred; only then does another page start. The cache holds at most
// `byteCap` bytes of pixels: the least recently drawn textures and pages go first, never one drawn this
// frame.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SpriteAsset.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine::sdl {

struct TextureCacheDef {
  size_t byteCap = size_t{64} << 20;  // bytes of texture pixels (4 per pixel)
  int maxSide = 4096;                 // pixels; larger requests are rasterised smaller
  // An atlas page's first and largest sizes in pixels (0: every picture on its own). The largest holds a
  // busy scene's props at several sizes: half that took two pages, and sprites alternating between
  // pages cannot go to the GPU together.
  int atlasStart = 512;
  int atlasWidth = 2048, atlasHeight = 2048;
  int atlasEntry = 256;  // pixels; pictures larger on either side get their own texture
};

class TextureCache {
 public:
  struct Texture {
    SDL_Texture* texture = nullptr;  // an atlas page or the picture's own texture
    int x = 0, y = 0;                // where the picture sits in it, pixels
    int width = 0, height = 0;       // the picture's size, pixels
    int textureWidth = 0, textureHeight = 0;
    /// Where the picture is not transparent (see Outline.h), in its own 0..1 coordinates; empty when
    /// nothing of it shows.
    std::vector<Vec2> outline;
    /// A texture of its own with no transparent pixel: drawn at full alpha it needs no blending.
    bool opaque = false;

    /// A point of the picture (0..1, y down) in the texture's coordinates, as geometry samples it.
    [[nodiscard]] Vec2 uv(Vec2 p) const {
      return {(static_cast<float>(x) + p.x * static_cast<float>(width)) / static_cast<float>(textureWidth),
              (static_cast<float>(y) + p.y * static_cast<float>(height)) / static_cast<float>(textureHeight)};
    }
  };

  TextureCache(SDL_Renderer* renderer, const TextureCacheDef& def);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// The texture of `file` for drawing at `drawnPixels`; nullptr when the file cannot be drawn (one log
  /// line per file, then it is not tried again). Valid until the next frame begins.
  const Texture* get(const std::filesystem::path& file, Vec2 drawnPixels);
  /// The same for a loaded sprite, found by its id: no path or name is built once it has been drawn.
  const Texture* get(const SpriteAsset& sprite, Vec2 drawnPixels);

  /// Called before an atlas page is replaced by a larger one (the textures handed out so far change):
  /// draw whatever was queued with the old one.
  void setBeforePageGrows(std::function<void()> callback) { beforePageGrows_ = std::move(callback); }

  /// Starts a frame: textures drawn from now on count as in use.
  void beginFrame() { ++frame_; }
  /// Drops every texture not drawn this frame (after a resize, the old sizes are not coming back).
  void dropUnused();
  void clear();

  /// The rasterisation size for a drawn size: rounded up to the next bucket, at least 1.
  [[nodiscard]] static int bucket(float pixels);

  [[nodiscard]] size_t bytes() const { return bytes_; }
  /// Pictures held, in pages or on their own.
  [[nodiscard]] size_t count() const { return slots_.size(); }
  [[nodiscard]] size_t pages() const { return pages_.size(); }
  /// Rasterisations so far (tests and benchmarks watch it).
  [[nodiscard]] size_t rasterisations() const { return rasterisations_; }

 private:
  static constexpr int kGutter = 2;  // transparent pixels between atlas entries

  /// An atlas page filled shelf by shelf: each shelf a row of entries no taller than it.
  struct Page {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    struct Shelf {
      int y = 0, height = 0, used = 0;
    };
    std::vector<Shelf> shelves;
    int top = 0;  // pixels of the page's height taken by shelves
    unsigned long long lastUsed = 0;
  };
  struct Slot {
    Texture tex;
    Page* page = nullptr;  // null: the slot owns tex.texture
    size_t bytes = 0;      // for a slot of its own
    unsigned long long lastUsed = 0;
  };
  using Key = std::tuple<std::string, int, int>;
  /// A loaded sprite's id and raster size: finds a slot without building its name.
  struct FastKey {
    uint64_t id;
    int w, h;
    bool operator==(const FastKey&) const = default;
  };
  struct FastKeyHash {
    size_t operator()(const FastKey& k) const {
      return std::hash<uint64_t>()(k.id * 1000003u ^ static_cast<uint64_t>(k.w) << 20 ^
                                   static_cast<uint64_t>(k.h));
    }
  };
  /// The raster size of a picture drawn at `drawnPixels` (SVGs only; others keep their own size).
  void rasterSize(bool svg, Vec2 drawnPixels, int& w, int& h) const;
  Slot* slot(const std::filesystem::path& file, bool svg, int w, int h);

  SDL_Surface* rasterise(const std::filesystem::path& file, bool svg, int w, int h, std::string& error);
  bool place(SDL_Surface* surface, Slot& slot, std::string& error);
  bool placeInAtlas(SDL_Surface* argb, Slot& slot);
  /// Room for a cell on a page's shelves: its top-left corner, or {-1, -1}.
  static std::pair<int, int> allot(Page& page, int cellW, int cellH);

  Page* newPage();
  bool grow(Page& page);
  const std::string* svgText(const std::filesystem::path& file, std::string& error);
  void evict();
  using SlotIt = std::map<Key, Slot>::iterator;
  /// Releases a slot with a texture of its own not drawn this frame; the next slot.
  SlotIt dropIfOwnAndUnused(SlotIt it);
  /// Releases the textures of their own that `name` has at other sizes and that were not drawn this frame.
  void dropOtherSizes(const std::string& name);
  void release(Slot& s);
  void dropPage(Page* page);

  SDL_Renderer* renderer_;
  TextureCacheDef def_;
  std::map<Key, Slot> slots_;
  std::unordered_map<FastKey, Slot*, FastKeyHash> fast_;  // emptied whenever a slot goes
  struct SpriteInfo {
    bool svg = false;
    bool failed = false;  // logged once; not tried again
  };
  std::unordered_map<uint64_t, SpriteInfo> spriteInfo_;
  std::vector<std::unique_ptr<Page>> pages_;
  std::map<std::string, std::string> svgText_;  // file contents, read once
  std::set<std::string> failed_;
  std::function<void()> beforePageGrows_;
  size_t bytes_ = 0, rasterisations_ = 0;
  unsigned long long frame_ = 1;
};

}  // namespace engine::sdl
