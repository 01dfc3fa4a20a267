/*
 * Decides whether a draw list differs from the last one drawn. The caller asks needsDrawing first
 * and, after drawing, passes the list to drawn, which keeps it together with the picture ids of
 * that moment. Comparison is exact, with no tolerance for small float changes, and stops at the
 * first difference.
 */
#include "engine/render/RedrawGate.h"

#include "engine/render/SpriteAsset.h"

namespace engine {

namespace {

// An item without a sprite gets id 0, both when recorded and when compared.
uint64_t idOf(const SpriteAsset* s) {
  return s ? s->id : 0;
}

bool same(const Color& a, const Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool same(const Rect& a, const Rect& b) {
  return a.min == b.min && a.max == b.max;
}

bool same(const DrawSprite& a, const DrawSprite& b, uint64_t bId) {
  // The kept pointer b.sprite may belong to a freed asset, so it is compared but never followed.
  // Its id comes from bId: if 12 was recorded and the asset now at that address has id 15, the
  // items differ.
  return a.sprite == b.sprite && idOf(a.sprite) == bId && a.file == b.file && a.pixelSize == b.pixelSize &&
         a.pivot == b.pivot && a.position == b.position && a.rotation == b.rotation && a.scale == b.scale &&
         same(a.color, b.color) && a.flipX == b.flipX && a.flipY == b.flipY;
}

bool same(const DrawLine& a, const DrawLine& b) {
  return a.points == b.points && a.width == b.width && same(a.color, b.color);
}

bool same(const DrawUiImage& a, const DrawUiImage& b, uint64_t bId) {
  return a.sprite == b.sprite && idOf(a.sprite) == bId && a.file == b.file && same(a.rect, b.rect) &&
         same(a.color, b.color) && a.fill == b.fill && a.fillAmount == b.fillAmount &&
         a.fillFromEnd == b.fillFromEnd && a.rotation == b.rotation;
}

bool same(const DrawText& a, const DrawText& b) {
  return a.text == b.text && same(a.rect, b.rect) && a.fontSize == b.fontSize && same(a.color, b.color) &&
         a.align == b.align;
}

}  // namespace

bool RedrawGate::needsDrawing(const DrawList& list, int width, int height) const {
  // Until drawn has run, and again after invalidate, there is no picture to rely on.
  if (!valid_ || width != width_ || height != height_) return true;
  const DrawList& l = last_;
  if (!same(list.clearColor, l.clearColor) || list.cameraPosition != l.cameraPosition ||
      list.cameraHalfHeight != l.cameraHalfHeight || list.cameraPans != l.cameraPans)
    return true;
  // Equal sizes must be established first, because the loops below index the kept lists and the id
  // vectors by positions in the new list.
  if (list.order.size() != l.order.size() || list.sprites.size() != l.sprites.size() ||
      list.lines.size() != l.lines.size() || list.images.size() != l.images.size() ||
      list.texts.size() != l.texts.size())
    return true;
  // The same items in another order can overlap differently, so the order is compared as well as
  // the contents.
  for (size_t i = 0; i < list.order.size(); ++i)
    if (list.order[i].kind != l.order[i].kind || list.order[i].index != l.order[i].index) return true;
  for (size_t i = 0; i < list.sprites.size(); ++i)
    if (!same(list.sprites[i], l.sprites[i], spriteIds_[i])) return true;
  for (size_t i = 0; i < list.lines.size(); ++i)
    if (!same(list.lines[i], l.lines[i])) return true;
  for (size_t i = 0; i < list.images.size(); ++i)
    if (!same(list.images[i], l.images[i], imageIds_[i])) return true;
  for (size_t i = 0; i < list.texts.size(); ++i)
    if (!same(list.texts[i], l.texts[i])) return true;
  return false;
}

void RedrawGate::drawn(DrawList& list, int width, int height) {
  // The caller gets the previously kept list back, not an empty one.
  std::swap(last_, list);
  // Ids are read now, while the sprites are still valid, and stay parallel to the kept sprites and
  // images.
  spriteIds_.clear();
  for (const DrawSprite& s : last_.sprites) spriteIds_.push_back(idOf(s.sprite));
  imageIds_.clear();
  for (const DrawUiImage& i : last_.images) imageIds_.push_back(idOf(i.sprite));
  width_ = width;
  height_ = height;
  valid_ = true;
}

}  // namespace engine
