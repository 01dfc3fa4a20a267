#include "engine/backend/sdl/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/backend/sdl/Outline.h"
#include "engine/core/Log.h"
#include "engine/render/DownloadedPicture.h"
#include "engine/render/SpriteLoader.h"

namespace engine::sdl {
namespace {
constexpr size_t kMaxSvgBytes = size_t{16} << 20;  // larger files are not art; refuse before parsing
constexpr double kReuseLarger = 1.4143;  // two size buckets (2^(2/4)): drawn scaled down, still sharp
constexpr int kUniformSide = 4;          // pixels a side kept of a picture of one colour

/// Every texture the cache makes blends and filters the same way until a draw says otherwise.
void prepare(SDL_Texture* t) {
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
}

size_t pixelBytes(int w, int h) {
  return static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
}

/// Where a picture shows and whether it has no transparent pixel. Pictures without an alpha channel are
/// opaque and show their whole rectangle; those in a format not worth scanning show it and blend.
void scan(SDL_Surface* s, TextureCache::Texture& tex) {
  tex.outline = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  tex.opaque = s->format->Amask == 0 && s->format->palette == nullptr && !SDL_HasColorKey(s);
  if (s->format->BytesPerPixel != 4 || s->format->Amask == 0) return;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
  const auto* pixels = static_cast<const std::uint32_t*>(s->pixels);
  tex.outline = opaqueOutline(pixels, s->pitch / 4, s->w, s->h, s->format->Amask);
  tex.opaque = everyPixelOpaque(pixels, s->pitch / 4, s->w, s->h, s->format->Amask);
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

/// The colour of a picture that has one colour throughout, premultiplied or not; false when it has more.
/// Its outermost rows and columns may show that colour fainter (at a lower alpha, not premultiplied): a
/// rectangle is seldom a whole number of pixels at the size it is rasterised (a full-screen dimmer drawn on a
/// screen of another shape), so its last column is covered only in part. Stretched from a few pixels, that
/// column shows at full strength, a fraction of a pixel at the screen's edge.
bool uniformColour(SDL_Surface* s, Uint32& pixel) {
  if (s->format->BytesPerPixel != 4 || s->w <= 0 || s->h <= 0) return false;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  const auto* first = static_cast<const Uint8*>(s->pixels);
  const bool inner = s->w > 2 && s->h > 2;  // the colour is read inside the edges that may be fainter
  pixel = reinterpret_cast<const Uint32*>(first + (inner ? s->pitch : 0))[inner ? 1 : 0];
  Uint8 r, g, b, a;
  SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
  auto fainter = [&](Uint32 p) {
    Uint8 pr, pg, pb, pa;
    SDL_GetRGBA(p, s->format, &pr, &pg, &pb, &pa);
    // Un-premultiplied from a few levels of alpha, the colour of a faint pixel is off by up to 255/alpha.
    auto close = [pa](Uint8 c, Uint8 want) { return std::abs(c - want) * pa <= 3 * 255; };
    return pa <= a && close(pr, r) && close(pg, g) && close(pb, b);
  };
  bool same = true;
  for (int y = 0; y < s->h && same; ++y) {
    const bool edgeRow = y == 0 || y == s->h - 1;
    const auto* row = reinterpret_cast<const Uint32*>(first + static_cast<ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      if (row[x] == pixel) continue;
      if ((edgeRow || x == 0 || x == s->w - 1) && fainter(row[x])) continue;
      same = false;
      break;
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return same;
}

/// A part code's steps: left, top, right, bottom.
struct PartSteps {
  int x0, y0, x1, y1;
};
PartSteps steps(int code) {
  return {code & 63, code >> 6 & 63, code >> 12 & 63, code >> 18 & 63};
}
bool holds(int outer, int inner) {
  PartSteps o = steps(outer), i = steps(inner);
  return o.x0 <= i.x0 && o.y0 <= i.y0 && o.x1 >= i.x1 && o.y1 >= i.y1;
}
/// The part a code stands for, in the picture's 0..1 coordinates (whole steps are exact in a float).
PicturePart partOf(int code, int stepsPerSide) {
  PartSteps p = steps(code);
  const float step = 1.0f / static_cast<float>(stepsPerSide);
  return {{p.x0 * step, p.y0 * step}, {p.x1 * step, p.y1 * step}};
}

bool isSvg(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".svg";
}
}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, const TextureCacheDef& def)
    : renderer_(renderer), def_(def) {
  SDL_RendererInfo info{};
  std::string name = SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "";
  if (name == "opengl" || name == "opengles2") {
    void* f = SDL_GL_GetProcAddress("glFramebufferTexture2D");
    if (!f) f = SDL_GL_GetProcAddress("glFramebufferTexture2DEXT");
    detachTarget_ = reinterpret_cast<DetachFn>(f);
  }
}

void TextureCache::destroyPageTexture(SDL_Texture* t) {
  // SDL's GL renderers draw into a texture through a framebuffer kept for each texture size, which is
  // left holding the last texture drawn into. GL frees a deleted texture's pixels only once no
  // framebuffer holds it, so every page size ever grown through kept one dead page alive (21 MB after a
  // few scenes). Detached first, it goes when deleted; but the driver still holds the last texture drawn
  // into until another one is, so a pixel of a texture kept for that is cleared after.
  constexpr unsigned kFramebuffer = 0x8D40, kColourAttachment0 = 0x8CE0, kTexture2d = 0x0DE1;
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  if (!detachTarget_ || t == target) {
    SDL_DestroyTexture(t);
    return;
  }
  if (SDL_SetRenderTarget(renderer_, t) == 0)
    detachTarget_(kFramebuffer, kColourAttachment0, kTexture2d, 0, 0);
  SDL_SetRenderTarget(renderer_, target);
  SDL_DestroyTexture(t);
  scratchDue_ = 1;
}

void TextureCache::drawScratch() {
  if (!scratch_)
    scratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1, 1);
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  if (scratch_ && target != scratch_ && SDL_SetRenderTarget(renderer_, scratch_) == 0) {
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, target);
  }
}

TextureCache::~TextureCache() {
  clear();
  if (scratch_) SDL_DestroyTexture(scratch_);
}

int TextureCache::bucket(float pixels) {
  if (!(pixels > 1)) return 1;      // also catches NaN
  pixels = std::min(pixels, 1e6f);  // beyond any texture; keeps inf and 1e30 defined
  double step = std::ceil(4.0 * std::log2(static_cast<double>(pixels)) - 1e-9);
  return static_cast<int>(std::ceil(std::exp2(step / 4.0) - 1e-6));
}

void TextureCache::release(Slot& s) {
  if (!s.page && s.tex.texture) {
    SDL_DestroyTexture(s.tex.texture);
    bytes_ -= s.bytes;
    // Mesa's software driver frees a deleted texture's pixels only when it next draws into a target
    // (see destroyPageTexture): a scene's background stayed resident all through the next scene.
    scratchDue_ = 1;
  } else if (s.page) {
    freeCell(*s.page, s.cell);
  }
  s.tex.texture = nullptr;
}

size_t TextureCache::pagePixels() const {
  size_t pixels = 0;
  for (auto& p : pages_) pixels += static_cast<size_t>(p->width) * static_cast<size_t>(p->height);
  return pixels;
}

void TextureCache::dropPage(Page* page) {
  fast_.clear();
  for (auto it = slots_.begin(); it != slots_.end();)
    it = it->second.page == page ? slots_.erase(it) : std::next(it);
  if (page->texture) destroyPageTexture(page->texture);
  bytes_ -= pixelBytes(page->width, page->height);
  std::erase_if(pages_, [page](const std::unique_ptr<Page>& p) { return p.get() == page; });
}

void TextureCache::clear() {
  dropStripSets(true);
  for (auto& [key, slot] : slots_) release(slot);
  slots_.clear();
  fast_.clear();
  while (!pages_.empty()) dropPage(pages_.back().get());
}

TextureCache::SlotIt TextureCache::dropIfUnused(SlotIt it) {
  if (it->second.lastUsed == frame_) return std::next(it);
  release(it->second);
  fast_.clear();
  return slots_.erase(it);
}

void TextureCache::dropUnused() {
  dropStripSets(false);
  for (auto it = slots_.begin(); it != slots_.end();) it = dropIfUnused(it);
  std::vector<Page*> empty;
  for (auto& p : pages_)
    if (p->entries == 0) empty.push_back(p.get());
  for (Page* p : empty) dropPage(p);
  compact();
  // The text of a picture is read again if it is drawn again.
  std::erase_if(svgText_, [this](const auto& text) {
    auto it = slots_.lower_bound(Key{text.first, 0, 0, 0});
    auto set = stripSets_.lower_bound(StripKey{text.first, 0, 0});
    return (it == slots_.end() || std::get<0>(it->first) != text.first) &&
           (set == stripSets_.end() || std::get<0>(set->first) != text.first);
  });
  // Between frames (a new scene's first one is shown): the pages just let go of are freed now rather
  // than after the next frame, which held the old scene's pictures beside the new one's for a frame.
  if (scratchDue_ > 0) {
    scratchDue_ = 0;
    drawScratch();
  }
}

bool TextureCache::dropIdle(bool entries) {
  if (def_.idleFrames <= 0) return false;
  const auto idle = static_cast<unsigned long long>(def_.idleFrames);
  bool dropped = false;
  for (auto it = slots_.begin(); it != slots_.end();)
    if ((it->second.page != nullptr) == entries && it->second.lastUsed + idle < frame_) {
      release(it->second);
      fast_.clear();
      it = slots_.erase(it);
      dropped = true;
    } else {
      ++it;
    }
  return dropped;
}

void TextureCache::dropOtherSizes(const std::string& name) {
  // A picture is rasterised at a new size when it is drawn at a new size for good (a resize, a zoom, a
  // pop growing it): its other sizes are not coming back soon. A texture of its own is megabytes; an
  // entry's room on its page is taken by the next picture that fits.
  for (auto it = slots_.lower_bound(Key{name, 0, 0, 0});
       it != slots_.end() && std::get<0>(it->first) == name;)
    it = dropIfUnused(it);
}

void TextureCache::evict() {
  while (bytes_ > def_.byteCap) {
    // The least recently drawn picture of its own or page, whichever is older.
    auto oldest = slots_.end();
    for (auto it = slots_.begin(); it != slots_.end(); ++it)
      if (!it->second.page && it->second.lastUsed != frame_ &&
          (oldest == slots_.end() || it->second.lastUsed < oldest->second.lastUsed))
        oldest = it;
    Page* oldestPage = nullptr;
    for (auto& p : pages_)
      if (p->lastUsed != frame_ && (!oldestPage || p->lastUsed < oldestPage->lastUsed)) oldestPage = p.get();
    if (oldestPage && (oldest == slots_.end() || oldestPage->lastUsed < oldest->second.lastUsed)) {
      dropPage(oldestPage);
    } else if (oldest != slots_.end()) {
      release(oldest->second);
      slots_.erase(oldest);
      fast_.clear();
    } else {
      return;  // everything left is on screen now
    }
  }
}

const std::string* TextureCache::svgText(const std::filesystem::path& file, std::string& error) {
  auto key = file.string();
  if (auto it = svgText_.find(key); it != svgText_.end()) return &it->second;
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = "cannot read it (" + ec.message() + ")";
    return nullptr;
  }
  if (size > kMaxSvgBytes) {
    error = "it is too large (" + std::to_string(size) + " bytes)";
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) {
    error = "cannot read it";
    return nullptr;
  }
  return &svgText_.emplace(key, text.str()).first->second;
}

