#pragma once
// Textures of picture files, rasterised at the size they are drawn.
//
// SVG art is rasterised at the drawn size rounded up to a size bucket (steps of 2^(1/4), about 19%), so a
// sprite whose scale is tweened costs a few rasterisations instead of one per frame, and is never scaled
// up by more than one bucket. A size already held up to two buckets larger is drawn scaled down instead
// of rasterising another one. Pictures too large for an atlas page round up to a step of 64 pixels
// instead, when that is smaller: a bucket's fifth of a background is megabytes. Bitmaps (PNG) are loaded
// once at their own size.
//
// Pictures up to `atlasEntry` pixels a side share atlas pages, so that sprites drawn one after another
// come from one texture and go to the GPU in one call whatever art they show; larger ones (backgrounds)
// get a texture each. Every entry keeps a transparent gutter around it, so filtering at its edge never
// picks up a neighbour. A page starts small and grows (copied on the GPU, one side at a time) while it
// fills, up to its largest size: a software GPU's driver keeps every pixel of a page in memory, and a
// scene with a dozen pictures should not pay for room for a hundred; only then does another page start.
// Entries are freed one by one and their room reused: a picture rasterised at a new size gives up its
// other sizes not drawn this frame, entries not drawn for `idleFrames` give their room to a new one that
// finds none, and a page left with more holes than room is packed afresh before it grows. When a scene's
// first frame is drawn (dropUnused), what it did not draw goes, and what it did is copied onto one fresh page
// just large enough, so one picture that every scene shows never keeps the earlier scenes' room alive.
//
// A picture of its own larger than the screen (a background made for every screen shape) is rasterised
// only in the part the screen shows, when that is much less than all of it: a fifth to a half of the
// pixels. A picture that moves across the screen is rasterised whole the second time its part does not
// cover what shows, rather than once for every part it passes; under a camera that pans (a room), the drawer
// asks for the whole from the start.
//
// A picture rasterised wider or taller than `stripAbove` pixels that the drawer asks for in strips (a
// room's wall under a camera that pans along it, see strips()) is held in strips across its long side
// instead of whole: the strips the screen shows are rasterised when they come into view, and one more a
// frame of those within half a screen ahead of where it moves (the next one either side at rest, and
// only while the frame has time left for it), so a pan pays for one strip a frame at most. Strips out of that
// reach go after `stripIdleFrames`. A strip is rasterised from the picture's text with the shapes wholly
// outside it left out (svgPart), so that its cost follows its size, at the whole's scale and pixel grid, with
// a pixel of each neighbour at its sides: filtering across a boundary reads what the whole picture has there.
//
// A picture of one colour throughout (a dimmer, a flat panel) is kept as a few pixels and stretched. A
// texture of its own not drawn for `idleFrames` frames goes (an advert, a popup's backdrop). The cache
// holds at most `byteCap` bytes of pixels: the least recently drawn textures and pages go first, never one
// drawn this frame.
#include <algorithm>
#include <cmath>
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
  int atlasEntry = 256;     // pixels; pictures larger on either side get their own texture
  int idleFrames = 180;     // frames a texture of its own stays undrawn before it goes, and an atlas entry
                            // before a new one may take its room (0: until dropUnused)
  int stripAbove = 2048;    // pixels: pictures rasterised larger on either side are held in strips (0: never)
  int stripSide = 128;      // pixels across a strip: what one costs to rasterise in a frame of a pan
  int stripIdleFrames = 6;  // frames a strip stays out of reach before it goes
};

/// A part of a picture, in its 0..1 coordinates (y down): the whole by default.
struct PicturePart {
  Vec2 min{0, 0}, max{1, 1};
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
    /// The part of the picture the texture holds, in the picture's 0..1 coordinates (y down).
    Vec2 partMin{0, 0}, partMax{1, 1};
    /// The texture holds the picture's own pixels around that part, where it has room (a strip holds a
    /// pixel of its neighbours): sampling may reach past the part's edge.
    bool surrounded = false;

