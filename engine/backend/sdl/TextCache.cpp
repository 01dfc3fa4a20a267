/*
 * Renders text labels into SDL textures and keeps them for reuse. get() looks a label up by text,
 * size, wrap width and alignment; on a miss it takes a font from font(), renders and uploads the
 * text, stores the slot and lets evict() trim the map. Hits and inserts stamp the slot with
 * frame_, which beginFrame() advances, and both evict() and dropUnused() spare slots with the
 * current stamp. A pointer from get() lasts until its slot is erased.
 */
#include "engine/backend/sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/Log.h"

namespace engine::sdl {
namespace {
constexpr int kMinSize = 4, kMaxSize = 512;  // pixels; beyond these a label is a content mistake
// Andika first: drawn for beginning readers (a single-storey "a", letters that do not mirror one another),
// which is who reads the game's few words. DejaVu only where Andika is not installed.
constexpr const char* kSystemFonts[] = {
    "/usr/share/fonts/truetype/andika/Andika-Bold.ttf",
    "/usr/share/fonts/truetype/andika/Andika-Regular.ttf",
    "/usr/share/fonts/TTF/Andika-Bold.ttf",
    "/usr/local/share/fonts/Andika-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/local/share/fonts/DejaVuSans-Bold.ttf",
};
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::filesystem::path fontFile, size_t maxEntries)
    : renderer_(renderer), fontFile_(std::move(fontFile)), maxEntries_(std::max<size_t>(maxEntries, 1)) {}

// Has to run while the renderer and SDL_ttf are still up, as it frees textures and closes fonts.
TextCache::~TextCache() {
  clear();
  for (auto& [size, f] : fonts_)
    if (f) TTF_CloseFont(f);
}

std::filesystem::path TextCache::findFont(const std::filesystem::path& contentDir) {
  std::error_code ec;
  if (!contentDir.empty()) {
    std::filesystem::path dir = contentDir / "fonts";
    std::vector<std::filesystem::path> found;
    // A missing folder sets ec instead of throwing, so the loop is skipped and the system fonts
    // are tried. The extension match is case-sensitive.
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
      if (it->path().extension() == ".ttf") found.push_back(it->path());
    std::sort(found.begin(), found.end());  // the same font on every run
    if (!found.empty()) return found.front();
  }
  for (const char* f : kSystemFonts)
    if (std::filesystem::is_regular_file(f, ec)) return f;
  return {};
}

void TextCache::clear() {
  for (auto& [key, slot] : slots_) SDL_DestroyTexture(slot.tex.texture);
  slots_.clear();
}

// Call after the frame's labels are fetched and before the next beginFrame(); just after
// beginFrame() no slot has the new stamp and all would go.
void TextCache::dropUnused() {
  std::set<int> sizes;
  for (auto it = slots_.begin(); it != slots_.end();)
    if (it->second.lastUsed != frame_) {
      SDL_DestroyTexture(it->second.tex.texture);
      it = slots_.erase(it);
    } else {
      sizes.insert(std::get<1>(it->first));
      ++it;
    }
  // A font at each size holds the whole font file and its glyphs.
  for (auto it = fonts_.begin(); it != fonts_.end();)
    if (it->second && !sizes.count(it->first)) {
      // Null entries stay: they record a failed open, so font() does not retry that size.
      TTF_CloseFont(it->second);
      it = fonts_.erase(it);
    } else {
      ++it;
    }
}

TTF_Font* TextCache::font(int size) {
  if (auto it = fonts_.find(size); it != fonts_.end()) return it->second;
  TTF_Font* f = fontFile_.empty() ? nullptr : TTF_OpenFont(fontFile_.string().c_str(), size);
  if (!f && !warned_) {
    warned_ = true;
    log(fontFile_.empty() ? std::string("no font found: text labels are not drawn")
                          : "cannot open font " + fontFile_.string() + ": " + TTF_GetError());
  }
  // Stored even when null, so each size is tried once.
  fonts_[size] = f;
  return f;
}

void TextCache::evict() {
  while (slots_.size() > maxEntries_) {
    auto oldest = slots_.end();
    for (auto it = slots_.begin(); it != slots_.end(); ++it)
      if (it->second.lastUsed != frame_ &&
          (oldest == slots_.end() || it->second.lastUsed < oldest->second.lastUsed))
        oldest = it;
    // All remaining slots were drawn this frame, so the cache may exceed its cap: 300 labels in
    // one frame stay 300 under a cap of 256.
    if (oldest == slots_.end()) return;
    SDL_DestroyTexture(oldest->second.tex.texture);
    slots_.erase(oldest);
  }
}

const TextCache::Texture* TextCache::get(const std::string& text, int size, int wrapWidth,
                                         DrawText::Align align) {
  if (text.empty()) return nullptr;
  // Clamped before the key is built, so sizes 2 and 4 share one slot and one font.
  size = std::clamp(size, kMinSize, kMaxSize);
  // A negative width would turn into a huge one in the Uint32 cast below.
  wrapWidth = std::max(wrapWidth, 0);
  Key key{text, size, wrapWidth, static_cast<int>(align)};
  if (auto it = slots_.find(key); it != slots_.end()) {
    it->second.lastUsed = frame_;
    return &it->second.tex;
  }
  TTF_Font* f = font(size);
  if (!f) return nullptr;
  // Alignment is state of the font, which labels of this size share, so it is set before every
  // render.
  TTF_SetFontWrappedAlign(f, align == DrawText::Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                             : align == DrawText::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_CENTER);
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(wrapWidth));
  if (!surface) return nullptr;  // e.g. only line breaks: nothing to show
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
  Texture t{tex, surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (!tex) return nullptr;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  auto it = slots_.emplace(key, Slot{t, frame_}).first;
  // The new slot has the current stamp, so eviction skips it and the iterator stays valid.
  evict();
  return &it->second.tex;
}

}  // namespace engine::sdl
