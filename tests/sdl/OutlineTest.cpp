// The opaque outline of a picture, on hand-made pixel grids.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/backend/sdl/Outline.h"

using engine::Vec2;
using engine::sdl::opaqueOutline;

namespace {
// kClearColour has full colour bits but zero alpha, so an outline that looked at colour instead of
// alpha would count empty pixels as shown.
constexpr std::uint32_t kAlpha = 0xff000000u, kOpaque = 0xff336699u, kClearColour = 0x00ffffffu;

struct Grid {
  int w, h;
  std::vector<std::uint32_t> px;
  Grid(int width, int height) : w(width), h(height), px(static_cast<size_t>(width * height), kClearColour) {}
  void set(int x, int y) { px[static_cast<size_t>(y * w + x)] = kOpaque; }
  // Rows are packed without padding, so the width serves as the row stride too.
  [[nodiscard]] std::vector<Vec2> outline() const { return opaqueOutline(px.data(), w, w, h, kAlpha); }
};

/// The area of an outline (in its own units), by the shoelace formula.
float outlineArea(const std::vector<Vec2>& outline) {
  // The sum is twice the signed area: the unit square gives 2, hence the halving. Its sign depends
  // on the winding, which the absolute value removes.
  float twice = 0;
  for (size_t i = 0; i < outline.size(); ++i) {
    Vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
    twice += p.x * q.y - q.x * p.y;
  }
  return std::abs(twice) * 0.5f;
}

/// Inside a convex outline given in either winding (picture pixels, not 0..1).
bool inside(const std::vector<Vec2>& outline, Vec2 p, int w, int h) {
  // A point is inside when it lies on the same side of each edge, so the first clear side found
  // becomes the one the others must match. With no edges the answer is true, so callers check the
  // outline's size or area themselves.
  int sign = 0;
  for (size_t i = 0; i < outline.size(); ++i) {
    Vec2 a{outline[i].x * w, outline[i].y * h};
    Vec2 b{outline[(i + 1) % outline.size()].x * w, outline[(i + 1) % outline.size()].y * h};
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    // A point on an edge's line, common once samples are clamped to the picture's border, has no
    // clear side and must not decide the sign.
    if (std::abs(cross) < 1e-3f) continue;
    int s = cross > 0 ? 1 : -1;
    if (sign && s != sign) return false;
    sign = s;
  }
  return true;
}

/// Every point where bilinear filtering picks up colour from a shown pixel lies inside the outline.
void expectCoversFiltering(const Grid& g, const std::vector<Vec2>& outline) {
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x) {
      if (!(g.px[static_cast<size_t>(y * g.w + x)] & kAlpha)) continue;
      // Bilinear weight falls to zero one whole pixel from a pixel's centre, so 0.99 samples just
      // inside that reach. In a picture 16 wide, column 15 reaches 15.5 + 0.99 = 16.49, clamped to
      // 16.
      for (float dx : {-0.99f, 0.0f, 0.99f})
        for (float dy : {-0.99f, 0.0f, 0.99f}) {
          Vec2 p{std::clamp(x + 0.5f + dx, 0.0f, float(g.w)), std::clamp(y + 0.5f + dy, 0.0f, float(g.h))};
          ASSERT_TRUE(inside(outline, p, g.w, g.h))
              << "pixel " << x << "," << y << " reaches " << p.x << "," << p.y << " outside the outline";
        }
    }
}
}  // namespace

TEST(Outline, NothingShownHasNoOutline) {
  Grid g(16, 16);
  EXPECT_TRUE(g.outline().empty());
}

TEST(Outline, ADiscInAWideMarginKeepsAllItsPixels) {
  Grid g(64, 48);
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x)
      if (std::hypot(x + 0.5f - 32, y + 0.5f - 24) < 20) g.set(x, y);
  auto outline = g.outline();
  expectCoversFiltering(g, outline);
  // The disc's box is 40 × 40 of 64 × 48 pixels, and filtering reaches a pixel and a half past it.
  float area = outlineArea(outline) * g.w * g.h;
  // The box grown by one pixel on each side gives 1764 square pixels, against 3072 for the whole
  // picture, so an outline that merely returned the full rectangle fails here.
  EXPECT_LE(area, 42 * 42);
  EXPECT_GT(area, 40 * 40);
}

TEST(Outline, ShapesAtTheEdgesAndThinOnesAreCovered) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> pixels;
  };
  const Case cases[] = {
      {"one pixel in a corner", {{0, 0}}},
      {"one pixel in the far corner", {{15, 11}}},
      {"a diagonal line", {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}}},
      {"an anti-diagonal line", {{9, 1}, {8, 2}, {7, 3}, {6, 4}, {5, 5}}},
      {"two far corners", {{0, 11}, {15, 0}}},
      {"a full row",
       {{0, 5},
        {1, 5},
        {2, 5},
        {3, 5},
        {4, 5},
        {5, 5},
        {6, 5},
        {7, 5},
        {8, 5},
        {9, 5},
        {10, 5},
        {11, 5},
        {12, 5},
        {13, 5},
        {14, 5},
        {15, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grid g(16, 12);
    for (auto [x, y] : c.pixels) g.set(x, y);
    auto outline = g.outline();
    // Stops before the coverage check, which an empty outline would pass.
    ASSERT_GE(outline.size(), 3u);
    // Points are fractions of the picture. Filtering around a corner pixel reaches past the
    // border, so the outline has to stop at 0 or 1 there.
    for (Vec2 p : outline) {
      EXPECT_GE(p.x, 0);
      EXPECT_LE(p.x, 1);
      EXPECT_GE(p.y, 0);
      EXPECT_LE(p.y, 1);
    }
    expectCoversFiltering(g, outline);
  }
}
