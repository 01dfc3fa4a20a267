/*
 * Checks how SVG pictures become sprites, at three levels. The header parser is run on literal
 * text for size, pivot and error messages; the asset catalogue then loads real files from the test
 * content; last, svgPart cuts a rectangle out of a picture by rewriting the root element's text.
 * The results of cutting are fed back through the header parser, so the two must agree on sizes.
 * Failures differ by function: the parser throws, the catalogue returns null for an unknown name
 * but throws for a bad file, and svgPart returns an empty optional.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/AssetCatalogue.h"
#include "engine/render/SpriteLoader.h"
#include "engine/runtime/Engine.h"

using engine::parseSvgHeader;
using engine::Vec2;

namespace {
const char* kContent = KITCHEN_TEST_DATA "/render";
}

TEST(SpriteLoader, ReadsSizeAndPivotOfTheRootElement) {
  struct Case {
    const char* svg;
    Vec2 size;
    Vec2 pivot;
  };
  // Width and height win over the viewBox, which fills in what they leave open: width 80 with a 40
  // by 20 box gives height 80 * 20 / 40 = 40, and percentages fall back to the box. Units turn
  // into pixels at 96 to the inch, so 1in and 72pt are both 96. The last case puts a byte order
  // mark, a declaration, a comment holding a decoy element and a doctype before the real root. A
  // picture without data-pivot is centred.
  const Case cases[] = {
      {R"(<svg width="200" height="100"/>)", {200, 100}, {0.5f, 0.5f}},
      {R"(<svg width='64px' height='32px'></svg>)", {64, 32}, {0.5f, 0.5f}},
      {R"(<svg viewBox="0 0 300 150"/>)", {300, 150}, {0.5f, 0.5f}},
      {R"(<svg viewBox="10,10, 40,20" width="80"/>)", {80, 40}, {0.5f, 0.5f}},
      {R"(<svg width="100%" height="100%" viewBox="0 0 30 60"/>)", {30, 60}, {0.5f, 0.5f}},
      {R"(<svg width="1in" height="72pt"/>)", {96, 96}, {0.5f, 0.5f}},
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\" height=\"1\"> -->\n"
       "<!DOCTYPE svg>\n<svg\n  width=\"10\"\n  height=\"20\" data-pivot=\"0.25 1\">",
       {10, 20},
       {0.25f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.svg);
    auto h = parseSvgHeader(c.svg);
    EXPECT_FLOAT_EQ(h.pixelSize.x, c.size.x);
    EXPECT_FLOAT_EQ(h.pixelSize.y, c.size.y);
    EXPECT_FLOAT_EQ(h.pivot.x, c.pivot.x);
    EXPECT_FLOAT_EQ(h.pivot.y, c.pivot.y);
  }
}

TEST(SpriteLoader, RejectsBrokenHeadersWithAReason) {
  struct Case {
    const char* svg;
    const char* reason;
  };
  // Each reason is a fragment that the exception's text must contain, so rewording a message in
  // the parser can break this table. The html case shows that the first element has to be the svg
  // itself; one nested deeper does not count.
  const Case cases[] = {
      {"", "no <svg>"},
      {"<html><svg width='1' height='1'/></html>", "not <svg>"},
      {"<svg xmlns='x'>", "no width/height"},
      {"<svg width='a' height='2'/>", "not a length"},
      {"<svg width='2em' height='2'/>", "unknown unit"},
      {"<svg viewBox='0 0 3'/>", "four numbers"},
      {"<svg width='0' height='2'/>", "positive"},
      {"<svg width='2' height='2", "not closed"},
      {"<svg width=2 height='2'/>", "not quoted"},
      {"<svg width='2' height='2' data-pivot='1'/>", "two numbers"},
      {"<!-- never closed <svg/>", "unterminated comment"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.svg);
    try {
      parseSvgHeader(c.svg);
      // Reached when the parser returns normally; without it an accepted bad header would pass the
      // test unnoticed.
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

TEST(SpriteLoader, LoadsThroughTheCatalogue) {
  engine::Engine e({.contentDir = kContent, .settingsFile = {}, .seed = 1});
  auto box = e.assets().get<engine::SpriteAsset>("box");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->name, "box");
  EXPECT_TRUE(box->file.is_absolute());
  EXPECT_TRUE(std::filesystem::exists(box->file));
  // The picture is 200 by 100 pixels, so 100 pixels make one world unit.
  EXPECT_FLOAT_EQ(box->worldSize().x, 2);
  EXPECT_FLOAT_EQ(box->worldSize().y, 1);
  auto corner = e.assets().get<engine::SpriteAsset>("corner");
  ASSERT_TRUE(corner);
  EXPECT_EQ(corner->pivot, (Vec2{0, 0}));

  // An unknown name is an ordinary null result, while a file that exists but cannot be parsed
  // throws, naming both the file and the attribute at fault.
  EXPECT_EQ(e.assets().get<engine::SpriteAsset>("no_such_sprite"), nullptr);
  try {
    (void)e.assets().get<engine::SpriteAsset>("broken");
    ADD_FAILURE() << "a broken sprite loaded";
  } catch (const std::runtime_error& err) {
    EXPECT_NE(std::string(err.what()).find("broken.svg"), std::string::npos) << err.what();
    EXPECT_NE(std::string(err.what()).find("height"), std::string::npos) << err.what();
  }
  // Names come from content files: they must not reach outside the content folder.
  EXPECT_THROW((void)e.assets().get<engine::SpriteAsset>("../render/sprites/box"), std::runtime_error);
  // An absolute path needs its own case: joined with std::filesystem it replaces the folder in
  // front of it, without any dots in the name.
  EXPECT_THROW((void)e.assets().get<engine::SpriteAsset>("/etc/passwd"), std::runtime_error);
}

TEST(SpriteLoader, APartOfAPictureIsTheSameDocumentWithItsRootCut) {
  struct Case {
    const char* svg;
    Vec2 min, max;
    const char* root;  // the root element written, or nullptr when it cannot be cut
  };
  // Corners are fractions of the picture with y counted from the top. In the first case x starts
  // at -240 + 0.25 * 2400 = 360 and y at -180 + 0.5 * 1440 = 540, and half of each side leaves
  // 1200 by 720. Without a viewBox the picture's own pixels serve as coordinates. Other
  // attributes, such as the pivot, are carried over as written. An empty span, a corner outside
  // the picture or an unreadable size gives no part.
  const Case cases[] = {
      {R"(<svg xmlns="x" width="2400" height="1440" viewBox="-240 -180 2400 1440"><rect/></svg>)",
       {0.25f, 0.5f},
       {0.75f, 1},
       R"(<svg xmlns="x" width="1200" height="720" viewBox="360 540 1200 720"><rect/></svg>)"},
      {R"(<?xml version="1.0"?><svg viewBox='0 0 100 50' data-pivot='0 1'/>)",
       {0.5f, 0},
       {1, 0.5f},
       R"(<?xml version="1.0"?><svg data-pivot='0 1' width="50" height="25" viewBox="50 0 50 25"/>)"},
      {R"(<svg width="100" height="100"><g/></svg>)",
       {0, 0},
       {0.5f, 0.5f},
       R"(<svg width="50" height="50" viewBox="0 0 50 50"><g/></svg>)"},
      // A viewBox of another shape is fitted inside the picture with margins.
      {R"(<svg width="100" height="100" viewBox="0 0 200 100"/>)", {0, 0}, {0.5f, 0.5f}, nullptr},
      {R"(<svg width="100" height="100"/>)", {0.5f, 0}, {0.5f, 1}, nullptr},
      {R"(<svg width="100" height="100"/>)", {-0.5f, 0}, {0.5f, 1}, nullptr},
      {"<svg width='a' height='2'/>", {0, 0}, {0.5f, 0.5f}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.svg);
    auto part = engine::svgPart(c.svg, c.min, c.max);
    if (!c.root) {
      // The message is evaluated on failure alone, when the optional does hold a value, so reading
      // it here is valid.
      EXPECT_FALSE(part) << *part;
      // Skipping the rest also keeps the unreadable width away from parseSvgHeader, which would
      // throw.
      continue;
    }
    ASSERT_TRUE(part);
    EXPECT_EQ(*part, c.root);
    auto header = parseSvgHeader(*part);
    auto whole = parseSvgHeader(c.svg);
    EXPECT_FLOAT_EQ(header.pixelSize.x, whole.pixelSize.x * (c.max.x - c.min.x));
  }
}

TEST(SpriteLoader, APartMayLeaveOutTheShapesWhollyOutsideIt) {
  // The part is x 500..750 of a picture 1000 × 100; every shape is named by its fill.
  const char* svg =
      R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="100" viewBox="0 0 1000 100">
<rect width="1000" height="100" fill="everywhere"/>
<rect x="10" y="0" width="100" height="50" fill="leftRect"/>
<rect x="600" y="10" width="10" height="10" fill="insideRect"/>
<rect x="440" y="0" width="40" height="50" fill="strokeReaches" stroke="#000" stroke-width="10"/>
<rect x="440" y="0" width="40" height="50" fill="strokeNone" stroke="none" stroke-width="10"/>
<circle cx="900" cy="50" r="40" fill="rightCircle"/>
<ellipse cx="700" cy="50" rx="10" ry="5" fill="insideEllipse"/>
<line x1="0" y1="0" x2="1000" y2="100" stroke="crossingLine"/>
<path d="M 10 10 L 60 10 Q 80 40 60 80 Z" fill="leftPath"/>
<path d="M 950 10 C 960 10 990 50 990 90 H 960 V 20 Z" fill="rightPath"/>
<path d="m 10 10 l 50 0 z" fill="relativePath"/>
<polygon points="10,10 50,10 30,40" fill="leftPolygon"/>
<rect x="10" y="0" width="100" height="50" transform="translate(600 0)" fill="movedRect"/>
<rect x="10" y="0" width="100" height="50" id="named" fill="namedRect"/>
<rect x="10%" y="0" width="100" height="50" fill="percentRect"/>
<g><rect x="10" y="0" width="100" height="50" fill="groupedRect"/></g>
<!-- <rect x="10" y="0" width="100" height="50" fill="commentedRect"/> -->
</svg>)svg";
  // The last argument switches the leaving out on.
  auto part = engine::svgPart(svg, {0.5f, 0}, {0.75f, 1}, true);
  ASSERT_TRUE(part);
  struct Case {
    const char* fill;
    bool kept;
  };
  const Case cases[] = {
      {"everywhere", true},    {"leftRect", false},    {"insideRect", true},    {"strokeReaches", true},
      {"strokeNone", false},   {"rightCircle", false}, {"insideEllipse", true}, {"crossingLine", true},
      {"leftPath", false},     {"rightPath", false},   {"relativePath", true},  {"leftPolygon", false},
      {"movedRect", true},     {"namedRect", true},    {"percentRect", true},   {"groupedRect", true},
      {"commentedRect", true},
  };
  // The quotes in the search make it match a whole attribute value, so one name cannot be found
  // inside a longer one. It also finds crossingLine, which is named by its stroke.
  for (const Case& c : cases)
    EXPECT_EQ(part->find(std::string("\"") + c.fill + "\"") != std::string::npos, c.kept) << c.fill;
  EXPECT_NE(part->find("</svg>"), std::string::npos);
  // Leaving the argument off must equal passing false, and then even a shape far outside the part
  // stays in the text.
  EXPECT_EQ(*engine::svgPart(svg, {0.5f, 0}, {0.75f, 1}),
            *engine::svgPart(svg, {0.5f, 0}, {0.75f, 1}, false));
  EXPECT_NE(engine::svgPart(svg, {0.5f, 0}, {0.75f, 1})->find("leftRect"), std::string::npos)
      << "only when asked";
}
