// The drawer against hand-built draw lists, on the software renderer.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <fstream>

#include "engine/backend/sdl/SdlDrawer.h"
#include "engine/backend/sdl/TextCache.h"
#include "sdl/SoftwareCanvas.h"

using namespace engine;
using namespace engine::sdl;
using kitchen_test::LogCapture;
using kitchen_test::near;
using kitchen_test::nearWithin;
using kitchen_test::Rgb;
using kitchen_test::SoftwareCanvas;

namespace {
const std::filesystem::path kSprites = std::filesystem::path(KITCHEN_TEST_DATA) / "sdl" / "sprites";
const Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kMagenta{255, 0, 255}, kBlack{0, 0, 0};

// 400×200 pixels showing 10 world units top to bottom: 20 pixels per unit, the origin at (200, 100).
class DrawerTest : public ::testing::Test {
 protected:
  DrawerTest() : canvas(400, 200) {}
  void SetUp() override {
    ASSERT_TRUE(canvas.ok()) << SDL_GetError();
    drawer = std::make_unique<SdlDrawer>(canvas.renderer(), def);
    list.clearColor = {0, 0, 0, 1};
    list.cameraHalfHeight = 5;
  }
  DrawSprite sprite(const char* file, Vec2 position, Vec2 scale = {2, 2}) {
    DrawSprite s;
    s.file = kSprites / file;
    s.pixelSize = {100, 100};
    s.position = position;
    s.scale = scale;
    return s;
  }
  void draw() { drawer->draw(list); }

