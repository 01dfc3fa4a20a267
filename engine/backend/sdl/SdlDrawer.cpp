#include "engine/backend/sdl/SdlDrawer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine::sdl {
namespace {
constexpr int kMaxFontPixels = 2048;         // a text size beyond any screen
constexpr float kSpritePixelsPerUnit = 100;  // the art's own scale

Uint8 channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
SDL_Color sdlColor(Color c) {
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

void tint(SDL_Texture* tex, Color c) {
  SDL_SetTextureColorMod(tex, channel(c.r), channel(c.g), channel(c.b));
  SDL_SetTextureAlphaMod(tex, channel(c.a));
}

/// Opaque pictures drawn at full alpha need no blending (see TextureCache::Texture::opaque).
SDL_BlendMode blendFor(const TextureCache::Texture& t, float alpha) {
  return t.opaque && alpha >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

bool offScreen(float x, float y, float radius, float w, float h) {
  return x + radius < 0 || y + radius < 0 || x - radius > w || y - radius > h;
}

/// The part of the unit square (y up) that a radial fill from the bottom shows: the centre, then points on
/// the border at the start angle, every corner swept over, and the end angle.
std::vector<Vec2> radialPolygon(float amount, bool clockwise) {
  const float start = -90, sweep = 360 * amount * (clockwise ? -1 : 1);
  auto border = [](float degrees) {
    float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
    float t = std::min(std::abs(c) > 1e-6f ? 0.5f / std::abs(c) : 1e9f,
                       std::abs(s) > 1e-6f ? 0.5f / std::abs(s) : 1e9f);
    return Vec2{0.5f + c * t, 0.5f + s * t};
  };
  std::vector<Vec2> out{{0.5f, 0.5f}, border(start)};
  // Corners of the unit square seen from its centre lie at 45 + 90k degrees; k runs in the sweep's sense.
  for (int k = 0; k < 4; ++k) {
    float along = 45.0f + 90.0f * k;  // degrees from the start (bottom) to the k-th corner
    if (along < std::abs(sweep)) out.push_back(border(start + (clockwise ? -along : along)));
  }
  out.push_back(border(start + sweep));
  return out;
}
}  // namespace

SdlDrawer::SdlDrawer(SDL_Renderer* renderer, const SdlDrawerDef& def)
    : renderer_(renderer),
      textures_(renderer, def.textures),
      texts_(renderer, def.fontFile, def.textCacheEntries) {
  SDL_RendererInfo info{};
  bool accelerated = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED);
  meshes_ = def.meshes.value_or(accelerated);
  // The software renderer's triangles read one pixel past a texture sampled right up to its edge.
  softwareUv_ = !accelerated;
  // The queued sprites refer to the page as it was: they go out before it is replaced.
  textures_.setBeforePageGrows([this] { flushMeshes(); });
}

void SdlDrawer::draw(const DrawList& list) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  bool resized = (w != lastWidth_ || h != lastHeight_) && lastWidth_ != 0;
  lastWidth_ = w;
  lastHeight_ = h;
  textures_.beginFrame();
  texts_.beginFrame();
  culled_ = 0;

  View v;
  v.width = static_cast<float>(w);
  v.height = static_cast<float>(h);
  v.pixelsPerUnit = v.height / (2 * (list.cameraHalfHeight > 0 ? list.cameraHalfHeight : 5.4f));
  v.camera = list.cameraPosition;
  v.cameraPans = list.cameraPans;

  SDL_Color clear = sdlColor(list.clearColor);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  for (const DrawItem& item : list.order) {
    if (item.kind != DrawItem::Kind::Sprite) flushMeshes();
    switch (item.kind) {
      case DrawItem::Kind::Sprite:
        if (item.index < list.sprites.size()) drawSprite(list.sprites[item.index], v);
        break;
      case DrawItem::Kind::Line:
        if (item.index < list.lines.size()) drawLine(list.lines[item.index], v);
        break;
      case DrawItem::Kind::UiImage:
        if (item.index < list.images.size()) drawImage(list.images[item.index], v);
        break;
      case DrawItem::Kind::Text:
        if (item.index < list.texts.size()) drawText(list.texts[item.index], v);
        break;
    }
  }
  flushMeshes();
  // After a resize the old sizes are not coming back: free them now rather than when the cache fills.
  if (resized) textures_.dropUnused();
}

