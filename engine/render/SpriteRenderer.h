#pragma once
// Draws one sprite at its object's world transform, tinted by `color`.
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAsset.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  SpriteRef sprite;    // none: draws nothing
  Color color;         // tint and opacity, 0..1 per channel
  bool flipX = false;  // mirrors the picture about its pivot, left to right
  bool flipY = false;  // mirrors the picture about its pivot, top to bottom

  static void describe(TypeBuilder<SpriteRenderer>& t);
  using Component::describe;

  /// The world-space axis-aligned box around the drawn picture (pivot, rotation, scale and flips
  /// included). Without a sprite: an empty box at the object's position.
  [[nodiscard]] Rect bounds() const;

  void emit(DrawList& out) override;
};

}  // namespace engine
