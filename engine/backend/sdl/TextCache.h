#pragma once
// Textures of text labels, rendered with SDL_ttf in white and tinted when drawn, so one texture serves
// every colour and alpha fade of the same label. Least recently drawn labels go when the cache is full, and
// those a new scene does not draw go at its first frame.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

class TextCache {
 public:
  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // pixels
  };

  /// `fontFile` empty: no text is drawn (one log line on the first label).
  TextCache(SDL_Renderer* renderer, std::filesystem::path fontFile, size_t maxEntries = 256);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// The label rendered at `sizePixels`, wrapped at `wrapWidth` pixels (0: only at line breaks) and
  /// aligned within its lines. nullptr for an empty text or without a font.
  const Texture* get(const std::string& text, int sizePixels, int wrapWidth, DrawText::Align align);

  void beginFrame() { ++frame_; }
  /// Drops the labels not drawn this frame, and the fonts at sizes no label left is drawn at (a new
  /// scene's first frame: the old scene's words are not coming back).
  void dropUnused();
  void clear();
  [[nodiscard]] size_t count() const { return slots_.size(); }

  /// The bundled font in `contentDir`/fonts (any .ttf), else Andika Bold (Debian's fonts-sil-andika), else
  /// DejaVu Sans Bold, from the usual system places; empty when none exists.
  [[nodiscard]] static std::filesystem::path findFont(const std::filesystem::path& contentDir);

 private:
  struct Slot {
    Texture tex;
    unsigned long long lastUsed = 0;
  };
  using Key = std::tuple<std::string, int, int, int>;
  TTF_Font* font(int sizePixels);
  void evict();

  SDL_Renderer* renderer_;
  std::filesystem::path fontFile_;
  size_t maxEntries_;
  std::map<int, TTF_Font*> fonts_;
  std::map<Key, Slot> slots_;
  bool warned_ = false;
  unsigned long long frame_ = 1;
};

}  // namespace engine::sdl