void SdlDrawer::drawSprite(const DrawSprite& s, const View& v) {
  if (s.color.a <= 0) return;
  float scale = v.pixelsPerUnit / kSpritePixelsPerUnit;
  float w = s.pixelSize.x * std::abs(s.scale.x) * scale, h = s.pixelSize.y * std::abs(s.scale.y) * scale;
  if (!(w > 0 && h > 0)) return;
  Vec2 at = v.toScreen(s.position);
  // The pivot may be anywhere in the quad, so the quad's diagonal bounds it whatever the rotation.
  if (offScreen(at.x, at.y, std::hypot(w, h), v.width, v.height)) {
    ++culled_;
    return;
  }
  // A negative scale mirrors about the pivot just as the flip flags do; two mirrors cancel.
  bool flipX = (s.scale.x < 0) != s.flipX, flipY = (s.scale.y < 0) != s.flipY;
  SDL_FPoint pivot{(flipX ? 1 - s.pivot.x : s.pivot.x) * w, (flipY ? s.pivot.y : 1 - s.pivot.y) * h};
  // What of an unturned picture is on screen, in the picture's own coordinates: a background larger than
  // the screen need not be rasterised whole, unless the camera pans over it.
  TextureCache::Part shown, onScreen;
  if (s.rotation == 0) {
    float x0 = std::clamp((pivot.x - at.x) / w, 0.0f, 1.0f),
          x1 = std::clamp((v.width - at.x + pivot.x) / w, 0.0f, 1.0f);
    float y0 = std::clamp((pivot.y - at.y) / h, 0.0f, 1.0f),
          y1 = std::clamp((v.height - at.y + pivot.y) / h, 0.0f, 1.0f);
    onScreen.min = {flipX ? 1 - x1 : x0, flipY ? 1 - y1 : y0};
    onScreen.max = {flipX ? 1 - x0 : x1, flipY ? 1 - y0 : y1};
    // Under a camera that pans, a picture too large to hold whole is held in strips instead; one that
    // stays still keeps its part, rasterised once. Not for rectangles copied: a scaled copy samples each
    // strip on a grid of its own, which a pixel diff shows at their boundaries.
    if (!v.cameraPans) {
      shown = onScreen;
    } else if (meshes_ && textures_.mayBeStrips({w, h})) {
      const Vec2 screen{v.width / w, v.height / h};
      const auto* strips = s.sprite ? textures_.strips(*s.sprite, {w, h}, onScreen, screen)
                                    : textures_.strips(s.file, {w, h}, onScreen, screen);
      if (strips) {
        for (const TextureCache::Texture* strip : *strips)
          if (!strip->outline.empty()) drawPiece(s, *strip, at, pivot, {w, h}, flipX, flipY);
        return;
      }
    }
  }
  const TextureCache::Texture* tex =
      s.sprite ? textures_.get(*s.sprite, {w, h}, shown) : textures_.get(s.file, {w, h}, shown);
  if (!tex || tex->outline.empty()) return;
  drawPiece(s, *tex, at, pivot, {w, h}, flipX, flipY);
}

void SdlDrawer::drawPiece(const DrawSprite& s, const TextureCache::Texture& texture, Vec2 at,
                          SDL_FPoint pivot, Vec2 size, bool flipX, bool flipY) {
  const TextureCache::Texture* tex = &texture;
  const float w = size.x, h = size.y;
  if (meshes_) {
    queueMesh(s, *tex, at, pivot, {w, h}, flipX, flipY);
    return;
  }
  flushMeshes();
  // The quad of the part the texture holds, mirrored as the picture is.
  float qx0 = flipX ? 1 - tex->partMax.x : tex->partMin.x, qx1 = flipX ? 1 - tex->partMin.x : tex->partMax.x;
  float qy0 = flipY ? 1 - tex->partMax.y : tex->partMin.y, qy1 = flipY ? 1 - tex->partMin.y : tex->partMax.y;
  SDL_FRect dst{at.x - pivot.x + qx0 * w, at.y - pivot.y + qy0 * h, (qx1 - qx0) * w, (qy1 - qy0) * h};
  pivot.x -= qx0 * w;
  pivot.y -= qy0 * h;
  if (s.rotation == 0) {
    // The software renderer cuts a rectangle's size down to whole pixels: a picture exactly as wide as the
    // screen came out a pixel short, a seam of the clear colour at the right and bottom. Its edges go to
    // the nearest pixel instead, so pictures that meet, meet.
    float x0 = std::round(dst.x), y0 = std::round(dst.y);
    float x1 = std::round(dst.x + dst.w), y1 = std::round(dst.y + dst.h);
    pivot.x += dst.x - x0;
    pivot.y += dst.y - y0;
    dst = {x0, y0, x1 - x0, y1 - y0};
    if (!(dst.w > 0 && dst.h > 0)) return;
  }
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_Rect src{tex->x, tex->y, tex->width, tex->height};
  tint(tex->texture, s.color);
  SDL_SetTextureBlendMode(tex->texture, blendFor(*tex, s.color.a));
  // SDL turns clockwise on a y-down screen, the world counter-clockwise with y up: the same sense.
  SDL_RenderCopyExF(renderer_, tex->texture, &src, &dst, -s.rotation, &pivot,
                    static_cast<SDL_RendererFlip>(flip));
}

