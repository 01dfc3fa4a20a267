/*
 * Pins down how anchors, pivot, size, offsets and local scale combine into a rectangle in screen
 * pixels. The tests set these values on rects below the fixture's canvas and compare the result
 * with coordinates worked out by hand. Rects are read straight after a change, with no frame in
 * between, so they must reflect the current values.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace {

using engine::Rect;
using engine::Vec2;

class UiRectTest : public ::testing::Test, public uitest::UiFixture {};

// Compares all four edges with a tolerance of 0.01 pixel for float rounding; `what` tells which
// rect and screen failed.
void expectRect(const Rect& r, Rect want, const std::string& what) {
  EXPECT_NEAR(r.min.x, want.min.x, 0.01) << what;
  EXPECT_NEAR(r.min.y, want.min.y, 0.01) << what;
  EXPECT_NEAR(r.max.x, want.max.x, 0.01) << what;
  EXPECT_NEAR(r.max.y, want.max.y, 0.01) << what;
}

TEST_F(UiRectTest, AnchorsFollowTheScreenScaledByHeight) {
  // A fixed rect off-centre, a stretched panel with a 20-pixel margin, a corner badge, and a child of the
  // panel anchored to its top edge.
  auto* fixed = rect("Fixed", {100, 50}, {200, 100});
  // With anchors at both ends the size is added to the parent's extent: 1920 - 40 leaves 1880,
  // from 20 to 1900.
  auto* panel = rect("Panel", {0, 0}, {-40, -40});
  auto* pr = panel->getComponent<engine::UiRect>();
  pr->anchorMin = {0, 0};
  pr->anchorMax = {1, 1};
  auto* corner = rect("Corner", {-10, 10}, {100, 100});
  auto* cr = corner->getComponent<engine::UiRect>();
  // Anchor and pivot share the corner x = 1, y = 0, so the right edge sits at 1920 - 10 = 1910 and
  // the left at 1810.
  cr->anchorMin = cr->anchorMax = {1, 0};
  cr->pivot = {1, 0};
  auto* top = rect("Top", {0, -10}, {300, 60}, panel);
  auto* tr = top->getComponent<engine::UiRect>();
  // Hangs from the panel, not the screen: the panel's top is 1060, less 10 gives 1050, and the
  // 60-pixel height reaches down to 990.
  tr->anchorMin = tr->anchorMax = {0.5f, 1};
  tr->pivot = {0.5f, 1};

  struct Screen {
    float w, h;
    Rect fixed, panel, corner, top;
  };
  // The expected values fit a scale equal to the smaller of width / 1920 and height / 1080: 1,
  // then 0.5, then 0.75. At 1440x1080 the fixed rect's centre is 720 + 100 * 0.75 = 795 and its
  // width 150, giving 720 to 870.
  Screen screens[] = {
      {1920,
       1080,
       {{960, 540}, {1160, 640}},
       {{20, 20}, {1900, 1060}},
       {{1810, 10}, {1910, 110}},
       {{810, 990}, {1110, 1050}}},
      // Twice as wide, half as high: everything at half size, anchors spread over the width.
      {3840,
       540,
       {{1920, 270}, {2020, 320}},
       {{10, 10}, {3830, 530}},
       {{3785, 5}, {3835, 55}},
       {{1845, 495}, {1995, 525}}},
      // 4:3: the design screen's width decides, so a centred element never leaves the screen.
      {1440,
       1080,
       {{720, 540}, {870, 615}},
       {{15, 15}, {1425, 1065}},
       {{1357.5f, 7.5f}, {1432.5f, 82.5f}},
       {{607.5f, 1012.5f}, {832.5f, 1057.5f}}},
  };
  for (auto& s : screens) {
    e.camera().setScreenSize(s.w, s.h);
    std::string at = std::to_string(int(s.w)) + "x" + std::to_string(int(s.h));
    expectRect(e.ui().screenRect(*fixed).value(), s.fixed, "fixed " + at);
    expectRect(e.ui().screenRect(*panel).value(), s.panel, "panel " + at);
    expectRect(e.ui().screenRect(*corner).value(), s.corner, "corner " + at);
    expectRect(top->getComponent<engine::UiRect>()->screenRect(), s.top, "top " + at);
    Vec2 c = e.ui().rectCenter(*fixed).value();
    EXPECT_NEAR(c.x, (s.fixed.min.x + s.fixed.max.x) / 2, 0.01) << at;
  }
}

TEST_F(UiRectTest, ScaleActsAboutThePivotAndReachesChildren) {
  auto* parent = rect("Parent", {0, 0}, {400, 400});
  auto* child = rect("Child", {100, 0}, {100, 100}, parent);
  parent->transform().setLocalScale({0.5f, 0.5f, 1});
  expectRect(e.ui().screenRect(*parent).value(), {{860, 440}, {1060, 640}}, "parent");
  // The parent's scale halves both the child's distance and its size: centre 960 + 50, width 50,
  // so 985 to 1035.
  expectRect(e.ui().screenRect(*child).value(), {{985, 515}, {1035, 565}}, "child");
  parent->transform().setLocalScale({0, 0, 1});
  Rect gone = e.ui().screenRect(*child).value();
  // A zero scale must collapse the width to exactly 0; a NaN would fail this comparison.
  EXPECT_EQ(gone.size().x, 0);
}

TEST_F(UiRectTest, OffsetsMoveOneCornerAndKeepTheOther) {
  auto* o = rect("Box", {0, 0}, {200, 100});
  auto* r = o->getComponent<engine::UiRect>();
  // The box starts at -100 to 100 across; moving the minimum to -150 widens it to 250 and must
  // leave the maximum at 100.
  r->setOffsetMin({-150, -50});
  EXPECT_EQ(r->offsetMin(), Vec2(-150, -50));
  EXPECT_EQ(r->offsetMax(), Vec2(100, 50));
  r->setOffsetMax({120, 80});
  EXPECT_EQ(r->offsetMin(), Vec2(-150, -50));
  EXPECT_EQ(r->offsetMax(), Vec2(120, 80));
  expectRect(r->screenRect(), {{810, 490}, {1080, 620}}, "box");
}

TEST_F(UiRectTest, OnlyRectsAndCanvasesHaveARect) {
  engine::SceneObject* world = e.world().createObject("Tree");
  // Not below a canvas, so there is no rect to report and the optional is empty.
  EXPECT_FALSE(e.ui().rectCenter(*world).has_value());
  // Without a UiRect an object below a canvas fills its parent.
  engine::SceneObject* plain = e.world().createObject("Plain", canvas);
  expectRect(e.ui().screenRect(*plain).value(), {{0, 0}, {1920, 1080}}, "plain");
  expectRect(e.ui().screenRect(*canvas).value(), {{0, 0}, {1920, 1080}}, "canvas");
}

}  // namespace
