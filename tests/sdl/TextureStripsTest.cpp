// Pictures too large to hold whole under a panning camera, held in strips as they come into view.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <numeric>

#include "engine/backend/sdl/SdlDrawer.h"
#include "sdl/SoftwareCanvas.h"

using namespace engine;
using namespace engine::sdl;
using kitchen_test::LogCapture;
using kitchen_test::Rgb;
using kitchen_test::SoftwareCanvas;

namespace {
const std::filesystem::path kSprites = std::filesystem::path(KITCHEN_TEST_DATA) / "sdl" / "sprites";
const std::filesystem::path kStripes = kSprites / "stripes.svg";

std::vector<int> range(int first, int last) {
  std::vector<int> out(static_cast<size_t>(last - first + 1));
  std::iota(out.begin(), out.end(), first);
  return out;
}

// 400×200 pixels showing 10 world units top to bottom (20 pixels a unit) under a camera that pans. The
// stripes picture (400 × 100, thin stripes of eight colours, a slanted band and a disc) drawn at scale 10
// is 800 × 200 pixels on screen, rasterised at 832 × 208: 26 strips of 32 pixels, half of them on screen.
class StripsTest : public ::testing::Test {
 protected:
  StripsTest() : canvas(400, 200) {}
  void SetUp() override {
    ASSERT_TRUE(canvas.ok()) << SDL_GetError();
    def.meshes = true;
    def.textures.stripAbove = 256;
    def.textures.stripSide = 32;
    def.textures.stripIdleFrames = 3;
    make();
  }
  void make() {
    drawer = std::make_unique<SdlDrawer>(canvas.renderer(), def);
    list = DrawList{};
    list.clearColor = {0, 0, 0, 1};
    list.cameraHalfHeight = 5;
    list.cameraPans = true;
    DrawSprite s;
    s.file = kStripes;
    s.pixelSize = {400, 100};
    s.scale = {10, 10};
    list.add(s);
  }
  void drawAt(float cameraX, int frames = 1) {
    list.cameraPosition = {cameraX, 0};
    for (int i = 0; i < frames; ++i) drawer->draw(list);
  }
  std::vector<int> held() { return drawer->textures().stripsHeld(kStripes); }
  std::vector<Rgb> pixels() {
    std::vector<Rgb> out;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 400; ++x) out.push_back(canvas.at(x, y));
    return out;
  }

  SoftwareCanvas canvas;
  SdlDrawerDef def;
  std::unique_ptr<SdlDrawer> drawer;
  DrawList list;
};

TEST_F(StripsTest, StripsComeIntoViewOneAFrameAheadAndGoOutOfReach) {
  // At rest the screen shows raster columns 208..624 (strips 6 to 19), and the next strip either side is
  // made ready for a pan to start.
  drawAt(0);
  EXPECT_EQ(held(), range(6, 19)) << "what the first frame shows, no more";
  EXPECT_EQ(drawer->textures().count(), 0u) << "never the whole picture";
  for (int frame = 1; frame <= 2; ++frame) {
    size_t before = drawer->textures().rasterisations();
    drawAt(0);
    EXPECT_EQ(drawer->textures().rasterisations(), before + 1) << "one strip ahead a frame: " << frame;
  }
  EXPECT_EQ(held(), range(5, 20));
  drawAt(0, 5);
  EXPECT_EQ(held(), range(5, 20)) << "nothing more at rest, and nothing in reach goes";

  struct Step {
    const char* what;
    float cameraX;
    int frames;
    std::vector<int> held;
  };
  const Step steps[] = {
      // Near the right end: strips 12 to 25 on screen, half a screen ahead is past the picture's end and
      // the next strip behind is 11; strips 5 to 10 go once out of reach for three frames.
      {"to the right end", 9.9f, 2, range(5, 25)},
      {"out of reach a while", 9.9f, 6, range(11, 25)},
      // Back near the left end, moving left: strips 0 to 13 on screen and the next one behind, 14.
      {"to the left end", -9.9f, 8, range(0, 14)},
      // A little to the right and at rest there: strips 1 to 14 show, 0 and 15 beside them.
      {"a step right", -7.3f, 8, range(0, 15)},
  };
  for (const Step& step : steps) {
    drawAt(step.cameraX, step.frames);
    EXPECT_EQ(held(), step.held) << step.what;
  }
}

TEST_F(StripsTest, APanRasterisesAtMostOneStripAFrame) {
  drawAt(-10, 10);
  size_t most = 0;
  // A finger's pan: 6 pixels a frame, across the whole picture and back.
  float x = -10;
  for (int frame = 0; frame < 140; ++frame) {
    x += frame < 70 ? 0.3f : -0.3f;
    size_t before = drawer->textures().rasterisations();
    drawAt(std::clamp(x, -10.0f, 10.0f));
    most = std::max(most, drawer->textures().rasterisations() - before);
  }
  EXPECT_EQ(most, 1u);
  // What the cache holds stays near a screen and a half of the picture's 832 × 208 pixels.
  EXPECT_LE(drawer->textures().bytes(), size_t{22 * 34 * 208 * 4});
}