SDL_Surface* TextureCache::rasterise(const std::filesystem::path& file, bool svg, int w, int h, int& part,
                                     std::string& error) {
  SDL_Surface* surface = nullptr;
  if (svg) {
    const std::string* text = svgText(file, error);
    if (!text) return nullptr;
    std::optional<std::string> cropped;
    if (part != kWhole) {
      const PicturePart p = partOf(part, kPartSteps);
      cropped = svgPart(*text, p.min, p.max);
      if (cropped) {
        // The part at the scale the whole picture would have.
        text = &*cropped;
        w = static_cast<int>(std::ceil(static_cast<float>(w) * (p.max.x - p.min.x)));
        h = static_cast<int>(std::ceil(static_cast<float>(h) * (p.max.y - p.min.y)));
      } else {
        part = kWhole;
      }
    }
    SDL_RWops* rw = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()));
    surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
  } else if (PicturePixels pixels = decodedPicture(file)) {
    // Decoded off the frame loop when it arrived: only copied here.
    surface = SDL_CreateRGBSurfaceWithFormat(0, pixels->width, pixels->height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface) {
      const auto row = static_cast<std::size_t>(pixels->width) * 4;
      for (int y = 0; y < pixels->height; ++y)
        std::memcpy(
            static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch,
            pixels->rgba.data() + row * static_cast<std::size_t>(y), row);
    }
  } else if (downloadedPicture(file)) {
    // Never decoded on the frame loop: without a decoder a downloaded picture has no pixels to draw.
    error = "a downloaded picture that was not decoded";
    return nullptr;
  } else {
    surface = IMG_Load(file.string().c_str());
  }
  if (!surface) {
    if (error.empty()) error = IMG_GetError();
    return nullptr;
  }
  ++rasterisations_;
  return surface;
}

