#pragma once
// Whether a frame needs drawing at all. A still screen (the game paused under the settings panel, a
// popup waiting for an answer) makes the same draw list frame after frame; drawing it again only costs
// the battery, since the window still shows the last picture. The game keeps running every frame (so the
// first touch or any change is seen in the frame it happens), only the drawing of an unchanged list is
// left out.
//
// The list is compared item by item with the last one drawn: every field the drawer reads, the pictures
// by their asset and its id (a picture freed and another made at the same address is a change), and the
// size of the output. invalidate() forces the next frame to be drawn (the window was uncovered, a new
// scene's first frame).
#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class RedrawGate {
 public:
  /// True when `list`, drawn at `width` x `height` pixels, would not look like the last list drawn. The
  /// caller then draws it and hands it over with drawn(); otherwise the frame is left out.
  [[nodiscard]] bool needsDrawing(const DrawList& list, int width, int height) const;
  /// `list` was drawn at `width` x `height`: it is the one the next frames are compared with. Swaps its
  /// contents with the one kept, so nothing is copied (the caller clears `list` as it fills it again).
  void drawn(DrawList& list, int width, int height);
  void invalidate() { valid_ = false; }

 private:
  DrawList last_;
  std::vector<uint64_t> spriteIds_, imageIds_;  // the pictures' ids as they were drawn
  int width_ = 0, height_ = 0;
  bool valid_ = false;
};

}  // namespace engine