  SoftwareCanvas canvas;
  SdlDrawerDef def;
  std::unique_ptr<SdlDrawer> drawer;
  DrawList list;
};

struct SpriteCase {
  const char* name;
  const char* file;
  Vec2 pivot, scale;
  float rotation;
  bool flipX, flipY;
  Vec2 probeA, probeB;  // screen pixels
  Rgb colourA, colourB;
};

// The halves picture is red on its left, blue on its right; topBottom is green above magenta.
// At (2, 1) and scale 2 a centred sprite covers the screen square 220..260 × 100..140.
const SpriteCase kSpriteCases[] = {
    {"plain", "halves.svg", {0.5f, 0.5f}, {2, 2}, 0, false, false, {230, 120}, {250, 120}, kRed, kBlue},
    {"flipX", "halves.svg", {0.5f, 0.5f}, {2, 2}, 0, true, false, {230, 120}, {250, 120}, kBlue, kRed},
    {"negative scale",
     "halves.svg",
     {0.5f, 0.5f},
     {-2, 2},
     0,
     false,
     false,
     {230, 120},
     {250, 120},
     kBlue,
     kRed},
    {"flip and negative scale cancel",
     "halves.svg",
     {0.5f, 0.5f},
     {-2, 2},
     0,
     true,
     false,
     {230, 120},
     {250, 120},
     kRed,
     kBlue},
    {"quarter turn counter-clockwise",
     "halves.svg",
     {0.5f, 0.5f},
     {2, 2},
     90,
     false,
     false,
     {240, 110},
     {240, 130},
     kRed,
     kBlue},
    {"half turn", "halves.svg", {0.5f, 0.5f}, {2, 2}, 180, false, false, {230, 120}, {250, 120}, kBlue, kRed},
    {"upright",
     "topBottom.svg",
     {0.5f, 0.5f},
     {2, 2},
     0,
     false,
     false,
     {240, 130},
     {240, 110},
     kGreen,
     kMagenta},
    {"flipY",
     "topBottom.svg",
     {0.5f, 0.5f},
     {2, 2},
     0,
     false,
     true,
     {240, 130},
     {240, 110},
     kMagenta,
     kGreen},
    {"negative y scale",
     "topBottom.svg",
     {0.5f, 0.5f},
     {2, -2},
     0,
     false,
     false,
     {240, 130},
     {240, 110},
     kMagenta,
     kGreen},
    // Pivot at the bottom-left corner: the quad starts at (2, 1) = pixel (240, 120).
    {"corner pivot", "halves.svg", {0, 0}, {2, 2}, 0, false, false, {250, 140}, {270, 140}, kRed, kBlue},
    {"corner pivot outside",
     "halves.svg",
     {0, 0},
     {2, 2},
     0,
     false,
     false,
     {235, 140},
     {250, 115},
     kBlack,
     kBlack},
    // Turned a quarter about that corner the picture stands to the left of it, red below.
    {"turn about the pivot",
     "halves.svg",
     {0, 0},
     {2, 2},
     90,
     false,
     false,
     {220, 130},
     {220, 150},
     kRed,
     kBlue},
    // Mirrored about the corner pivot it lies left of it, red nearest the pivot.
    {"flip about the pivot",
     "halves.svg",
     {0, 0},
     {2, 2},
     0,
     true,
     false,
     {230, 140},
     {210, 140},
     kRed,
     kBlue},
};

// Each case drawn both ways: copied as a rectangle (screenshots) and as its outline's mesh (the window).
class SpriteGeometry : public DrawerTest,
                       public ::testing::WithParamInterface<std::tuple<SpriteCase, bool>> {};

TEST_P(SpriteGeometry, LandsWhereTheWorldPutsIt) {
  const auto& [c, meshes] = GetParam();
  def.meshes = meshes;
  drawer = std::make_unique<SdlDrawer>(canvas.renderer(), def);
  DrawSprite s = sprite(c.file, {2, 1}, c.scale);
  s.pivot = c.pivot;
  s.rotation = c.rotation;
  s.flipX = c.flipX;
  s.flipY = c.flipY;
  list.add(s);
  draw();
  EXPECT_PRED2(near, canvas.at(c.probeA), c.colourA) << canvas.at(c.probeA);
  EXPECT_PRED2(near, canvas.at(c.probeB), c.colourB) << canvas.at(c.probeB);
}

INSTANTIATE_TEST_SUITE_P(Drawer, SpriteGeometry,
                         ::testing::Combine(::testing::ValuesIn(kSpriteCases), ::testing::Bool()),
                         [](const auto& info) {
                           std::string n = std::get<0>(info.param).name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n + (std::get<1>(info.param) ? "_mesh" : "_copy");
                         });

/// Pixels that show something in `a` with nothing shown around them in `b`. The two renderer paths sample
/// differently at the edges (the software renderer's triangles take the nearest texel), so the pixels
/// around one count too; a cut-off piece of art is a whole region missing.
int missingPixels(SoftwareCanvas& a, SoftwareCanvas& b, int w, int h) {
  auto shows = [](Rgb c) { return c.r + c.g + c.b > 60; };
  int n = 0;
  for (int y = 2; y + 2 < h; ++y)
    for (int x = 2; x + 2 < w; ++x) {
      if (!shows(a.at(x, y))) continue;
      bool near = false;
      for (int dy = -2; dy <= 2 && !near; ++dy)
        for (int dx = -2; dx <= 2 && !near; ++dx) near = shows(b.at(x + dx, y + dy));
      if (!near) ++n;
    }
  return n;
}

TEST_F(DrawerTest, OutlineMeshesShowWhatCopiedRectanglesShow) {
  // Round and thin art, turned, mirrored, tinted and overlapping: the outline must never cut into it.
  SoftwareCanvas copied(400, 200);
  SdlDrawerDef copyDef = def, meshDef = def;
  copyDef.meshes = false;
  meshDef.meshes = true;
  SdlDrawer copier(copied.renderer(), copyDef), mesher(canvas.renderer(), meshDef);
  const char* files[] = {"disc.svg", "stick.svg", "halves.svg"};
  for (int i = 0; i < 12; ++i) {
    DrawSprite s =
        sprite(files[i % 3], {-8.0f + 1.4f * i, (i % 4) - 1.5f}, {1.5f, i % 5 == 0 ? -1.5f : 1.5f});
    s.rotation = 37.0f * i;
    s.pivot = {0.3f, 0.6f};
    s.color = {1, i % 2 ? 0.5f : 1, 1, i % 3 ? 1 : 0.6f};
    list.add(s);
  }
  copier.draw(list);
  mesher.draw(list);
  // Lone pixels at the tips of the thin sticks fall differently between the two ways of sampling; a cut
  // into the art or a neighbour bleeding in would be hundreds of pixels.
  EXPECT_LE(missingPixels(copied, canvas, 400, 200), 20);
  EXPECT_LE(missingPixels(canvas, copied, 400, 200), 20) << "the mesh shows nothing the copy does not";
}

TEST_F(DrawerTest, CameraAndHalfHeightSetTheView) {
  list.cameraPosition = {2, 1};
  list.cameraHalfHeight = 2.5f;  // 40 pixels per unit: the 2-unit sprite fills 80 pixels
  list.add(sprite("halves.svg", {2, 1}));
  draw();
  EXPECT_PRED2(near, canvas.at(165, 100), kRed);
  EXPECT_PRED2(near, canvas.at(235, 100), kBlue);
  EXPECT_PRED2(near, canvas.at(155, 100), kBlack);
}

TEST_F(DrawerTest, ColourAndAlphaTintTheSprite) {
  // On an atlas page and on a texture of its own (which, being opaque, is drawn unblended at full alpha),
  // copied and as a mesh.
  for (int atlasEntry : {256, 16})
    for (bool meshes : {false, true}) {
      SCOPED_TRACE(std::string(atlasEntry > 16 ? "atlas" : "own texture") + (meshes ? ", mesh" : ", copy"));
      def.textures.atlasEntry = atlasEntry;
      def.meshes = meshes;
      drawer = std::make_unique<SdlDrawer>(canvas.renderer(), def);
      list.clear();
      DrawSprite half = sprite("white.svg", {-4, 0});
      half.color = {1, 0, 0, 0.5f};
      DrawSprite hidden = sprite("white.svg", {4, 0});
      hidden.color = {1, 1, 1, 0};
      DrawSprite solid = sprite("white.svg", {0, 0});
      solid.color = {0, 1, 0, 1};
      DrawSprite over = sprite("white.svg", {0.5f, 0});  // half over the solid one
      over.color = {0, 0, 1, 0.5f};
      list.add(half);
      list.add(hidden);
      list.add(solid);
      list.add(over);
      draw();
      EXPECT_PRED3(nearWithin, canvas.at(120, 100), (Rgb{128, 0, 0}), 6) << canvas.at(120, 100);
      EXPECT_EQ(canvas.at(280, 100), kBlack);
      EXPECT_PRED3(nearWithin, canvas.at(185, 100), (Rgb{0, 255, 0}), 6) << canvas.at(185, 100);
      EXPECT_PRED3(nearWithin, canvas.at(205, 100), (Rgb{0, 128, 128}), 8) << canvas.at(205, 100);
    }
}

TEST_F(DrawerTest, LaterItemsInTheOrderDrawOnTop) {
  DrawSprite red = sprite("white.svg", {0, 0}), blue = sprite("white.svg", {0.5f, 0});
  red.color = {1, 0, 0, 1};
  blue.color = {0, 0, 1, 1};
  list.add(red);
  list.add(blue);
  draw();
  EXPECT_PRED2(near, canvas.at(205, 100), kBlue);
  std::swap(list.order[0], list.order[1]);
  draw();
  EXPECT_PRED2(near, canvas.at(205, 100), kRed);
}

TEST_F(DrawerTest, ThickLinesCoverTheirWidthAndTheirBends) {
  DrawLine l;
  l.points = {{-4, -2}, {0, -2}, {0, 3}};  // screen (120, 60) → (200, 60) → (200, 160)
  l.width = 0.5f;                          // 10 pixels
  l.color = {0, 1, 0, 1};
  list.add(l);
  draw();
  EXPECT_PRED2(near, canvas.at(150, 60), kGreen);
  EXPECT_PRED2(near, canvas.at(150, 63), kGreen);
  EXPECT_EQ(canvas.at(150, 68), kBlack);
  EXPECT_PRED2(near, canvas.at(200, 120), kGreen);
  EXPECT_EQ(canvas.at(208, 120), kBlack);
  EXPECT_PRED2(near, canvas.at(203, 57), kGreen) << "the outer corner of the bend";
}

struct FillCase {
  const char* name;
  const char* file;  // nullptr: a plain green rectangle
  FillMethod fill;
  float amount;
  bool fromEnd;
  float rotation;
  std::vector<std::pair<Vec2, Rgb>> probes;
};

// The rect spans 20..120 on both axes; its quarters are probed at 45 and 95.
const FillCase kFillCases[] = {
    {"full",
     nullptr,
     FillMethod::None,
     0.3f,
     false,
     0,
     {{{45, 45}, kGreen}, {{95, 95}, kGreen}, {{130, 70}, kBlack}}},
    {"horizontal", nullptr, FillMethod::Horizontal, 0.5f, false, 0, {{{45, 70}, kGreen}, {{95, 70}, kBlack}}},
    {"horizontal from the right",
     nullptr,
     FillMethod::Horizontal,
     0.5f,
     true,
     0,
     {{{45, 70}, kBlack}, {{95, 70}, kGreen}}},
    {"vertical", nullptr, FillMethod::Vertical, 0.5f, false, 0, {{{70, 45}, kGreen}, {{70, 95}, kBlack}}},
    {"vertical from the top",
     nullptr,
     FillMethod::Vertical,
     0.5f,
     true,
     0,
     {{{70, 45}, kBlack}, {{70, 95}, kGreen}}},
    {"nothing filled", nullptr, FillMethod::Vertical, 0, false, 0, {{{70, 45}, kBlack}, {{70, 95}, kBlack}}},
    // Radial fills start at the bottom: counter-clockwise first sweeps the bottom-right quarter.
    {"radial quarter",
     nullptr,
     FillMethod::Radial360,
     0.25f,
     false,
     0,
     {{{95, 45}, kGreen}, {{45, 45}, kBlack}, {{95, 95}, kBlack}}},
    {"radial quarter clockwise",
     nullptr,
     FillMethod::Radial360,
     0.25f,
     true,
     0,
     {{{45, 45}, kGreen}, {{95, 45}, kBlack}, {{45, 95}, kBlack}}},
    {"radial three quarters",
     nullptr,
     FillMethod::Radial360,
     0.75f,
     false,
     0,
     {{{95, 45}, kGreen}, {{95, 95}, kGreen}, {{45, 95}, kGreen}, {{45, 45}, kBlack}}},
    {"radial whole",
     nullptr,
     FillMethod::Radial360,
     1,
     false,
     0,
     {{{95, 45}, kGreen}, {{95, 95}, kGreen}, {{45, 95}, kGreen}, {{45, 45}, kGreen}}},
    {"picture", "halves.svg", FillMethod::None, 1, false, 0, {{{45, 70}, kRed}, {{95, 70}, kBlue}}},
    {"picture half filled",
     "halves.svg",
     FillMethod::Horizontal,
     0.75f,
     false,
     0,
     {{{45, 70}, kRed}, {{80, 70}, kBlue}, {{110, 70}, kBlack}}},
    {"picture turned", "halves.svg", FillMethod::None, 1, false, 180, {{{45, 70}, kBlue}, {{95, 70}, kRed}}},
};

class ImageFill : public DrawerTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFill, ShowsThePartItsFillSays) {
  const FillCase& c = GetParam();
  DrawUiImage img;
  if (c.file) img.file = kSprites / c.file;
  img.rect = {{20, 20}, {120, 120}};
  img.color = c.file ? Color::white() : Color{0, 1, 0, 1};
  img.fill = c.fill;
  img.fillAmount = c.amount;
  img.fillFromEnd = c.fromEnd;
  img.rotation = c.rotation;
  list.add(img);
  draw();
  for (auto& [at, colour] : c.probes) EXPECT_PRED2(near, canvas.at(at), colour) << at.x << "," << at.y;
}