bool TextureCache::nextSize(int& w, int& h) const {
  int wider = std::min(w * 2, def_.atlasWidth), taller = std::min(h * 2, def_.atlasHeight);
  if (wider > w && (w <= h || taller <= h)) {
    w = wider;
  } else if (taller > h) {
    h = taller;
  } else {
    return false;
  }
  return true;
}

TextureCache::Page* TextureCache::newPage(int w, int h) {
  // Not cleared: every entry is written with its gutter and no sampling reaches beyond, so the rest of
  // the page is never read. A render target, so that it can be copied into a larger one.
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!t) return nullptr;
  prepare(t);
  auto page = std::make_unique<Page>();
  page->texture = t;
  page->width = w;
  page->height = h;
  page->lastUsed = frame_;
  bytes_ += pixelBytes(w, h);
  pages_.push_back(std::move(page));
  return pages_.back().get();
}

bool TextureCache::grow(Page& page, int cellW, int cellH) {
  // One side at a time: a page a little too small for a scene costs half as much more, not three times.
  int w = page.width, h = page.height;
  if (!nextSize(w, h)) return false;
  // A page whose shelves fill its height has no room for a taller picture however wide it grows: a
  // button pulsing into a larger size took the page through both steps, to four times its pixels.
  auto fits = [&](int tw, int th) {
    Page trial = page;
    trial.width = tw;
    trial.height = th;
    return allot(trial, cellW, cellH).first >= 0;
  };
  if (!fits(w, h)) {
    int otherW = page.width, otherH = page.height;
    if (w != page.width)
      otherH = std::min(page.height * 2, def_.atlasHeight);
    else
      otherW = std::min(page.width * 2, def_.atlasWidth);
    if ((otherW != page.width || otherH != page.height) && fits(otherW, otherH)) {
      w = otherW;
      h = otherH;
    }
  }
  SDL_Texture* larger =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!larger) return false;
  if (beforePageGrows_) beforePageGrows_();
  // Texel for texel, alpha and all: no blending, no filtering.
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  SDL_SetTextureBlendMode(page.texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(page.texture, SDL_ScaleModeNearest);
  SDL_SetTextureColorMod(page.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(page.texture, 255);
  SDL_Rect whole{0, 0, page.width, page.height};
  bool copied = SDL_SetRenderTarget(renderer_, larger) == 0 &&
                SDL_RenderCopy(renderer_, page.texture, &whole, &whole) == 0;
  SDL_SetRenderTarget(renderer_, target);
  prepare(page.texture);
  if (!copied) {
    destroyPageTexture(larger);
    return false;
  }
  prepare(larger);
  destroyPageTexture(page.texture);
  bytes_ += pixelBytes(w, h) - pixelBytes(page.width, page.height);
  page.texture = larger;
  page.width = w;
  page.height = h;
  for (auto& [key, slot] : slots_)
    if (slot.page == &page) {
      slot.tex.texture = larger;
      slot.tex.textureWidth = w;
      slot.tex.textureHeight = h;
    }
  return true;
}

std::pair<int, int> TextureCache::allot(Page& p, int cellW, int cellH) {
  auto take = [&p](Page::Shelf& shelf, int x) {
    ++shelf.entries;
    ++p.entries;
    return std::pair<int, int>{x, shelf.y};
  };
  // Where on the shelf a cell fits, reserved; -1 where it does not.
  auto fromHole = [cellW](Page::Shelf& shelf) {
    for (auto hole = shelf.holes.begin(); hole != shelf.holes.end(); ++hole)
      if (hole->second >= cellW) {
        int x = hole->first;
        hole->first += cellW;
        hole->second -= cellW;
        if (hole->second == 0) shelf.holes.erase(hole);
        return x;
      }
    return -1;
  };
  auto fromEnd = [&p, cellW](Page::Shelf& shelf) {
    if (p.width - shelf.used < cellW) return -1;
    int x = shelf.used;
    shelf.used += cellW;
    return x;
  };
  auto suits = [cellH](const Page::Shelf& shelf) {
    return shelf.height >= cellH && shelf.height <= cellH * 3 / 2 + 4;
  };
  // The lowest shelf tall enough and not much taller (a short picture would waste a tall shelf): a hole
  // left by a freed entry first, then the room at the shelf's end.
  for (auto& shelf : p.shelves)
    if (suits(shelf))
      if (int x = fromHole(shelf); x >= 0) return take(shelf, x);
  for (auto& shelf : p.shelves)
    if (suits(shelf))
      if (int x = fromEnd(shelf); x >= 0) return take(shelf, x);
  // Room emptied since takes any picture no taller than it; the rest of its height stays free.
  for (size_t i = 0; i < p.shelves.size(); ++i) {
    Page::Shelf& shelf = p.shelves[i];
    if (shelf.entries != 0 || shelf.height < cellH || p.width < cellW) continue;
    if (!suits(shelf)) {
      Page::Shelf rest{shelf.y + cellH, shelf.height - cellH, 0};
      shelf.height = cellH;
      p.shelves.insert(p.shelves.begin() + static_cast<ptrdiff_t>(i) + 1, rest);
    }
    Page::Shelf& taken = p.shelves[i];
    taken.holes.clear();
    taken.used = cellW;
    return take(taken, 0);
  }
  if (p.height - p.top >= cellH && p.width >= cellW) {
    p.shelves.push_back({p.top, cellH, cellW});
    p.top += cellH;
    return take(p.shelves.back(), 0);
  }
  // Rather than a larger page: any shelf tall enough, however much taller.
  for (auto& shelf : p.shelves) {
    if (shelf.height < cellH) continue;
    int x = fromHole(shelf);
    if (x < 0) x = fromEnd(shelf);
    if (x >= 0) return take(shelf, x);
  }
  return {-1, -1};
}

void TextureCache::freeCell(Page& p, const Cell& cell) {
  auto shelf = std::find_if(p.shelves.begin(), p.shelves.end(),
                            [&cell](const Page::Shelf& s) { return s.y == cell.y; });
  if (shelf == p.shelves.end() || shelf->entries == 0) return;
  --p.entries;
  if (--shelf->entries == 0) {
    shelf->used = 0;
    shelf->holes.clear();
    // Empty neighbours become one band, which a taller picture can take later.
    auto i = shelf - p.shelves.begin();
    if (i + 1 < static_cast<ptrdiff_t>(p.shelves.size()) && p.shelves[i + 1].entries == 0) {
      p.shelves[i].height += p.shelves[i + 1].height;
      p.shelves.erase(p.shelves.begin() + i + 1);
    }
    if (i > 0 && p.shelves[i - 1].entries == 0) {
      p.shelves[i - 1].height += p.shelves[i].height;
      p.shelves.erase(p.shelves.begin() + i);
    }
  } else {
    auto& holes = shelf->holes;
    auto at = std::lower_bound(holes.begin(), holes.end(), std::pair<int, int>{cell.x, 0});
    at = holes.insert(at, {cell.x, cell.w});
    // Merge with the neighbours it touches, and give the shelf's end back when it reaches it.
    if (auto next = std::next(at); next != holes.end() && at->first + at->second == next->first) {
      at->second += next->second;
      holes.erase(next);
    }
    if (at != holes.begin()) {
      auto prev = std::prev(at);
      if (prev->first + prev->second == at->first) {
        prev->second += at->second;
        at = holes.erase(at);
        at = std::prev(at);
      }
    }
    if (!holes.empty() && holes.back().first + holes.back().second == shelf->used) {
      shelf->used = holes.back().first;
      holes.pop_back();
    }
  }
  while (!p.shelves.empty() && p.shelves.back().entries == 0) {
    p.top = p.shelves.back().y;
    p.shelves.pop_back();
  }
}

bool TextureCache::compact(int roomW, int roomH) {
  std::vector<Slot*> entries;
  for (auto& [key, slot] : slots_)
    if (slot.page) entries.push_back(&slot);
  if (entries.empty()) return false;
  Slot room;  // stands for the cell to make room for
  room.cell = {0, 0, roomW, roomH};
  if (roomW > 0) entries.push_back(&room);
  // Tallest first, so that shelves fill evenly.
  std::sort(entries.begin(), entries.end(), [](const Slot* a, const Slot* b) {
    return std::tie(a->cell.h, a->cell.w) > std::tie(b->cell.h, b->cell.w);
  });
  int w = std::min(def_.atlasStart, def_.atlasWidth), h = std::min(def_.atlasStart, def_.atlasHeight);
  Page fresh;
  std::vector<std::pair<int, int>> at(entries.size());
  for (;;) {
    fresh = Page{};
    fresh.width = w;
    fresh.height = h;
    bool fits = true;
    for (size_t i = 0; i < entries.size() && fits; ++i)
      fits = (at[i] = allot(fresh, entries[i]->cell.w, entries[i]->cell.h)).first >= 0;
    if (fits) break;
    if (!nextSize(w, h)) return false;  // more than one page holds: they stay as they are
  }
  const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (roomW > 0 ? pixels > pagePixels() : pixels >= pagePixels()) return false;  // nothing to gain
  if (roomW > 0) {
    // The room is kept free: the caller places the cell there.
    auto at_room = std::find(entries.begin(), entries.end(), &room) - entries.begin();
    freeCell(fresh, {at[at_room].first, at[at_room].second, roomW, roomH});
    entries.erase(entries.begin() + at_room);
    at.erase(at.begin() + at_room);
  }
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!t) return false;
  if (beforePageGrows_) beforePageGrows_();
  // Texel for texel, alpha and all, as a page grows.
  for (auto& p : pages_) {
    SDL_SetTextureBlendMode(p->texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(p->texture, SDL_ScaleModeNearest);
    SDL_SetTextureColorMod(p->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(p->texture, 255);
  }
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  bool copied = SDL_SetRenderTarget(renderer_, t) == 0;
  for (size_t i = 0; i < entries.size() && copied; ++i) {
    const Cell& c = entries[i]->cell;
    SDL_Rect from{c.x, c.y, c.w, c.h}, to{at[i].first, at[i].second, c.w, c.h};
    copied = SDL_RenderCopy(renderer_, entries[i]->page->texture, &from, &to) == 0;
  }
  SDL_SetRenderTarget(renderer_, target);
  if (!copied) {
    destroyPageTexture(t);
    for (auto& p : pages_) prepare(p->texture);
    return false;
  }
  prepare(t);
  auto page = std::make_unique<Page>(std::move(fresh));
  page->texture = t;
  page->lastUsed = frame_;
  for (size_t i = 0; i < entries.size(); ++i) {
    Slot& s = *entries[i];
    s.page = page.get();
    s.cell.x = at[i].first;
    s.cell.y = at[i].second;
    s.tex.texture = t;
    s.tex.x = s.cell.x + kGutter;
    s.tex.y = s.cell.y + kGutter;
    s.tex.textureWidth = w;
    s.tex.textureHeight = h;
  }
  for (auto& p : pages_) {
    destroyPageTexture(p->texture);
    bytes_ -= pixelBytes(p->width, p->height);
  }
  pages_.clear();
  bytes_ += pixelBytes(w, h);
  pages_.push_back(std::move(page));
  return true;
}

bool TextureCache::placeInAtlas(SDL_Surface* argb, Slot& slot) {
  const int cellW = argb->w + 2 * kGutter, cellH = argb->h + 2 * kGutter;
  if (cellW > def_.atlasWidth || cellH > def_.atlasHeight) return false;
  auto fits = [&](Page& p) { return allot(p, cellW, cellH); };
  Page* page = nullptr;
  std::pair<int, int> at{-1, -1};
  for (auto& p : pages_)
    if ((at = fits(*p)).first >= 0) {
      page = p.get();
      break;
    }
  // Pictures of this scene not drawn for a while (a step already done) give their room to the new one
  // before a page grows: a page only shrinks again at the next scene.
  if (!page && dropIdle(true))
    for (auto& p : pages_)
      if ((at = fits(*p)).first >= 0) {
        page = p.get();
        break;
      }
  // Pages left mostly holes by pictures that changed size are packed afresh before one grows.
  if (!page && !pages_.empty() && compact(cellW, cellH))
    if ((at = fits(*pages_.back())).first >= 0) page = pages_.back().get();
  // The newest page grows before another one starts.
  while (!page && !pages_.empty() && grow(*pages_.back(), cellW, cellH))
    if ((at = fits(*pages_.back())).first >= 0) page = pages_.back().get();
  if (!page) {
    page = newPage(std::min(def_.atlasStart, def_.atlasWidth), std::min(def_.atlasStart, def_.atlasHeight));
    while (page && (at = fits(*page)).first < 0)
      if (!grow(*page, cellW, cellH)) return false;
  }
  if (!page) return false;
  // The picture inside a transparent frame: filtering at its edge reads the frame, not a neighbour.
  std::vector<Uint32> cell(static_cast<size_t>(cellW) * static_cast<size_t>(cellH), 0);
  for (int row = 0; row < argb->h; ++row)
    std::memcpy(&cell[static_cast<size_t>(row + kGutter) * cellW + kGutter],
                static_cast<const Uint8*>(argb->pixels) + static_cast<ptrdiff_t>(row) * argb->pitch,
                static_cast<size_t>(argb->w) * 4);
  SDL_Rect cellRect{at.first, at.second, cellW, cellH};
  if (SDL_UpdateTexture(page->texture, &cellRect, cell.data(), cellW * 4) != 0) {
    freeCell(*page, {at.first, at.second, cellW, cellH});
    return false;
  }
  page->lastUsed = frame_;
  slot.page = page;
  slot.cell = {at.first, at.second, cellW, cellH};
  slot.tex.texture = page->texture;
  slot.tex.x = at.first + kGutter;
  slot.tex.y = at.second + kGutter;
  slot.tex.textureWidth = page->width;
  slot.tex.textureHeight = page->height;
  return true;
}

bool TextureCache::place(SDL_Surface* surface, Slot& slot, std::string& error) {
  slot.tex.width = surface->w;
  slot.tex.height = surface->h;
  scan(surface, slot.tex);
  bool atlas = def_.atlasStart > 0 && def_.atlasWidth > 0 && def_.atlasHeight > 0 &&
               surface->w <= def_.atlasEntry && surface->h <= def_.atlasEntry;
  if (atlas) {
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    bool placed = argb && placeInAtlas(argb, slot);
    if (argb && argb != surface) SDL_FreeSurface(argb);
    // Its page blends whatever it holds: drawn unblended, a picture's box would overwrite with its gutter.
    slot.tex.opaque = slot.tex.opaque && !placed;
    if (placed) return true;
    // A full or failing atlas still leaves the picture its own texture.
  }
  slot.page = nullptr;
  // One colour throughout: a few pixels stretched show the same, without megabytes of them.
  SDL_Surface* small = nullptr;
  if (Uint32 pixel = 0;
      surface->w * surface->h > kUniformSide * kUniformSide && uniformColour(surface, pixel)) {
    small = SDL_CreateRGBSurfaceWithFormat(0, kUniformSide, kUniformSide, 32, surface->format->format);
    if (small) {
      SDL_FillRect(small, nullptr, pixel);
      surface = small;
      slot.tex.width = slot.tex.height = kUniformSide;
    }
  }
  slot.tex.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  const int w = surface->w, h = surface->h;
  if (small) SDL_FreeSurface(small);
  if (!slot.tex.texture) {
    error = SDL_GetError();
    return false;
  }
  slot.tex.x = slot.tex.y = 0;
  slot.tex.textureWidth = w;
  slot.tex.textureHeight = h;
  slot.bytes = pixelBytes(w, h);
  bytes_ += slot.bytes;
  prepare(slot.tex.texture);
  return true;
}

void TextureCache::rasterSize(bool svg, Vec2 drawnPixels, int& w, int& h) const {
  w = h = 0;
  if (!svg) return;
  w = bucket(std::abs(drawnPixels.x));
  h = bucket(std::abs(drawnPixels.y));
  if (w > def_.atlasEntry || h > def_.atlasEntry) {
    // A picture of its own (a background, a panel) is megabytes: a whole bucket above its drawn size
    // was up to a fifth more of them. Rounded up to a finer step, a tweened one still costs only a few
    // rasterisations, and a larger drawing is still rasterised anew.
    auto step = [](float pixels, int bucketed) {
      double p = std::clamp(static_cast<double>(pixels), 1.0, 1e6);
      return std::min(bucketed, static_cast<int>(std::ceil(p / kLargeStep)) * kLargeStep);
    };
    w = step(std::abs(drawnPixels.x), w);
    h = step(std::abs(drawnPixels.y), h);
  }
  int side = std::max(w, h);
  if (side > def_.maxSide) {
    double shrink = static_cast<double>(def_.maxSide) / side;
    w = std::max(1, static_cast<int>(w * shrink));
    h = std::max(1, static_cast<int>(h * shrink));
  }
}

int TextureCache::partCode(bool svg, int w, int h, Part shown) const {
  if (!svg || (w <= def_.atlasEntry && h <= def_.atlasEntry)) return kWhole;
  auto lo = [](float v) {
    return std::isnan(v) ? 0 : static_cast<int>(std::floor(std::clamp(v, 0.0f, 1.0f) * kPartSteps));
  };
  auto hi = [](float v) {
    return std::isnan(v) ? kPartSteps : static_cast<int>(std::ceil(std::clamp(v, 0.0f, 1.0f) * kPartSteps));
  };
  int x0 = lo(shown.min.x), y0 = lo(shown.min.y), x1 = hi(shown.max.x), y1 = hi(shown.max.y);
  // Less than a sixth saved is not worth a rasterisation that a move of the picture may cost.
  if (x1 <= x0 || y1 <= y0 || (x1 - x0) * (y1 - y0) * 6 > kPartSteps * kPartSteps * 5) return kWhole;
  return x0 | y0 << 6 | x1 << 12 | y1 << 18;
}

TextureCache::Slot* TextureCache::slot(const std::filesystem::path& file, bool svg, int w, int h, int part) {
  std::string name = file.string();
  if (name.empty() || failed_.count(name)) return nullptr;
  Key key{name, w, h, part};
  auto use = [this](Slot& s) {
    s.lastUsed = frame_;
    if (s.page) s.page->lastUsed = frame_;
    return &s;
  };
  if (auto it = slots_.find(key); it != slots_.end()) return use(it->second);
  if (svg) {
    // A size already held up to two buckets larger is drawn scaled down instead: a picture whose scale
    // is tweened (particles growing or shrinking, a pop) would otherwise fill atlas pages with a copy at
    // every bucket it passes, and a page only goes as a whole.
    // A part held that covers the one shown will do as well.
    auto limit = [](int side) { return static_cast<int>(std::ceil(side * kReuseLarger)) + 1; };
    for (auto it = slots_.lower_bound(Key{name, w, h, 0});
         it != slots_.end() && std::get<0>(it->first) == name && std::get<1>(it->first) <= limit(w); ++it)
      if (int held = std::get<2>(it->first);
          held >= h && held <= limit(h) && holds(std::get<3>(it->first), part))
        return use(it->second);
    // Another part at this size that does not cover it: the picture moves on screen (a camera pan, a
    // slide), and would cost a rasterisation at every step.
    if (part != kWhole)
      if (auto it = slots_.lower_bound(Key{name, w, h, 0});
          it != slots_.end() && std::get<0>(it->first) == name && std::get<1>(it->first) == w &&
          std::get<2>(it->first) == h)
        part = kWhole;
  }
  std::string error;
  SDL_Surface* surface = rasterise(file, svg, w, h, part, error);
  // The other sizes go before the new one takes room: a button pulsing into the next size bucket grew a
  // full page to four times its pixels to hold both for a frame.
  if (surface) dropOtherSizes(name);
  Slot made;
  bool placed = surface && place(surface, made, error);
  if (surface) SDL_FreeSurface(surface);
  if (!placed) {
    failed_.insert(name);
    log("cannot draw picture " + name + ": " + error);
    return nullptr;
  }
  made.lastUsed = frame_;
  if (part != kWhole) {
    const PicturePart p = partOf(part, kPartSteps);
    made.tex.partMin = p.min;
    made.tex.partMax = p.max;
  }
  std::get<3>(key) = part;
  auto it = slots_.emplace(key, std::move(made)).first;
  evict();
  // Eviction never takes what was drawn this frame, so the new slot is still there.
  return &it->second;
}

void TextureCache::releaseStrip(StripSet::Strip& strip) {
  if (!strip.tex.texture) return;
  SDL_DestroyTexture(strip.tex.texture);
  strip.tex.texture = nullptr;
  bytes_ -= strip.bytes;
  scratchDue_ = 1;  // see release
}

void TextureCache::dropStripSets(bool all) {
  for (auto it = stripSets_.begin(); it != stripSets_.end();) {
    if (!all && it->second.lastUsed == frame_) {
      ++it;
      continue;
    }
    auto next = std::next(it);
    dropStrips(it);
    it = next;
  }
}

const std::vector<const TextureCache::Texture*>* TextureCache::dropStrips(StripSetIt it) {
  for (auto& [i, strip] : it->second.held) releaseStrip(strip);
  stripSets_.erase(it);
  return &kNoStrips;
}

void TextureCache::dropIdleStrips() {
  const auto idle = static_cast<unsigned long long>(std::max(def_.stripIdleFrames, 0));
  for (auto it = stripSets_.begin(); it != stripSets_.end();) {
    StripSet& set = it->second;
    for (auto strip = set.held.begin(); strip != set.held.end();)
      if (strip->second.lastWanted + idle < frame_) {
        releaseStrip(strip->second);
        strip = set.held.erase(strip);
      } else {
        ++strip;
      }
    it = set.held.empty() && set.lastUsed + idle < frame_ ? stripSets_.erase(it) : std::next(it);
  }
}

size_t TextureCache::stripCount() const {
  size_t n = 0;
  for (auto& [key, set] : stripSets_) n += set.held.size();
  return n;
}

std::vector<int> TextureCache::stripsHeld(const std::filesystem::path& file) const {
  std::vector<int> out;
  const std::string name = file.string();
  for (auto it = stripSets_.lower_bound(StripKey{name, 0, 0});
       it != stripSets_.end() && std::get<0>(it->first) == name; ++it)
    for (auto& [i, strip] : it->second.held) out.push_back(i);
  return out;
}

bool TextureCache::rasteriseStrip(const std::string& name, StripSet& set, int i) {
  const Uint64 started = SDL_GetPerformanceCounter();
  struct Spent {
    TextureCache& cache;
    Uint64 started;
    ~Spent() {
      if (cache.stripTimeFrame_ != cache.frame_) {
        cache.stripTimeFrame_ = cache.frame_;
        cache.stripMillis_ = 0;
      }
      cache.stripMillis_ += 1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - started) /
                            static_cast<double>(SDL_GetPerformanceFrequency());
    }
  } spent{*this, started};
  std::string error;
  const std::string* text = svgText(name, error);
  const int length = set.across ? set.rasterW : set.rasterH;
  // The strip with a pixel of each neighbour: what filtering at its edge reads in the whole picture.
  const int from = std::max(0, i * def_.stripSide - kStripOverlap);
  const int to = std::min(length, (i + 1) * def_.stripSide + kStripOverlap);
  const int inner0 = i * def_.stripSide, inner1 = std::min(length, (i + 1) * def_.stripSide);
  // Pixels of the whole as the drawing places them (stretched over the whole picture), and as the
  // rasteriser does (at the scale, where the last pixel may be cut short).
  const auto along = [length](int pixel) { return static_cast<float>(pixel) / static_cast<float>(length); };
  const double scaled = static_cast<double>(set.scale) * (set.across ? set.pictureW : set.pictureH);
  const auto cut = [scaled](int pixel) { return static_cast<float>(std::min(1.0, pixel / scaled)); };
  SDL_Surface* surface = nullptr;
  if (text) {
    const Vec2 min = set.across ? Vec2{cut(from), 0} : Vec2{0, cut(from)};
    const Vec2 max = set.across ? Vec2{cut(to), 1} : Vec2{1, cut(to)};
    if (std::optional<std::string> part = svgPart(*text, min, max, true)) {
      // The rasteriser takes the smaller of the scales the two sides ask for: the side that set the
      // whole's scale asks for it again (or for the strip's pixels at it), the other for more.
      const int span = to - from;
      int rw = 0, rh = 0;
      if (set.across)
        set.byHeight ? (rw = span + 2, rh = set.h) : (rw = span, rh = 2 * set.h + 2);
      else
        set.byHeight ? (rw = 2 * set.w + 2, rh = span) : (rw = set.w, rh = span + 2);
      SDL_RWops* rw_ops = SDL_RWFromConstMem(part->data(), static_cast<int>(part->size()));
      surface = rw_ops ? IMG_LoadSizedSVG_RW(rw_ops, rw, rh) : nullptr;
      if (rw_ops) SDL_RWclose(rw_ops);
      if (!surface) error = IMG_GetError();
    } else {
      error = "its root element cannot be cut into strips";
    }
  }
  StripSet::Strip strip;
  if (surface) {
    ++rasterisations_;
    // Where the strip itself lies in what was rasterised (the size comes out as the picture's shape
    // allows, a pixel off at most).
    const int lead = inner0 - from;
    const int side = set.across ? surface->w : surface->h;
    const int inner = std::clamp(inner1 - inner0, 1, std::max(1, side - lead));
    Texture& tex = strip.tex;
    tex.x = set.across ? std::min(lead, side - 1) : 0;
    tex.y = set.across ? 0 : std::min(lead, side - 1);
    // Across the strip, the whole's pixels: a scale a rounding above the whole's may add a faint row.
    tex.width = set.across ? inner : std::min(surface->w, set.rasterW);
    tex.height = set.across ? std::min(surface->h, set.rasterH) : inner;
    tex.textureWidth = surface->w;
    tex.textureHeight = surface->h;
    tex.partMin = set.across ? Vec2{along(inner0), 0} : Vec2{0, along(inner0)};
    tex.partMax = set.across ? Vec2{along(inner1), 1} : Vec2{1, along(inner1)};
    tex.surrounded = true;
    if (SDL_MUSTLOCK(surface) == 0 || SDL_LockSurface(surface) == 0) {
      const auto* pixels = static_cast<const std::uint32_t*>(surface->pixels) +
                           static_cast<ptrdiff_t>(tex.y) * (surface->pitch / 4) + tex.x;
      tex.outline = opaqueOutline(pixels, surface->pitch / 4, tex.width, tex.height, surface->format->Amask);
      tex.opaque =
          everyPixelOpaque(pixels, surface->pitch / 4, tex.width, tex.height, surface->format->Amask);
      if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    } else {
      tex.outline = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    }
    tex.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!tex.texture) error = SDL_GetError();
    SDL_FreeSurface(surface);
  }
  if (!strip.tex.texture) {
    failed_.insert(name);
    log("cannot draw picture " + name + ": " + error);
    return false;
  }
  prepare(strip.tex.texture);
  strip.bytes = pixelBytes(strip.tex.textureWidth, strip.tex.textureHeight);
  bytes_ += strip.bytes;
  strip.lastWanted = frame_;
  set.held[i] = std::move(strip);
  set.rasterisedFrame = frame_;
  return true;
}