void SdlDrawer::queueMesh(const DrawSprite& s, const TextureCache::Texture& tex, Vec2 at, SDL_FPoint pivot,
                          Vec2 size, bool flipX, bool flipY) {
  SDL_BlendMode blend = blendFor(tex, s.color.a);
  if (tex.texture != batchTexture_ || blend != batchBlend_) flushMeshes();
  batchTexture_ = tex.texture;
  batchBlend_ = blend;
  // The same placement as RenderCopyEx: mirrored inside the quad, then turned about the pivot (SDL turns
  // clockwise on its y-down screen, the world counter-clockwise with y up: the same sense).
  float radians = -s.rotation * kDegToRad, c = std::cos(radians), sn = std::sin(radians);
  SDL_Color colour = sdlColor(s.color);
  // Half a pixel in from the edge keeps the software renderer's sampling inside the picture (a strip
  // reads its neighbour's pixel there, as the whole picture does).
  const bool roomRight = tex.surrounded && tex.x + tex.width < tex.textureWidth;
  const bool roomBelow = tex.surrounded && tex.y + tex.height < tex.textureHeight;
  float uMax = softwareUv_ && !roomRight ? 1 - 0.5f / static_cast<float>(tex.width) : 1;
  float vMax = softwareUv_ && !roomBelow ? 1 - 0.5f / static_cast<float>(tex.height) : 1;
  int first = static_cast<int>(batchVertices_.size());
  for (Vec2 uv : tex.outline) {
    Vec2 p = tex.inPicture(uv);
    float x = (flipX ? 1 - p.x : p.x) * size.x - pivot.x, y = (flipY ? 1 - p.y : p.y) * size.y - pivot.y;
    SDL_Vertex vertex;
    vertex.position = {at.x + x * c - y * sn, at.y + x * sn + y * c};
    vertex.color = colour;
    Vec2 t = tex.uv({std::min(uv.x, uMax), std::min(uv.y, vMax)});
    vertex.tex_coord = {t.x, t.y};
    batchVertices_.push_back(vertex);
  }
  for (int k = 1; k + 1 < static_cast<int>(tex.outline.size()); ++k)
    batchIndices_.insert(batchIndices_.end(), {first, first + k, first + k + 1});
}

void SdlDrawer::flushMeshes() {
  if (!batchIndices_.empty()) {
    // Vertex colours tint the geometry; the texture's own modulation stays neutral.
    tint(batchTexture_, Color::white());
    SDL_SetTextureBlendMode(batchTexture_, batchBlend_);
    SDL_RenderGeometry(renderer_, batchTexture_, batchVertices_.data(),
                       static_cast<int>(batchVertices_.size()), batchIndices_.data(),
                       static_cast<int>(batchIndices_.size()));
  }
  batchTexture_ = nullptr;
  batchVertices_.clear();
  batchIndices_.clear();
}

