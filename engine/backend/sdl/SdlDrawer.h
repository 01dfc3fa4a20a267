#pragma once
// Draws a frame's DrawList with an SDL renderer (accelerated in the window, software for screenshots).
//
// World to screen: pixels per world unit = output height / (2 × camera half-height); the world's y goes
// up, SDL's goes down. User-interface items are already in pixels with the origin at the bottom-left.
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/backend/sdl/TextCache.h"
#include "engine/backend/sdl/TextureCache.h"
#include "engine/render/DrawList.h"

#include <SDL_render.h>

namespace engine::sdl {

struct SdlDrawerDef {
  std::filesystem::path fontFile;  // empty: text labels are not drawn
  TextureCacheDef textures;
  size_t textCacheEntries = 256;
  /// Sprites as their opaque outlines (Outline.h), sprites after one another with the same texture in one
  /// call. Unset: on accelerated renderers, where the pixels a quad covers are what a frame costs; the
  /// software renderer (screenshots) copies rectangles, which it does faster and with smoother edges.
  std::optional<bool> meshes;
};

class SdlDrawer {
 public:
  SdlDrawer(SDL_Renderer* renderer, const SdlDrawerDef& def);

  /// Clears to the list's colour and draws every item in the list's order; does not present.
  void draw(const DrawList& list);

  TextureCache& textures() { return textures_; }
  TextCache& texts() { return texts_; }
  /// Items skipped this frame because they were entirely off screen.
  [[nodiscard]] int culled() const { return culled_; }

 private:
  struct View {
    float width = 0, height = 0, pixelsPerUnit = 1;
    Vec2 camera;
    bool cameraPans = false;
    [[nodiscard]] Vec2 toScreen(Vec2 world) const {
      return {(world.x - camera.x) * pixelsPerUnit + width * 0.5f,
              height * 0.5f - (world.y - camera.y) * pixelsPerUnit};
    }
  };
  void drawSprite(const DrawSprite& s, const View& v);
  /// Draws a texture of the sprite, the whole picture or a part of it (a strip); `pivot` and `size` in
  /// screen pixels as RenderCopyEx takes them, for the whole picture.
  void drawPiece(const DrawSprite& s, const TextureCache::Texture& tex, Vec2 at, SDL_FPoint pivot, Vec2 size,
                 bool flipX, bool flipY);
  /// Adds a sprite's outline to the batch; `pivot` and `size` in screen pixels as RenderCopyEx takes them.
  void queueMesh(const DrawSprite& s, const TextureCache::Texture& tex, Vec2 at, SDL_FPoint pivot, Vec2 size,
                 bool flipX, bool flipY);
  void flushMeshes();
  void drawLine(const DrawLine& l, const View& v);
  void drawImage(const DrawUiImage& i, const View& v);
  void drawText(const DrawText& t, const View& v);
  /// A convex polygon given in the rect's own 0..1 coordinates (y up), triangle-fanned from point 0.
  void drawRectPolygon(const DrawUiImage& i, const View& v, const TextureCache::Texture* tex,
                       const std::vector<Vec2>& uv);
  void drawRect(const DrawUiImage& i, const View& v, const TextureCache::Texture* tex, Vec2 uvMin,
                Vec2 uvMax);

  SDL_Renderer* renderer_;
  TextureCache textures_;
  TextCache texts_;
  int lastWidth_ = 0, lastHeight_ = 0;
  int culled_ = 0;
  bool meshes_ = false, softwareUv_ = false;
  SDL_Texture* batchTexture_ = nullptr;
  SDL_BlendMode batchBlend_ = SDL_BLENDMODE_BLEND;
  std::vector<SDL_Vertex> batchVertices_;
  std::vector<int> batchIndices_;
};

}  // namespace engine::sdl