    /// A point of the texture's part (0..1) in the whole picture's coordinates.
    [[nodiscard]] Vec2 inPicture(Vec2 p) const {
      return {partMin.x + p.x * (partMax.x - partMin.x), partMin.y + p.y * (partMax.y - partMin.y)};
    }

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

  using Part = PicturePart;

  /// The texture of `file` for drawing at `drawnPixels`, holding at least the part `shown` of it;
  /// nullptr when the file cannot be drawn (one log line per file, then it is not tried again). Valid
  /// until the next frame begins.
  const Texture* get(const std::filesystem::path& file, Vec2 drawnPixels, Part shown = {});
  /// The same for a loaded sprite, found by its id: no path or name is built once it has been drawn.
  const Texture* get(const SpriteAsset& sprite, Vec2 drawnPixels, Part shown = {});

  /// Whether a picture drawn at `drawnPixels` may be held in strips: a cheap test before strips().
  [[nodiscard]] bool mayBeStrips(Vec2 drawnPixels) const {
    return def_.stripAbove > 0 &&
           std::max(std::abs(drawnPixels.x), std::abs(drawnPixels.y)) + static_cast<float>(kLargeStep) >
               static_cast<float>(def_.stripAbove);
  }
  /// For a picture held in strips at `drawnPixels`: the strips that cover the part `shown`, rasterised now
  /// where missing, in order along the picture; and one more strip ahead of it when none was rasterised
  /// this frame, within half of `screen` (the screen's size in the picture's 0..1 coordinates) in the way
  /// the part moves, or the next strip on either side at rest. nullptr when the picture is not held in
  /// strips at that size (get() it whole); an empty list when it cannot be drawn. Valid until the next
  /// call for the same picture.
  const std::vector<const Texture*>* strips(const std::filesystem::path& file, Vec2 drawnPixels, Part shown,
                                            Vec2 screen);
  const std::vector<const Texture*>* strips(const SpriteAsset& sprite, Vec2 drawnPixels, Part shown,
                                            Vec2 screen);
  /// Strips held, of every picture (tests and benchmarks watch it).
  [[nodiscard]] size_t stripCount() const;
  /// The strips held of `file`, by their index along the picture.
  [[nodiscard]] std::vector<int> stripsHeld(const std::filesystem::path& file) const;

  /// Called before an atlas page is replaced by a larger one (the textures handed out so far change):
  /// draw whatever was queued with the old one.
  void setBeforePageGrows(std::function<void()> callback) { beforePageGrows_ = std::move(callback); }

  /// Starts a frame: textures drawn from now on count as in use.
  void beginFrame() {
    if (++frame_ % kIdleCheckFrames == 0) dropIdle(false);
    if (!stripSets_.empty()) dropIdleStrips();
    if (scratchDue_ > 0 && --scratchDue_ == 0) drawScratch();
  }
  /// Drops every texture not drawn this frame (after a resize, or at a new scene's first frame: the old
  /// sizes and pictures are not coming back), and moves the atlas entries left onto one fresh page.
  void dropUnused();
  void clear();

  /// The rasterisation size for a drawn size: rounded up to the next bucket, at least 1.
  [[nodiscard]] static int bucket(float pixels);

  [[nodiscard]] size_t bytes() const { return bytes_; }
  /// Pictures held, in pages or on their own.
  [[nodiscard]] size_t count() const { return slots_.size(); }
  [[nodiscard]] size_t pages() const { return pages_.size(); }
  /// Pixels of the atlas pages, width × height added up.
  [[nodiscard]] size_t pagePixels() const;
  /// Rasterisations so far (tests and benchmarks watch it).
  [[nodiscard]] size_t rasterisations() const { return rasterisations_; }

 private:
  static constexpr int kGutter = 2;        // transparent pixels between atlas entries
  static constexpr int kLargeStep = 64;    // pixels: the size step of pictures too large for a page
  static constexpr int kStripOverlap = 1;  // pixels of its neighbours a strip holds on either side
  static constexpr unsigned kIdleCheckFrames = 30;
  /// A part is rounded out to steps of 1/kPartSteps of the picture, a side, and kept as one number.
  static constexpr int kPartSteps = 32;
  static constexpr int kWhole = kPartSteps << 12 | kPartSteps << 18;