void SdlDrawer::drawLine(const DrawLine& l, const View& v) {
  if (l.points.size() < 2 || l.color.a <= 0 || !(l.width > 0)) return;
  float half = l.width * v.pixelsPerUnit * 0.5f;
  std::vector<Vec2> pts;
  pts.reserve(l.points.size());
  for (Vec2 p : l.points) {
    Vec2 s = v.toScreen(p);
    if (pts.empty() || distance(pts.back(), s) > 1e-3f) pts.push_back(s);
  }
  if (pts.size() < 2) return;
  auto normal = [](Vec2 a, Vec2 b) {
    Vec2 d = b - a;
    float len = d.length();
    return len > 0 ? Vec2{-d.y / len, d.x / len} : Vec2{0, 1};
  };
  // Mitred joints so a bent line has no gaps or overlaps; very sharp bends are capped at twice the width.
  SDL_Color c = sdlColor(l.color);
  std::vector<SDL_Vertex> verts;
  verts.reserve(pts.size() * 2);
  for (size_t i = 0; i < pts.size(); ++i) {
    Vec2 n;
    float len = half;
    if (i == 0) {
      n = normal(pts[0], pts[1]);
    } else if (i + 1 == pts.size()) {
      n = normal(pts[i - 1], pts[i]);
    } else {
      Vec2 a = normal(pts[i - 1], pts[i]), b = normal(pts[i], pts[i + 1]);
      Vec2 m = a + b;
      float ml = m.length();
      n = ml > 1e-4f ? m / ml : a;
      float cosHalf = n.x * a.x + n.y * a.y;
      len = half / std::max(cosHalf, 0.5f);
    }
    Vec2 left = pts[i] + n * len, right = pts[i] - n * len;
    verts.push_back({{left.x, left.y}, c, {0, 0}});
    verts.push_back({{right.x, right.y}, c, {0, 0}});
  }
  std::vector<int> idx;
  idx.reserve((pts.size() - 1) * 6);
  for (int i = 0; i + 1 < static_cast<int>(pts.size()); ++i) {
    int a = 2 * i;
    idx.insert(idx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
  SDL_RenderGeometry(renderer_, nullptr, verts.data(), static_cast<int>(verts.size()), idx.data(),
                     static_cast<int>(idx.size()));
}

void SdlDrawer::drawRectPolygon(const DrawUiImage& i, const View& v, const TextureCache::Texture* tex,
                                const std::vector<Vec2>& uv) {
  if (uv.size() < 3) return;
  Vec2 size = i.rect.size(), centre = i.rect.center();
  SDL_Color c = sdlColor(i.color);
  std::vector<SDL_Vertex> verts;
  verts.reserve(uv.size());
  for (Vec2 p : uv) {
    Vec2 local = rotate({(p.x - 0.5f) * size.x, (p.y - 0.5f) * size.y}, i.rotation);
    Vec2 t = tex ? tex->uv({p.x, 1 - p.y}) : Vec2{p.x, 1 - p.y};
    verts.push_back({{centre.x + local.x, v.height - (centre.y + local.y)}, c, {t.x, t.y}});
  }
  std::vector<int> idx;
  idx.reserve((uv.size() - 2) * 3);
  for (int k = 1; k + 1 < static_cast<int>(uv.size()); ++k) idx.insert(idx.end(), {0, k, k + 1});
  if (tex) SDL_SetTextureBlendMode(tex->texture, SDL_BLENDMODE_BLEND);  // a fill's edge is cut mid-pixel
  SDL_RenderGeometry(renderer_, tex ? tex->texture : nullptr, verts.data(), static_cast<int>(verts.size()),
                     idx.data(), static_cast<int>(idx.size()));
}

void SdlDrawer::drawImage(const DrawUiImage& i, const View& v) {
  Vec2 size = i.rect.size();
  if (i.color.a <= 0 || !(size.x > 0 && size.y > 0)) return;
  float amount = i.fill == FillMethod::None ? 1 : std::clamp(i.fillAmount, 0.0f, 1.0f);
  if (!(amount > 0)) return;
  // Turned about its centre, it stays within half its diagonal of it: a curtain drawn open beside the
  // screen was rasterised (megabytes) with a whole diagonal's reach.
  if (offScreen(i.rect.center().x, v.height - i.rect.center().y, size.length() * 0.5f, v.width, v.height)) {
    ++culled_;
    return;
  }
  const TextureCache::Texture* tex = nullptr;
  if (i.sprite || !i.file.empty()) {
    tex = i.sprite ? textures_.get(*i.sprite, size) : textures_.get(i.file, size);
    if (!tex) return;
    // Vertex colours tint geometry; the texture's own modulation must stay neutral.
    tint(tex->texture, Color::white());
  }
  std::vector<Vec2> uv;
  switch (i.fill) {
    case FillMethod::Horizontal: {
      float a = i.fillFromEnd ? 1 - amount : 0, b = i.fillFromEnd ? 1 : amount;
      uv = {{a, 0}, {b, 0}, {b, 1}, {a, 1}};
      break;
    }
    case FillMethod::Vertical: {
      float a = i.fillFromEnd ? 1 - amount : 0, b = i.fillFromEnd ? 1 : amount;
      uv = {{0, a}, {1, a}, {1, b}, {0, b}};
      break;
    }
    case FillMethod::Radial360:
      uv = radialPolygon(amount, i.fillFromEnd);
      break;
    case FillMethod::None:
      uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      break;
  }
  if (i.fill != FillMethod::Radial360) {
    // Rectangles go through RenderCopyEx: the software renderer's textured-triangle path reads past
    // the texture at the edges and crashes, and a copy is cheaper anyway.
    drawRect(i, v, tex, uv[0], uv[2]);
    return;
  }
  // The software renderer's triangles read past a picture sampled right up to its edge.
  if (tex) {
    float du = 0.5f / static_cast<float>(tex->width), dv = 0.5f / static_cast<float>(tex->height);
    for (Vec2& p : uv) p = {std::clamp(p.x, du, 1 - du), std::clamp(p.y, dv, 1 - dv)};
  }
  drawRectPolygon(i, v, tex, uv);
}

void SdlDrawer::drawRect(const DrawUiImage& i, const View& v, const TextureCache::Texture* tex, Vec2 uvMin,
                         Vec2 uvMax) {
  Vec2 size = i.rect.size();
  // The part of the rectangle that is shown, in screen pixels (y up), before rotation.
  Vec2 lo{i.rect.min.x + uvMin.x * size.x, i.rect.min.y + uvMin.y * size.y};
  Vec2 hi{i.rect.min.x + uvMax.x * size.x, i.rect.min.y + uvMax.y * size.y};
  SDL_FRect dst{lo.x, v.height - hi.y, hi.x - lo.x, hi.y - lo.y};
  if (!(dst.w > 0 && dst.h > 0)) return;
  // Rotate about the whole rectangle's centre, as the polygon path does.
  Vec2 centre = i.rect.center();
  SDL_FPoint pivot{centre.x - dst.x, (v.height - centre.y) - dst.y};
  if (!tex) {
    SDL_Color c = sdlColor(i.color);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &dst);
    return;
  }
  int tw = tex->width, th = tex->height;
  SDL_Rect src{static_cast<int>(std::floor(uvMin.x * tw)), static_cast<int>(std::floor((1 - uvMax.y) * th)),
               0, 0};
  src.w = std::max(1, static_cast<int>(std::ceil(uvMax.x * tw)) - src.x);
  src.h = std::max(1, static_cast<int>(std::ceil((1 - uvMin.y) * th)) - src.y);
  src.x += tex->x;
  src.y += tex->y;
  tint(tex->texture, i.color);
  SDL_SetTextureBlendMode(tex->texture, blendFor(*tex, i.color.a));
  // Screen rotation is clockwise in SDL; the engine's angles are counter-clockwise.
  SDL_RenderCopyExF(renderer_, tex->texture, &src, &dst, -i.rotation, &pivot, SDL_FLIP_NONE);
  tint(tex->texture, Color::white());
}

void SdlDrawer::drawText(const DrawText& t, const View& v) {
  if (t.text.empty() || t.color.a <= 0) return;
  int wrap = toIntClamped(std::floor(t.rect.size().x), 0, 1 << 20);
  const TextCache::Texture* tex =
      texts_.get(t.text, toIntClamped(std::round(t.fontSize), 1, kMaxFontPixels), wrap, t.align);
  if (!tex) return;
  float w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
  float x = t.align == DrawText::Align::Left    ? t.rect.min.x
            : t.align == DrawText::Align::Right ? t.rect.max.x - w
                                                : t.rect.center().x - w * 0.5f;
  SDL_FRect dst{x, v.height - t.rect.center().y - h * 0.5f, w, h};
  tint(tex->texture, t.color);
  SDL_RenderCopyF(renderer_, tex->texture, nullptr, &dst);
}

}  // namespace engine::sdl
