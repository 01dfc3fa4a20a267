#pragma once
// What one frame shows, in drawing order: the contract between the render module (which fills it from
// the scene) and a drawing backend (SDL, or none when headless). World items first, sorted by sorting
// layer, then sorting order, then creation; the user-interface canvas on top, in hierarchy order.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct SpriteAsset;

/// A sprite (or a particle) in the world. The quad is the sprite's pixel rectangle around its pivot,
/// at 100 pixels per world unit, scaled by `scale`, turned by `rotation` degrees about `position`.
struct DrawSprite {
  // The picture: `sprite` (valid for the frame; the scene's renderers hold it), else `file` (lists made
  // by hand). The render module fills only `sprite`, so building a frame copies no paths.
  const SpriteAsset* sprite = nullptr;
  std::filesystem::path file;  // the SVG (or PNG) asset
  Vec2 pixelSize;              // the sprite's own size in pixels
  Vec2 pivot{0.5f, 0.5f};      // 0..1 from the bottom-left corner of the sprite
  Vec2 position;               // world units
  float rotation = 0;          // degrees, counter-clockwise
  Vec2 scale{1, 1};            // world scale (negative flips)
  Color color;
  bool flipX = false, flipY = false;
};

struct DrawLine {
  std::vector<Vec2> points;  // world units
  float width = 0.1f;        // world units
  Color color;
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

/// A user-interface item in screen pixels (origin bottom-left, y up).
struct DrawUiImage {
  const SpriteAsset* sprite = nullptr;  // as for DrawSprite
  std::filesystem::path file;           // neither this nor `sprite`: a plain rectangle of `color`
  Rect rect;                            // pixels
  Color color;
  FillMethod fill = FillMethod::None;
  float fillAmount = 1;      // 0..1
  bool fillFromEnd = false;  // horizontal: from the right; radial: clockwise
  float rotation = 0;        // degrees about the rect's centre
};

struct DrawText {
  std::string text;
  Rect rect;            // pixels
  float fontSize = 48;  // pixels
  Color color;
  enum class Align { Left, Center, Right } align = Align::Center;
};

struct DrawItem {
  enum class Kind : uint8_t { Sprite, Line, UiImage, Text } kind = Kind::Sprite;
  size_t index = 0;  // into the vector of that kind
};

struct DrawList {
  Color clearColor{0.55f, 0.82f, 0.95f, 1};
  Vec2 cameraPosition;
  float cameraHalfHeight = 5.4f;
  bool cameraPans = false;  // see Camera::pans
  std::vector<DrawSprite> sprites;
  std::vector<DrawLine> lines;
  std::vector<DrawUiImage> images;
  std::vector<DrawText> texts;
  std::vector<DrawItem> order;

  void clear() {
    sprites.clear();
    lines.clear();
    images.clear();
    texts.clear();
    order.clear();
  }
  void add(DrawSprite s) {
    order.push_back({DrawItem::Kind::Sprite, sprites.size()});
    sprites.push_back(std::move(s));
  }
  void add(DrawLine l) {
    order.push_back({DrawItem::Kind::Line, lines.size()});
    lines.push_back(std::move(l));
  }
  void add(DrawUiImage i) {
    order.push_back({DrawItem::Kind::UiImage, images.size()});
    images.push_back(std::move(i));
  }
  void add(DrawText t) {
    order.push_back({DrawItem::Kind::Text, texts.size()});
    texts.push_back(std::move(t));
  }
};

}  // namespace engine
