#pragma once
// An anchored rectangle of the user interface (reference pixels, y up).
//
// The anchors are fractions (0..1) of the parent's rectangle. With both anchors at one point the rect has
// a fixed `size` and sits with its pivot at `position` from that point; with the anchors apart it
// stretches with the parent and `size` is added to the span between them (negative shrinks it).
//
// `position` is the object's local position (x, y): moving or tweening a user-interface object's local
// position moves its rectangle, and the scene file's "position" key sets it. The local scale scales the
// rect (and its children) about the pivot; a zero scale hides it from taps.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class UiRect : public Component {
 public:
  static void describe(TypeBuilder<UiRect>& t);
  using Component::describe;

  Vec2 anchorMin{0.5f, 0.5f};  // 0..1 of the parent rect, bottom-left anchor
  Vec2 anchorMax{0.5f, 0.5f};  // 0..1 of the parent rect, top-right anchor
  Vec2 pivot{0.5f, 0.5f};      // 0..1 of this rect: the point `position` places and scaling keeps
  Vec2 size{100, 100};         // reference pixels, added to the span between the anchors

  /// Reference pixels from the anchors' reference point to the pivot (the local position).
  [[nodiscard]] Vec2 position() const;
  void setPosition(Vec2 p);
  /// The corners relative to the anchors, in reference pixels; setting one keeps the other in place.
  [[nodiscard]] Vec2 offsetMin() const;
  [[nodiscard]] Vec2 offsetMax() const;
  void setOffsetMin(Vec2 v);
  void setOffsetMax(Vec2 v);

  /// The rectangle on screen now, in screen pixels (origin bottom-left, y up).
  [[nodiscard]] Rect screenRect() const;
};

}  // namespace engine