const std::vector<const TextureCache::Texture*>* TextureCache::strips(const std::filesystem::path& file,
                                                                      bool svg, Vec2 drawnPixels, Part shown,
                                                                      Vec2 screen) {
  if (!svg || !mayBeStrips(drawnPixels) || def_.stripSide <= 0) return nullptr;
  int w = 0, h = 0;
  rasterSize(svg, drawnPixels, w, h);
  if (std::max(w, h) <= def_.stripAbove) return nullptr;
  std::string name = file.string();
  if (name.empty() || failed_.count(name)) return &kNoStrips;
  auto found = stripSets_.find(StripKey{name, w, h});
  if (found == stripSets_.end()) {
    // Drawn at a new size for good (a resize): the other sizes are not coming back.
    for (auto it = stripSets_.lower_bound(StripKey{name, 0, 0});
         it != stripSets_.end() && std::get<0>(it->first) == name;) {
      if (it->second.lastUsed == frame_) {
        ++it;
        continue;
      }
      auto next = std::next(it);
      dropStrips(it);
      it = next;
    }
    StripSet set;
    set.w = w;
    set.h = h;
    std::string error;
    const std::string* text = svgText(name, error);
    if (!text) {
      failed_.insert(name);
      log("cannot draw picture " + name + ": " + error);
      return &kNoStrips;
    }
    try {
      const Vec2 size = parseSvgHeader(*text).pixelSize;
      set.pictureW = size.x;
      set.pictureH = size.y;
      // As the rasteriser works it out for the whole picture.
      const float byWidth = static_cast<float>(w) / size.x, byHeight = static_cast<float>(h) / size.y;
      set.byHeight = byHeight < byWidth;
      set.scale = std::min(byWidth, byHeight);
      set.rasterW = static_cast<int>(std::ceil(size.x * set.scale));
      set.rasterH = static_cast<int>(std::ceil(size.y * set.scale));
      set.across = set.rasterW >= set.rasterH;
      if (svgPart(*text, {0, 0}, {0.5f, 0.5f}) && set.rasterW > 0 && set.rasterH > 0)
        set.count = ((set.across ? set.rasterW : set.rasterH) + def_.stripSide - 1) / def_.stripSide;
    } catch (const std::runtime_error&) {
      set.count = 0;  // drawn whole, which says what is wrong with it
    }
    found = stripSets_.emplace(StripKey{name, w, h}, std::move(set)).first;
  }
  StripSet& set = found->second;
  set.lastUsed = frame_;
  if (set.count == 0) return nullptr;
  // The part along the picture's long side, in strips; NaN or a part outside shows nothing.
  auto lo = [](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); };
  auto hi = [](float v) { return std::isnan(v) ? 1.0f : std::clamp(v, 0.0f, 1.0f); };
  const float start = lo(set.across ? shown.min.x : shown.min.y),
              end = hi(set.across ? shown.max.x : shown.max.y);
  const float span = std::isnan(set.across ? screen.x : screen.y)
                         ? 0.0f
                         : std::clamp(std::abs(set.across ? screen.x : screen.y), 0.0f, 1.0f);
  if (set.lastUsed + 1 == frame_ && set.lastStart >= 0 && start != set.lastStart) {
    set.heading = start > set.lastStart ? 1 : -1;
    set.still = 0;
  } else if (++set.still > std::max(def_.stripIdleFrames, 1)) {
    set.heading = 0;
  }
  set.lastStart = start;
  set.lastUsed = frame_;
  const float length = static_cast<float>(set.across ? set.rasterW : set.rasterH);
  auto first = [&](float at) {
    return std::clamp(static_cast<int>(std::floor(at * length / static_cast<float>(def_.stripSide))), 0,
                      set.count - 1);
  };
  auto last = [&](float at) {
    return std::clamp(static_cast<int>(std::ceil(at * length / static_cast<float>(def_.stripSide))) - 1, 0,
                      set.count - 1);
  };
  // Half a screen ahead in the way it moves, the next strip behind; the next strip either side at rest,
  // where a pan may start (a strip is more than a finger moves in a frame).
  const float strip = static_cast<float>(def_.stripSide) / length;
  const float before = set.heading < 0 ? std::max(span * 0.5f, strip) : strip;
  const float after = set.heading > 0 ? std::max(span * 0.5f, strip) : strip;
  const int reachFirst = first(start - before), reachLast = last(end + after);
  for (auto& [i, strip] : set.held)
    if (i >= reachFirst && i <= reachLast) strip.lastWanted = frame_;
  set.out.clear();
  if (end > start)
    for (int i = first(start); i <= last(end); ++i) {
      auto it = set.held.find(i);
      if (it == set.held.end()) {
        if (!rasteriseStrip(name, set, i)) return dropStrips(found);
        it = set.held.find(i);
      }
      it->second.lastWanted = frame_;
      set.out.push_back(&it->second.tex);
    }
  // One strip ahead a frame, the nearest the screen first, when none was rasterised this frame.
  if (stripTimeFrame_ != frame_) {
    stripTimeFrame_ = frame_;
    stripMillis_ = 0;
  }
  if (set.rasterisedFrame != frame_ && stripMillis_ < kStripMillisAhead && end > start) {
    const int shownFirst = first(start), shownLast = last(end);
    for (int d = 1; d <= std::max(shownFirst - reachFirst, reachLast - shownLast); ++d) {
      // The way it moves first.
      int ahead = set.heading < 0 ? shownFirst - d : shownLast + d;
      int behind = set.heading < 0 ? shownLast + d : shownFirst - d;
      bool done = false;
      for (int i : {ahead, behind})
        if (i >= reachFirst && i <= reachLast && !set.held.count(i)) {
          if (!rasteriseStrip(name, set, i)) return dropStrips(found);
          done = true;
          break;
        }
      if (done) break;
    }
  }
  return &set.out;
}