  /// Where an entry sits on its page, gutter included.
  struct Cell {
    int x = 0, y = 0, w = 0, h = 0;
  };
  /// An atlas page filled shelf by shelf: each shelf a row of entries no taller than it. Entries freed
  /// leave holes in their shelf that later ones of the same height class fill.
  struct Page {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    struct Shelf {
      int y = 0, height = 0, used = 0;
      int entries = 0;
      std::vector<std::pair<int, int>> holes;  // x and width of free room left of `used`, in x order
    };
    std::vector<Shelf> shelves;
    int top = 0;  // pixels of the page's height taken by shelves
    int entries = 0;
    unsigned long long lastUsed = 0;
  };
  struct Slot {
    Texture tex;
    Page* page = nullptr;  // null: the slot owns tex.texture
    Cell cell;             // on the page
    size_t bytes = 0;      // for a slot of its own
    unsigned long long lastUsed = 0;
  };
  /// The file, the raster size of the whole picture, and the part held (kWhole, or see partCode).
  using Key = std::tuple<std::string, int, int, int>;
  /// A loaded sprite's id, raster size and part shown: finds a slot without building its name.
  struct FastKey {
    uint64_t id;
    int w, h, part;
    bool operator==(const FastKey&) const = default;
  };
  struct FastKeyHash {
    size_t operator()(const FastKey& k) const {
      return std::hash<uint64_t>()(k.id * 1000003u ^ static_cast<uint64_t>(k.w) << 20 ^
                                   static_cast<uint64_t>(k.h) ^ static_cast<uint64_t>(k.part) << 32);
    }
  };
  /// The part to hold for one shown at a raster size: rounded out to whole steps, or kWhole for a
  /// picture that shares a page or would gain little.
  [[nodiscard]] int partCode(bool svg, int w, int h, Part shown) const;
  /// The raster size of a picture drawn at `drawnPixels` (SVGs only; others keep their own size).
  void rasterSize(bool svg, Vec2 drawnPixels, int& w, int& h) const;
  Slot* slot(const std::filesystem::path& file, bool svg, int w, int h, int part);

  /// The picture at `w` × `h`, or the `part` of it at that scale (kWhole after, when it cannot be cut).
  SDL_Surface* rasterise(const std::filesystem::path& file, bool svg, int w, int h, int& part,
                         std::string& error);
  bool place(SDL_Surface* surface, Slot& slot, std::string& error);
  bool placeInAtlas(SDL_Surface* argb, Slot& slot);
  /// Room for a cell on a page's shelves: its top-left corner, or {-1, -1}.
  static std::pair<int, int> allot(Page& page, int cellW, int cellH);
  /// Gives a cell's room back to its shelf.
  static void freeCell(Page& page, const Cell& cell);
  /// The next size of a page that fills: the shorter side doubles. False when it is at its largest.
  bool nextSize(int& w, int& h) const;
  /// Moves every atlas entry onto one fresh page just large enough, when that takes fewer pixels (or, with
  /// `room`, as many pixels but room for a cell that did not fit on a page with holes).
  bool compact(int roomW = 0, int roomH = 0);

  Page* newPage(int w, int h);
  /// Destroys a page's texture, which may have been drawn into.
  void destroyPageTexture(SDL_Texture* t);
  /// Grows a page by one side: the one that makes room for a cell of `cellW` × `cellH` when only that
  /// one does.
  bool grow(Page& page, int cellW, int cellH);
  /// Frees a slot's texture or its room on its page; the caller erases it.
  void release(Slot& s);
  /// Drops what was not drawn for `idleFrames`: the atlas entries (`entries`) or the textures of their
  /// own; whether any went.
  bool dropIdle(bool entries);
  const std::string* svgText(const std::filesystem::path& file, std::string& error);
  void evict();
  using SlotIt = std::map<Key, Slot>::iterator;
  /// Releases a slot not drawn this frame; the next slot.
  SlotIt dropIfUnused(SlotIt it);
  /// Releases the sizes of `name` that were not drawn this frame.
  void dropOtherSizes(const std::string& name);
  void dropPage(Page* page);