INSTANTIATE_TEST_SUITE_P(Drawer, ImageFill, ::testing::ValuesIn(kFillCases), [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

/// Bright pixels of the picture in a screen rectangle, and their mean x.
std::pair<int, double> brightIn(SoftwareCanvas& canvas, int x0, int y0, int x1, int y1) {
  int n = 0;
  double sx = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (canvas.at(x, y).r > 128) {
        ++n;
        sx += x;
      }
  return {n, n ? sx / n : 0};
}

// tools/packages.txt installs Andika, the rounded font for beginning readers: the game's text uses it.
TEST(TextCacheTest, TheFontIsAndikaWhenNoneIsBundled) {
  EXPECT_NE(TextCache::findFont({}).filename().string().find("Andika"), std::string::npos)
      << TextCache::findFont({});
}

TEST_F(DrawerTest, TextIsDrawnInItsRectAsAligned) {
  def.fontFile = TextCache::findFont({});
  if (def.fontFile.empty()) GTEST_SKIP() << "no Andika or DejaVu font installed";
  drawer = std::make_unique<SdlDrawer>(canvas.renderer(), def);
  DrawText t;
  t.text = "Hi";
  t.rect = {{0, 50}, {400, 150}};
  t.fontSize = 60;
  t.color = {1, 0, 0, 1};
  t.align = DrawText::Align::Left;
  list.add(t);
  draw();
  auto [leftCount, leftX] = brightIn(canvas, 0, 0, 400, 200);
  auto [outside, unused] = brightIn(canvas, 0, 0, 400, 50);
  EXPECT_GT(leftCount, 100);
  EXPECT_EQ(outside, 0) << "the text is centred vertically in its rect";
  list.texts[0].align = DrawText::Align::Right;
  draw();
  auto [rightCount, rightX] = brightIn(canvas, 0, 0, 400, 200);
  EXPECT_NEAR(rightCount, leftCount, leftCount / 10);
  EXPECT_LT(leftX, 100);
  EXPECT_GT(rightX, 300);
}

TEST_F(DrawerTest, ANewSceneKeepsOnlyTheLabelsItDraws) {
  def.fontFile = TextCache::findFont({});
  if (def.fontFile.empty()) GTEST_SKIP() << "no Andika or DejaVu font installed";
  drawer = std::make_unique<SdlDrawer>(canvas.renderer(), def);
  DrawText t;
  t.rect = {{0, 50}, {400, 150}};
  t.fontSize = 40;
  t.text = "Old";
  list.add(t);
  draw();
  ASSERT_EQ(drawer->texts().count(), 1u);
  list.texts[0].text = "New";
  draw();
  drawer->texts().dropUnused();
  EXPECT_EQ(drawer->texts().count(), 1u) << "the old scene's label went";
  // The font at a size it dropped opens again for a label at that size.
  list.texts[0].fontSize = 20;
  draw();
  drawer->texts().dropUnused();
  list.texts[0].fontSize = 40;
  draw();
  EXPECT_GT(brightIn(canvas, 0, 0, 400, 200).first, 100);
}

TEST_F(DrawerTest, TextWithoutAFontIsSkippedWithOneLine) {
  LogCapture logs;
  DrawText t;
  t.text = "Hi";
  t.rect = {{0, 0}, {400, 200}};
  list.add(t);
  list.add(t);
  draw();
  draw();
  EXPECT_EQ(logs.count("no font"), 1);
  EXPECT_EQ(brightIn(canvas, 0, 0, 400, 200).first, 0);
}

TEST_F(DrawerTest, BrokenAndMissingPicturesAreSkippedWithOneLineEach) {
  LogCapture logs;
  list.add(sprite("broken.svg", {-4, 0}));
  list.add(sprite("missing.svg", {0, 0}));
  list.add(sprite("halves.svg", {4, 0}));
  DrawUiImage img;
  img.file = kSprites / "broken.svg";
  img.rect = {{0, 0}, {50, 50}};
  list.add(img);
  draw();
  draw();
  EXPECT_EQ(logs.count("broken.svg"), 1);
  EXPECT_EQ(logs.count("missing.svg"), 1);
  EXPECT_PRED2(near, canvas.at(270, 100), kRed) << "the good sprite is still drawn";
  EXPECT_EQ(canvas.at(120, 100), kBlack);
}

TEST_F(DrawerTest, OffScreenSpritesAreNotRasterised) {
  list.add(sprite("halves.svg", {30, 0}));
  list.add(sprite("halves.svg", {0, -20}));
  draw();
  EXPECT_EQ(drawer->culled(), 2);
  EXPECT_EQ(drawer->textures().rasterisations(), 0u);
}

TEST_F(DrawerTest, ImagesBesideTheScreenAreNotRasterisedWhileTurnedOnesReachingInAre) {
  // Rectangles of 300 × 100 (a curtain drawn open) centred 250 pixels right of the 400 × 200 screen: within
  // a whole diagonal (316) of it, but beyond its reach turned about its centre (158).
  for (float degrees : {0.0f, 45.0f}) {
    DrawUiImage img;
    img.file = kSprites / "halves.svg";
    img.rect = {{500, 50}, {800, 150}};
    img.rotation = degrees;
    list.add(img);
  }
  // Turned by 45 degrees, one centred 60 pixels right of the screen reaches 80 pixels into it.
  DrawUiImage turned;
  turned.file = kSprites / "halves.svg";
  turned.rect = {{310, 50}, {610, 150}};
  turned.rotation = 45;
  list.add(turned);
  draw();
  EXPECT_EQ(drawer->culled(), 2);
  EXPECT_EQ(drawer->textures().rasterisations(), 1u);
  EXPECT_NE(canvas.at(395, 100), kBlack) << "the turned one shows";
}

TEST(TextureCacheBucket, RoundsUpByLessThanOneStep) {
  EXPECT_EQ(TextureCache::bucket(0), 1);
  EXPECT_EQ(TextureCache::bucket(-5), 1);
  EXPECT_EQ(TextureCache::bucket(std::nanf("")), 1);
  EXPECT_EQ(TextureCache::bucket(128), 128);
  EXPECT_EQ(TextureCache::bucket(100), 108);
  for (float px = 1; px < 5000; px *= 1.037f) {
    int b = TextureCache::bucket(px);
    EXPECT_GE(b, px);
    EXPECT_LE(b, px * 1.19f + 1) << px;
  }
}

TEST_F(DrawerTest, PicturesAreRasterisedAgainOnlyWhenTheirSizeBucketChanges) {
  list.add(sprite("halves.svg", {0, 0}, {1, 1}));  // 20 pixels
  draw();
  draw();
  list.sprites[0].scale = {1.05f, 1.05f};  // 21 pixels: the same bucket
  draw();
  EXPECT_EQ(drawer->textures().rasterisations(), 1u);
  list.sprites[0].scale = {8, 8};  // 160 pixels
  draw();
  EXPECT_EQ(drawer->textures().rasterisations(), 2u);
  const TextureCache::Texture* t = drawer->textures().get(kSprites / "halves.svg", {160, 160});
  ASSERT_NE(t, nullptr);
  EXPECT_GE(t->width, 160) << "never drawn larger than rasterised";
  EXPECT_GE(t->height, 160);
  EXPECT_EQ(drawer->textures().rasterisations(), 2u);
}

TEST_F(DrawerTest, TheCacheStaysUnderItsCapButKeepsWhatIsOnScreen) {
  // Both kinds of texture: pictures of their own, and atlas pages of 256 × 256 for those up to 64 pixels.
  def.textures.byteCap = 200 * 200 * 4;
  def.textures.atlasWidth = def.textures.atlasHeight = 256;
  def.textures.atlasEntry = 64;
  drawer = std::make_unique<SdlDrawer>(canvas.renderer(), def);
  const size_t page = 256 * 256 * 4;
  for (float s = 1; s < 9; s += 0.5f) {
    list.clear();
    list.add(sprite("halves.svg", {0, 0}, {s, s}));
    draw();
    EXPECT_LE(drawer->textures().bytes(), def.textures.byteCap + std::max(size_t{200 * 200 * 4}, page));
  }
  // Two large sprites at once exceed the cap: both must still show.
  list.clear();
  list.add(sprite("halves.svg", {-5, 0}, {9, 9}));
  list.add(sprite("topBottom.svg", {5, 0}, {9, 9}));
  draw();
  EXPECT_PRED2(near, canvas.at(60, 100), kRed);
  EXPECT_PRED2(near, canvas.at(300, 130), kGreen);
  EXPECT_EQ(drawer->textures().count(), 2u);
}

TEST_F(DrawerTest, SmallPicturesShareAPageAndKeepToTheirOwnPart) {
  // Four pictures side by side on one page, which starts with room for one and grows on the way:
  // each shows only itself, copied and as a mesh.
  def.textures.atlasStart = 64;
  for (bool meshes : {false, true}) {
    SCOPED_TRACE(meshes ? "mesh" : "copy");
    def.meshes = meshes;
    drawer = std::make_unique<SdlDrawer>(canvas.renderer(), def);
    list.clear();
    list.add(sprite("halves.svg", {-6, 0}));
    list.add(sprite("topBottom.svg", {-2, 0}));
    list.add(sprite("disc.svg", {2, 0}));
    list.add(sprite("white.svg", {6, 0}));
    draw();
    EXPECT_EQ(drawer->textures().pages(), 1u);
    EXPECT_EQ(drawer->textures().count(), 4u);
    EXPECT_PRED2(near, canvas.at(65, 100), kRed);
    EXPECT_PRED2(near, canvas.at(95, 100), kBlue);
    EXPECT_PRED2(near, canvas.at(160, 115), kGreen);
    EXPECT_PRED2(near, canvas.at(160, 85), kMagenta);
    EXPECT_PRED2(near, canvas.at(240, 100), (Rgb{255, 204, 0}));
    EXPECT_EQ(canvas.at(222, 82), kBlack) << "the disc's corner stays empty";
    EXPECT_PRED2(near, canvas.at(320, 100), (Rgb{255, 255, 255}));
    // At each picture's edges nothing of its neighbours on the page bleeds in.
    EXPECT_LT(canvas.at(61, 100).g, 40);
    EXPECT_LT(canvas.at(99, 100).g, 40);
    for (int x : {141, 179}) {
      Rgb edge = canvas.at(x, 110);
      EXPECT_TRUE(edge.r < 40 && edge.b < 40) << x << ": " << edge;
    }
  }
}

TEST_F(DrawerTest, AShrinkingPictureIsDrawnFromALargerSizeHeldUntilItIsTwoBucketsSmaller) {
  list.add(sprite("halves.svg", {0, 0}, {8, 8}));  // 160 pixels
  draw();
  for (float scale : {7.4f, 6.8f, 6.0f}) {  // down to 120 pixels: within two buckets of 160
    list.sprites[0].scale = {scale, scale};
    draw();
  }
  EXPECT_EQ(drawer->textures().rasterisations(), 1u);
  EXPECT_PRED2(near, canvas.at(180, 100), kRed);
  list.sprites[0].scale = {4, 4};  // 80 pixels
  draw();
  EXPECT_EQ(drawer->textures().rasterisations(), 2u);
}

TEST_F(DrawerTest, APictureThatGrowsGivesUpItsSmallerSizesAndANewSceneGetsAPageOfItsOwnSize) {
  def.textures.atlasStart = 64;
  def.textures.atlasWidth = def.textures.atlasHeight = 256;
  def.textures.atlasEntry = 64;
  for (bool meshes : {false, true}) {
    SCOPED_TRACE(meshes ? "mesh" : "copy");
    def.meshes = meshes;
    drawer = std::make_unique<SdlDrawer>(canvas.renderer(), def);
    list.clear();
    list.add(sprite("disc.svg", {2, 0}));  // 40 pixels, drawn all along
    list.add(sprite("halves.svg", {-6, 0}, {0.5f, 0.5f}));
    size_t most = 0;
    // A pop from 10 to 60 pixels, a size bucket after another: each new size frees the one before.
    for (float scale = 0.5f; scale <= 3; scale *= 1.1f) {
      list.sprites[1].scale = {scale, scale};
      draw();
      most = std::max(most, drawer->textures().pagePixels());
    }
    EXPECT_GE(drawer->textures().rasterisations(), 8u);
    EXPECT_LE(most, size_t{128 * 128}) << "the sizes passed through were not all kept";
    EXPECT_PRED2(near, canvas.at(60, 100), kRed);

    // The next scene shows only the disc: it moves to a page of the smallest size.
    list.sprites.pop_back();
    list.order.pop_back();
    draw();
    drawer->textures().dropUnused();
    EXPECT_EQ(drawer->textures().count(), 1u);
    EXPECT_EQ(drawer->textures().pagePixels(), size_t{64 * 64});
    size_t rasterised = drawer->textures().rasterisations();
    draw();
    EXPECT_EQ(drawer->textures().rasterisations(), rasterised) << "moved, not rasterised again";
    EXPECT_PRED2(near, canvas.at(240, 100), (Rgb{255, 204, 0}));
    EXPECT_EQ(canvas.at(222, 82), kBlack) << "the disc's corner stays empty";
    EXPECT_EQ(canvas.at(60, 100), kBlack);
  }
}

TEST_F(DrawerTest, APictureNotDrawnForAWhileGivesItsRoomBeforeThePageGrows) {
  def.textures.atlasStart = 64;
  def.textures.atlasWidth = def.textures.atlasHeight = 256;
  def.textures.idleFrames = 3;
  drawer = std::make_unique<SdlDrawer>(canvas.renderer(), def);
  list.add(sprite("halves.svg", {-6, 0}));  // 40 pixels: a page of 64 holds one of them
  draw();
  list.clear();
  for (int i = 0; i < 5; ++i) draw();  // a step of the scene that shows neither
  list.add(sprite("disc.svg", {2, 0}));
  draw();
  EXPECT_EQ(drawer->textures().pagePixels(), size_t{64 * 64});
  EXPECT_PRED2(near, canvas.at(240, 100), (Rgb{255, 204, 0}));
  EXPECT_EQ(canvas.at(222, 82), kBlack) << "the disc's corner stays empty";

  // Drawn again, the picture comes back beside what is on screen now.
  list.add(sprite("halves.svg", {-6, 0}));
  draw();
  EXPECT_EQ(drawer->textures().count(), 2u);
  EXPECT_PRED2(near, canvas.at(65, 100), kRed);
  EXPECT_PRED2(near, canvas.at(95, 100), kBlue);
  EXPECT_PRED2(near, canvas.at(240, 100), (Rgb{255, 204, 0}));
}

TEST_F(DrawerTest, APictureOfItsOwnIsRasterisedCloseToItsDrawnSize) {
  // A background drawn at 1100 × 700 pixels: the size bucket above
  // would round its height up to 724, a finer step to no more than 704.
  TextureCache& cache = drawer->textures();
  const TextureCache::Texture* t = cache.get(kSprites / "halves.svg", {1100, 700});
  ASSERT_NE(t, nullptr);
  EXPECT_GE(t->width, 700);
  EXPECT_GE(t->height, 700) << "never drawn larger than rasterised";
  EXPECT_LE(t->height, 704);
  // Drawn a little larger, it is rasterised anew rather than stretched.
  t = cache.get(kSprites / "halves.svg", {1100, 720});
  ASSERT_NE(t, nullptr);
  EXPECT_GE(t->height, 720);
  EXPECT_EQ(cache.rasterisations(), 2u);
}

TEST_F(DrawerTest, APictureOfOneColourIsKeptAsAFewPixels) {
  def.textures.atlasEntry = 16;  // a picture of its own
  drawer = std::make_unique<SdlDrawer>(canvas.renderer(), def);
  list.add(sprite("white.svg", {0, 0}, {8, 8}));  // 160 pixels
  draw();
  EXPECT_LE(drawer->textures().bytes(), size_t{16 * 16 * 4});
  for (auto [x, y] : {std::pair{121, 21}, {200, 100}, {278, 178}})
    EXPECT_PRED2(near, canvas.at(x, y), (Rgb{255, 255, 255})) << x << "," << y;
  EXPECT_EQ(canvas.at(118, 100), kBlack);
  EXPECT_EQ(canvas.at(282, 100), kBlack);
}

TEST_F(DrawerTest, APictureOfOneColourDrawnInAnotherShapeIsStillKeptAsAFewPixels) {
  // A full-screen tint of 16:9 drawn on a 2:1 screen is rasterised 1138 pixels wide for 1137.8 of
  // picture: its last column is only partly covered, the same colour fainter. An outline of another
  // colour is not that.
  struct Case {
    const char* file;
    bool small;
  };
  for (auto [file, small] : {Case{"wideTint.svg", true}, Case{"framedWide.svg", false}}) {
    SCOPED_TRACE(file);
    TextureCache& cache = drawer->textures();
    cache.clear();
    const TextureCache::Texture* t = cache.get(kSprites / file, {1280, 640});
    ASSERT_NE(t, nullptr);
    if (small)
      EXPECT_LE(cache.bytes(), size_t{16 * 16 * 4});
    else
      EXPECT_GE(t->width, 1000);
  }
}

TEST_F(DrawerTest, APageWhoseShelvesFillItsHeightGrowsTallerForATallerPicture) {
  def.textures.atlasStart = 64;
  def.textures.atlasWidth = def.textures.atlasHeight = 256;
  def.textures.atlasEntry = 64;
  drawer = std::make_unique<SdlDrawer>(canvas.renderer(), def);
  TextureCache& cache = drawer->textures();
  // Pictures of exactly the shapes asked for, so that the shelves come out as planned.
  auto dir = std::filesystem::temp_directory_path() / ("kitchen_pages_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto picture = [&](const std::string& name, int w, int h) {
    std::ofstream(dir / name) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\""
                              << h << "\" viewBox=\"0 0 " << w << " " << h << "\"><rect width=\"" << w
                              << "\" height=\"" << h << "\" fill=\"#ff0000\"/><rect width=\"" << w / 2
                              << "\" height=\"" << h << "\" fill=\"#0000ff\"/></svg>";
    return dir / name;
  };
  // Three shelves 20 pixels high (16 and the gutters) fill the 64 × 64 page, one wide picture each.
  for (const char* name : {"a.svg", "b.svg", "c.svg"})
    ASSERT_NE(cache.get(picture(name, 54, 16), {54, 16}), nullptr) << name;
  ASSERT_EQ(cache.pagePixels(), size_t{64 * 64});
  // A picture taller than every shelf needs height: a wider page would not hold it, and growing it
  // wider first took the page to four times its pixels.
  ASSERT_NE(cache.get(picture("tall.svg", 16, 27), {16, 27}), nullptr);
  EXPECT_EQ(cache.count(), 4u);
  EXPECT_EQ(cache.pagePixels(), size_t{64 * 128});
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {
/// The grid picture: four columns and four rows of cells, red rising to the right, green downwards.
Rgb gridCell(int column, int row) {
  return {static_cast<Uint8>(column * 85), static_cast<Uint8>(row * 85), 128};
}
}  // namespace

TEST_F(DrawerTest, APictureLargerThanTheScreenIsRasterisedOnlyWhereItShows) {
  // 800 × 800 pixels on the 400 × 200 screen, centred: the second and third columns, rows 1 and 2.
  struct Case {
    bool meshes, flipX, flipY;
  };
  for (Case c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false},
                 Case{true, true, true}}) {
    SCOPED_TRACE(testing::Message() << "meshes " << c.meshes << " flipX " << c.flipX << " flipY " << c.flipY);
    def.meshes = c.meshes;
    drawer = std::make_unique<SdlDrawer>(canvas.renderer(), def);
    list = DrawList{};
    list.clearColor = {0, 0, 0, 1};
    list.cameraHalfHeight = 5;
    DrawSprite s = sprite("grid.svg", {0, 0}, {40, 40});
    s.flipX = c.flipX;
    s.flipY = c.flipY;
    list.add(s);
    draw();
    EXPECT_LE(drawer->textures().bytes(), size_t{440 * 240 * 4}) << "only the part on screen";
    auto column = [&](int k) { return c.flipX ? 3 - k : k; };
    auto row = [&](int k) { return c.flipY ? 3 - k : k; };
    // The canvas counts rows from the bottom, as the world does.
    EXPECT_PRED2(near, canvas.at(100, 150), gridCell(column(1), row(1))) << canvas.at(100, 150);
    EXPECT_PRED2(near, canvas.at(300, 150), gridCell(column(2), row(1))) << canvas.at(300, 150);
    EXPECT_PRED2(near, canvas.at(100, 50), gridCell(column(1), row(2))) << canvas.at(100, 50);
    EXPECT_PRED2(near, canvas.at(300, 50), gridCell(column(2), row(2))) << canvas.at(300, 50);
    // The cells meet where the whole picture has them meet: 200 pixels a cell, the screen's middle.
    EXPECT_PRED2(near, canvas.at(195, 105), gridCell(column(1), row(1)));
    EXPECT_PRED2(near, canvas.at(205, 95), gridCell(column(2), row(2)));
  }
  // Under a camera that pans it is rasterised whole from the start.
  list.cameraPans = true;
  drawer = std::make_unique<SdlDrawer>(canvas.renderer(), def);
  draw();
  EXPECT_GE(drawer->textures().bytes(), size_t{800 * 800 * 4});
}

TEST_F(DrawerTest, APictureThatMovesAcrossTheScreenIsRasterisedWholeTheSecondTimeItsPartMisses) {
  // Its edges on screen off the steps a part is rounded out to (1/32 of the picture).
  DrawSprite s = sprite("grid.svg", {0.2f, 0}, {40, 40});
  TextureCache& cache = drawer->textures();
  list.add(s);
  draw();
  EXPECT_EQ(cache.rasterisations(), 1u);
  // A pixel of shake stays inside the part rounded out.
  list.sprites[0].position = {0.25f, 0};
  draw();
  EXPECT_EQ(cache.rasterisations(), 1u);
  // Further, the part misses: the whole picture, and no more rasterisations however far it goes.
  for (float x : {2.0f, 4.0f, -5.0f, 1.0f}) {
    list.sprites[0].position = {x, 0};
    draw();
    EXPECT_EQ(cache.rasterisations(), 2u) << x;
    // The screen's middle shows the column under it, 200 pixels a column from the picture's left edge.
    EXPECT_PRED2(near, canvas.at(210, 150), gridCell(static_cast<int>((410 - 20 * x) / 200), 1)) << x;
  }
  EXPECT_EQ(cache.count(), 1u) << "the part gave way to the whole";
  EXPECT_GE(cache.bytes(), size_t{800 * 800 * 4});
}
