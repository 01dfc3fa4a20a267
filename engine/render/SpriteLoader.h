#pragma once
// Reads sprite assets from content/sprites/NAME.svg. Only the root <svg> element is read (its size and
// pivot); drawing the picture is the drawing backend's job.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/SpriteAsset.h"

namespace engine {

class AssetCatalogue;

struct SvgHeader {
  Vec2 pixelSize;          // width/height attributes, else the viewBox size
  Vec2 pivot{0.5f, 0.5f};  // data-pivot="x y", 0..1 from the bottom-left corner
};

/// Parses the root element of an SVG document; throws std::runtime_error saying what is wrong.
SvgHeader parseSvgHeader(std::string_view text);

/// The same document drawing only the part of the picture from `min` to `max` (0..1 of its size, y down),
/// as a picture of that part's size: the root's width, height and viewBox say so. nullopt when the root
/// cannot be read or its viewBox is of another shape than the picture. With `dropOutside`, the shapes
/// that lie wholly outside the part (with their strokes) are left out too: the rasteriser walks every
/// shape's edges on every row, wherever they lie, so a narrow strip of a wide picture cost a third of the
/// whole. Only plain shapes at the top level are judged (rect, circle, ellipse, line, polygon, polyline,
/// and paths of absolute straight and curved segments, none moved by a transform, styled or named);
/// everything else stays.
std::optional<std::string> svgPart(std::string_view text, Vec2 min, Vec2 max, bool dropOutside = false);

/// The catalogue's sprite loader: nullptr when the file does not exist, std::runtime_error (naming the
/// file) when it exists but cannot be used.
SpriteRef loadSprite(const std::string& name, AssetCatalogue& assets);
/// A larger picture file is refused with a message.
inline constexpr std::uintmax_t kMaxSpriteFileBytes = 2 * 1024 * 1024;
/// The largest size a sprite may declare, in pixels: a side, and width times height (the widest wall of
/// the rooms is 6400x1080).
inline constexpr float kMaxSpriteSide = 8192;
inline constexpr float kMaxSpritePixels = 4096.0f * 4096.0f;

}  // namespace engine
