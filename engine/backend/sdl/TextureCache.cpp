#include "engine/backend/sdl/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine::sdl {
namespace {
constexpr size_t kMaxSvgBytes = size_t{16} << 20;  // larger files are not art; refuse before parsing

bool isSvg(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".svg";
}
}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, const TextureCacheDef& def)
    : renderer_(renderer), def_(def) {}

TextureCache::~TextureCache() {
  clear();
}

int TextureCache::bucket(float pixels) {
  if (!(pixels > 1)) return 1;  // also catches NaN
  double step = std::ceil(4.0 * std::log2(static_cast<double>(pixels)) - 1e-9);
  return static_cast<int>(std::ceil(std::exp2(step / 4.0) - 1e-6));
}

void TextureCache::release(Slot& s) {
  if (s.tex.texture) SDL_DestroyTexture(s.tex.texture);
  bytes_ -= s.bytes;
  s.tex.texture = nullptr;
}

void TextureCache::clear() {
  for (auto& [key, slot] : slots_) release(slot);
  slots_.clear();
}

void TextureCache::dropUnused() {
  for (auto it = slots_.begin(); it != slots_.end();) {
    if (it->second.lastUsed != frame_) {
      release(it->second);
      it = slots_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::evict() {
  while (bytes_ > def_.byteCap) {
    auto oldest = slots_.end();
    for (auto it = slots_.begin(); it != slots_.end(); ++it)
      if (it->second.lastUsed != frame_ &&
          (oldest == slots_.end() || it->second.lastUsed < oldest->second.lastUsed))
        oldest = it;
    if (oldest == slots_.end()) return;  // everything left is on screen now
    release(oldest->second);
    slots_.erase(oldest);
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

SDL_Texture* TextureCache::load(const std::filesystem::path& file, bool svg, int w, int h, int& outW,
                                int& outH, std::string& error) {
  SDL_Surface* surface = nullptr;
  if (svg) {
    const std::string* text = svgText(file, error);
    if (!text) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()));
    surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
  } else {
    surface = IMG_Load(file.string().c_str());
  }
  if (!surface) {
    if (error.empty()) error = IMG_GetError();
    return nullptr;
  }
  ++rasterisations_;
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
  outW = surface->w;
  outH = surface->h;
  SDL_FreeSurface(surface);
  if (!tex) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return tex;
}

const TextureCache::Texture* TextureCache::get(const std::filesystem::path& file, Vec2 drawnPixels) {
  std::string name = file.string();
  if (name.empty() || failed_.count(name)) return nullptr;
  bool svg = isSvg(file);
  int w = 0, h = 0;
  if (svg) {
    w = bucket(std::abs(drawnPixels.x));
    h = bucket(std::abs(drawnPixels.y));
    int side = std::max(w, h);
    if (side > def_.maxSide) {
      double shrink = static_cast<double>(def_.maxSide) / side;
      w = std::max(1, static_cast<int>(w * shrink));
      h = std::max(1, static_cast<int>(h * shrink));
    }
  }
  Key key{name, w, h};
  if (auto it = slots_.find(key); it != slots_.end()) {
    it->second.lastUsed = frame_;
    return &it->second.tex;
  }
  std::string error;
  int tw = 0, th = 0;
  SDL_Texture* tex = load(file, svg, w, h, tw, th, error);
  if (!tex) {
    failed_.insert(name);
    log("cannot draw picture " + name + ": " + error);
    return nullptr;
  }
  Slot slot;
  slot.tex = {tex, tw, th};
  slot.bytes = static_cast<size_t>(tw) * static_cast<size_t>(th) * 4;
  slot.lastUsed = frame_;
  bytes_ += slot.bytes;
  auto it = slots_.emplace(key, slot).first;
  evict();
  return &it->second.tex;
}

}  // namespace engine::sdl