const std::vector<const TextureCache::Texture*>* TextureCache::strips(const std::filesystem::path& file,
                                                                      Vec2 drawnPixels, Part shown,
                                                                      Vec2 screen) {
  if (!mayBeStrips(drawnPixels)) return nullptr;
  return strips(file, isSvg(file), drawnPixels, shown, screen);
}

const std::vector<const TextureCache::Texture*>* TextureCache::strips(const SpriteAsset& sprite,
                                                                      Vec2 drawnPixels, Part shown,
                                                                      Vec2 screen) {
  if (!mayBeStrips(drawnPixels)) return nullptr;
  if (sprite.id == 0) return strips(sprite.file, drawnPixels, shown, screen);
  auto info = spriteInfo_.find(sprite.id);
  if (info == spriteInfo_.end()) info = spriteInfo_.emplace(sprite.id, SpriteInfo{isSvg(sprite.file)}).first;
  if (info->second.failed) return nullptr;
  return strips(sprite.file, info->second.svg, drawnPixels, shown, screen);
}

const TextureCache::Texture* TextureCache::get(const std::filesystem::path& file, Vec2 drawnPixels,
                                               Part shown) {
  bool svg = isSvg(file);
  int w = 0, h = 0;
  rasterSize(svg, drawnPixels, w, h);
  Slot* s = slot(file, svg, w, h, partCode(svg, w, h, shown));
  return s ? &s->tex : nullptr;
}

const TextureCache::Texture* TextureCache::get(const SpriteAsset& sprite, Vec2 drawnPixels, Part shown) {
  if (sprite.id == 0) return get(sprite.file, drawnPixels, shown);
  auto info = spriteInfo_.find(sprite.id);
  if (info == spriteInfo_.end()) info = spriteInfo_.emplace(sprite.id, SpriteInfo{isSvg(sprite.file)}).first;
  if (info->second.failed) return nullptr;
  int w = 0, h = 0;
  rasterSize(info->second.svg, drawnPixels, w, h);
  const int part = partCode(info->second.svg, w, h, shown);
  FastKey key{sprite.id, w, h, part};
  if (auto it = fast_.find(key); it != fast_.end()) {
    Slot* s = it->second;
    s->lastUsed = frame_;
    if (s->page) s->page->lastUsed = frame_;
    return &s->tex;
  }
  Slot* s = slot(sprite.file, info->second.svg, w, h, part);
  if (!s) {
    info->second.failed = true;
    return nullptr;
  }
  fast_.emplace(key, s);
  return &s->tex;
}

}  // namespace engine::sdl