  /// A picture held in strips at one raster size: strip i covers pixels i × stripSide onwards along it.
  struct StripSet {
    // The picture's own size, the scale it is rasterised at (the one the whole would have: the smaller
    // of the two a side asks for, set by the height when `byHeight`), and the size that gives in pixels.
    float pictureW = 0, pictureH = 0, scale = 1;
    bool byHeight = false;
    int w = 0, h = 0;              // the raster size asked for
    int rasterW = 0, rasterH = 0;  // the whole's pixels at the scale
    bool across = true;            // strips side by side (a wide picture); false: one above another
    int count = 0;                 // 0: it cannot be cut, and is held whole
    struct Strip {
      Texture tex;
      size_t bytes = 0;
      unsigned long long lastWanted = 0;
    };
    std::map<int, Strip> held;
    float lastStart = -1;  // where the part shown began along the picture, last frame it was drawn
    int heading = 0;       // the way the part moves: -1, 0 (at rest) or 1
    int still = 0;         // frames drawn since it last moved
    unsigned long long rasterisedFrame = 0;  // the last frame one of its strips was rasterised
    unsigned long long lastUsed = 0;
    std::vector<const Texture*> out;
  };
  using StripKey = std::tuple<std::string, int, int>;
  const std::vector<const Texture*>* strips(const std::filesystem::path& file, bool svg, Vec2 drawnPixels,
                                            Part shown, Vec2 screen);
  /// Rasterises strip `i` of a set into it; false (logged) when it cannot.
  bool rasteriseStrip(const std::string& name, StripSet& set, int i);
  void releaseStrip(StripSet::Strip& strip);
  using StripSetIt = std::map<StripKey, StripSet>::iterator;
  /// Releases a set's strips and the set; an empty list of strips.
  const std::vector<const Texture*>* dropStrips(StripSetIt it);
  static inline const std::vector<const Texture*> kNoStrips;
  /// Releases the strips out of reach for stripIdleFrames, and the sets not drawn for as long.
  void dropIdleStrips();
  /// Releases the strip sets not drawn this frame (all of them: `all`).
  void dropStripSets(bool all);

  SDL_Renderer* renderer_;
  TextureCacheDef def_;
  std::map<StripKey, StripSet> stripSets_;
  // Strips rasterised ahead of need share a frame's time: each picture one a frame, all of them together
  // while the frame has spent less than kStripMillisAhead on strips.
  static constexpr double kStripMillisAhead = 3;
  unsigned long long stripTimeFrame_ = 0;  // the frame stripMillis_ adds up
  double stripMillis_ = 0;
  using DetachFn = void (*)(unsigned target, unsigned attachment, unsigned textarget, unsigned texture,
                            int level);
  DetachFn detachTarget_ = nullptr;  // glFramebufferTexture2D, under SDL's GL renderers
  SDL_Texture* scratch_ = nullptr;   // drawn into after a page goes (see destroyPageTexture)
  int scratchDue_ = 0;               // frames until it is
  void drawScratch();
  std::map<Key, Slot> slots_;
  std::unordered_map<FastKey, Slot*, FastKeyHash> fast_;  // emptied whenever a slot goes
  struct SpriteInfo {
    bool svg = false;
    bool failed = false;  // logged once; not tried again
  };
  std::unordered_map<uint64_t, SpriteInfo> spriteInfo_;
  std::vector<std::unique_ptr<Page>> pages_;
  std::map<std::string, std::string> svgText_;  // file contents, kept while the picture is held
  std::set<std::string> failed_;
  std::function<void()> beforePageGrows_;
  size_t bytes_ = 0, rasterisations_ = 0;
  unsigned long long frame_ = 1;
};

}  // namespace engine::sdl