TEST(Strips, EachStripHoldsTheWholePicturesPixelsAndOneOfEachNeighbour) {
  // What filtering across a strip boundary reads is what it reads in the whole picture: the strip's own
  // pixels and the one beyond either side, at the whole's scale and height. Compared texel for texel, copied
  // unscaled onto a canvas (the software renderer turns a strip's quad into a rectangle copy cut to whole
  // pixels, which would hide this).
  SoftwareCanvas canvas(40, 440);
  ASSERT_TRUE(canvas.ok()) << SDL_GetError();
  TextureCacheDef def;
  def.stripAbove = 256;
  def.stripSide = 32;
  for (Vec2 drawn : {Vec2{832, 208}, Vec2{800, 200}, Vec2{613, 150}}) {
    SCOPED_TRACE(drawn.x);
    TextureCache cache(canvas.renderer(), def);
    cache.beginFrame();
    const TextureCache::Texture* whole = cache.get(kStripes, drawn);
    ASSERT_NE(whole, nullptr);
    ASSERT_EQ(whole->x, 0);
    const auto* strips = cache.strips(kStripes, drawn, {}, {1, 1});
    ASSERT_NE(strips, nullptr);
    ASSERT_EQ(static_cast<int>(strips->size()), (whole->width + 31) / 32);
    for (size_t i = 0; i < strips->size(); ++i) {
      const TextureCache::Texture& strip = *(*strips)[i];
      SCOPED_TRACE(i);
      ASSERT_EQ(strip.height, whole->height);
      ASSERT_EQ(strip.x, i == 0 ? 0 : 1);
      EXPECT_FLOAT_EQ(strip.partMin.x, static_cast<float>(32 * i) / static_cast<float>(whole->width));
      // The strip's texture with its neighbours' pixels, and the same columns of the whole.
      const int from = static_cast<int>(32 * i) - strip.x;
      SDL_SetRenderDrawColor(canvas.renderer(), 0, 0, 0, 255);
      SDL_RenderClear(canvas.renderer());
      SDL_SetTextureBlendMode(strip.texture, SDL_BLENDMODE_NONE);
      SDL_SetTextureBlendMode(whole->texture, SDL_BLENDMODE_NONE);
      SDL_Rect stripSrc{0, 0, strip.textureWidth, strip.textureHeight};
      SDL_Rect stripDst{0, 0, strip.textureWidth, strip.textureHeight};
      SDL_Rect wholeSrc{from, 0, strip.textureWidth, whole->height};
      SDL_Rect wholeDst{0, 220, strip.textureWidth, whole->height};
      SDL_RenderCopy(canvas.renderer(), strip.texture, &stripSrc, &stripDst);
      SDL_RenderCopy(canvas.renderer(), whole->texture, &wholeSrc, &wholeDst);
      // The rasteriser steps along a slanted edge in fixed point from where the edge starts, which moves
      // with the strip: its anti-aliased pixels may come out a few levels apart, never more.
      int worst = 0, differing = 0, compared = 0;
      for (int y = 0; y < whole->height; ++y)
        for (int x = 0; x < strip.textureWidth && from + x < whole->width; ++x, ++compared) {
          // The canvas counts rows from the bottom.
          Rgb a = canvas.at(x, 439 - y), b = canvas.at(x, 439 - 220 - y);
          int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
          worst = std::max(worst, d);
          differing += d > 2;
        }
      EXPECT_LE(worst, 32);
      EXPECT_LE(differing * 25, compared) << differing << " of " << compared << " texels differ";
    }
  }
}

TEST_F(StripsTest, ANewSceneOrSizeLetsTheOldStripsGo) {
  drawAt(0, 8);
  ASSERT_FALSE(held().empty());
  const size_t bytes = drawer->textures().bytes();
  // The next scene's first frame shows something else.
  list.sprites[0].file = kSprites / "halves.svg";
  list.sprites[0].pixelSize = {100, 100};
  list.sprites[0].scale = {2, 2};
  drawAt(0);
  drawer->textures().dropUnused();
  EXPECT_TRUE(held().empty());
  EXPECT_EQ(drawer->textures().bytes(), drawer->textures().pagePixels() * 4) << "the atlas page only";
  EXPECT_NE(drawer->textures().bytes(), bytes);

  // Drawn at another size (a resize), the strips of the old size go.
  make();
  drawAt(0, 8);
  list.sprites[0].scale = {12, 12};
  drawAt(0);
  EXPECT_EQ(drawer->textures().stripCount(), held().size());
  EXPECT_LE(held().size(), 16u) << "only the new size's strips on screen";
}

TEST_F(StripsTest, PicturesThatCannotBeCutAreDrawnWholeOrReportedOnce) {
  char dir[] = "/tmp/kitchen_strips_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::filesystem::path folder = dir;
  // A viewBox of another shape than the picture: its parts are not the picture's.
  std::ofstream(folder / "odd.svg")
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"100\" "
         "viewBox=\"0 0 100 100\"><rect width=\"100\" height=\"100\" "
         "fill=\"#ff0000\"/></svg>";
  std::ofstream(folder / "broken.svg") << "not a picture at all";
  list.sprites[0].file = folder / "odd.svg";
  drawAt(0, 3);
  EXPECT_EQ(drawer->textures().stripCount(), 0u);
  EXPECT_EQ(drawer->textures().count(), 1u) << "held whole instead";

  LogCapture logs;
  list.sprites[0].file = folder / "broken.svg";
  drawAt(0, 3);
  EXPECT_EQ(drawer->textures().stripCount(), 0u);
  size_t lines = 0;
  for (const std::string& line : logs.lines) lines += line.find("broken.svg") != std::string::npos;
  EXPECT_EQ(lines, 1u) << "one line, then it is not tried again";
  std::filesystem::remove_all(folder);
}

}  // namespace
