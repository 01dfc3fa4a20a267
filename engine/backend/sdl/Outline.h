#pragma once
// The part of a picture that is not transparent, as a convex outline to draw instead of its rectangle.
//
// A software GPU (Mesa's llvmpipe, what a machine without a graphics card runs) pays for every pixel a
// quad covers, transparent or not, and the art's pictures have empty margins: drawing the box around what
// shows skips a third of that work on average (nine tenths for a slice in a large picture). The box is
// widened by the reach of bilinear filtering so that no pixel which could show any colour is left out.
// A tighter outline (an octagon cutting the corners of round art) was measured slower: llvmpipe pays more
// for the extra triangles and their edges than it saves in corner pixels.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine::sdl {

/// The outline of the pixels whose alpha bits (`alphaMask`) are not zero, in the picture's own 0..1
/// coordinates (x right, y down as in the texture), in order around it.
/// Empty when every pixel is transparent. `pitch` counts pixels per row.
std::vector<Vec2> opaqueOutline(const std::uint32_t* pixels, int pitch, int width, int height,
                                std::uint32_t alphaMask);

/// True when every pixel's alpha bits are all set: such a picture may be drawn without blending, which a
/// software GPU does at a fraction of the cost (a background covers the whole screen every frame).
bool everyPixelOpaque(const std::uint32_t* pixels, int pitch, int width, int height, std::uint32_t alphaMask);

}  // namespace engine::sdl
