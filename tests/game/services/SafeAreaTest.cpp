#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
#include "game/services/SafeAreaDetection.h"
#include "game/services/SafeAreaPanel.h"
#include "tests/game/services/ServicesTestSupport.h"

namespace {

class SafeArea : public servicestest::Fixture {
 public:
  // The scene has to be loaded here because panel() hangs its objects under that scene's Canvas.
  SafeArea() {
    e.camera().setScreenSize(2400, 1080);
    load();
    e.world().createObject("Detector")->addComponent<game::SafeAreaDetection>();
  }
  /// A full-screen panel under the test scene's canvas.
  engine::UiRect& panel(const std::string& name) {
    engine::SceneObject* o = e.world().createObject(name, find("Canvas"));
    auto* rect = o->addComponent<engine::UiRect>();
    // Anchors at opposite corners with no extra size make the rectangle fill its parent.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->size = {0, 0};
    // Added last: the panel fits itself on creation when a cut-out exists, and setting the anchors
    // afterwards would undo that.
    o->addComponent<game::SafeAreaPanel>();
    return *rect;
  }
};

void expectAnchors(const engine::UiRect& r, engine::Vec2 min, engine::Vec2 max) {
  EXPECT_NEAR(r.anchorMin.x, min.x, 1e-5);
  EXPECT_NEAR(r.anchorMin.y, min.y, 1e-5);
  EXPECT_NEAR(r.anchorMax.x, max.x, 1e-5);
  EXPECT_NEAR(r.anchorMax.y, max.y, 1e-5);
}

TEST(SafeAreaPanel, AScreenWithoutCutOutsGivesTheWholeScreen) {
  SafeArea s;
  engine::UiRect& r = s.panel("Panel");
  // Odd anchors show that RefreshPanel replaces them instead of adjusting them.
  r.anchorMin = {0.3f, 0.3f};  // whatever the scene said
  s.find("Panel")->getComponent<game::SafeAreaPanel>()->RefreshPanel(s.e.device().safeArea());
  expectAnchors(r, {0, 0}, {1, 1});
}

// A cut-out (a rotation, a notch) moves every enabled panel within one frame; a disabled one keeps its
// anchors, also when it is enabled again, until the next change is announced.
TEST(SafeAreaPanel, EnabledPanelsFollowACutOutWithinOneFrameDisabledOnesKeepTheirAnchors) {
  SafeArea s;
  engine::UiRect& a = s.panel("A");
  engine::UiRect& b = s.panel("B");
  engine::UiRect& off = s.panel("Off");
  s.find("Off")->getComponent<game::SafeAreaPanel>()->setEnabled(false);
  s.frame();

  s.e.device().simulateCutOuts(engine::SafeAreaInsets{.left = 120, .top = 0, .right = 60, .bottom = 54});
  s.frame();
  // Left 120 / 2400 = 0.05, bottom 54 / 1080 = 0.05, right (2400 - 60) / 2400 = 0.975, and no top
  // inset leaves 1. The y axis therefore runs upwards from the bottom edge.
  for (engine::UiRect* r : {&a, &b}) expectAnchors(*r, {0.05f, 0.05f}, {0.975f, 1});
  expectAnchors(off, {0, 0}, {1, 1});
  EXPECT_NEAR(a.screenRect().min.x, 120, 0.01);
  EXPECT_NEAR(a.screenRect().max.x, 2340, 0.01);

  s.find("Off")->getComponent<game::SafeAreaPanel>()->setEnabled(true);
  s.frame();
  expectAnchors(off, {0, 0}, {1, 1});
  // Removing the cut-outs is itself a change, so the panel enabled again now follows with the
  // others.
  s.e.device().simulateCutOuts(std::nullopt);
  s.frame();
  for (engine::UiRect* r : {&a, &b, &off}) expectAnchors(*r, {0, 0}, {1, 1});
}

// A panel made while a cut-out is already there fits at once, before its first frame.
TEST(SafeAreaPanel, APanelMadeOnANotchedScreenFitsAtCreation) {
  SafeArea s;
  s.e.device().simulateCutOuts(engine::SafeAreaInsets{.left = 0, .top = 108, .right = 0, .bottom = 0});
  engine::UiRect& r = s.panel("Late");
  // Only the top edge moves: (1080 - 108) / 1080 = 0.9. No frame has run since the panel was made.
  expectAnchors(r, {0, 0}, {1, 0.9f});
}

// Insets no real cut-out has (half the screen, or a left and a right one that overlap) are clamped to a
// quarter of the screen on each side: the middle half of the design stays on screen, never a panel of no
// size at one edge.
TEST(SafeAreaPanel, OversizedOrOverlappingInsetsLeaveTheMiddleOnScreen) {
  struct Case {
    const char* what;
    engine::SafeAreaInsets insets;
    engine::Vec2 min, max;
  };
  for (const Case& c :
       {Case{"overlapping", {.left = 1500, .top = 0, .right = 1500, .bottom = 0}, {0.25f, 0}, {0.75f, 1}},
        Case{"oversized top", {.left = 0, .top = 900, .right = 0, .bottom = 0}, {0, 0}, {1, 0.75f}},
        Case{"a real notch", {.left = 132, .top = 0, .right = 0, .bottom = 0}, {0.055f, 0}, {1, 1}}}) {
    SCOPED_TRACE(c.what);
    SafeArea s;
    s.e.device().simulateCutOuts(c.insets);
    expectAnchors(s.panel("Panel"), c.min, c.max);
  }
}

// A panel naming the size of what it holds shrinks about its pivot until that fits the safe area whole, and
// grows back (never beyond its own size) when the cut-out goes.
TEST(SafeAreaPanel, APanelWithAFitSizeShrinksToKeepItsContentWhole) {
  SafeArea s;
  s.e.camera().setScreenSize(1920, 1080);
  s.e.device().simulateCutOuts(engine::SafeAreaInsets{.left = 192, .top = 0, .right = 0, .bottom = 0});
  engine::UiRect& r = s.panel("Cards");
  auto* fit = s.find("Cards")->getComponent<game::SafeAreaPanel>();
  fit->fitSize = {1800, 480};
  fit->RefreshPanel(s.e.device().safeArea());
  EXPECT_NEAR(s.find("Cards")->transform().localScale().x, 1728.0f / 1800, 1e-4);
  EXPECT_NEAR(r.screenRect().center().x, 192 + 1728 / 2.0f, 0.5);
  s.e.device().simulateCutOuts(std::nullopt);
  fit->RefreshPanel(s.e.device().safeArea());
  EXPECT_FLOAT_EQ(s.find("Cards")->transform().localScale().x, 1);
}

TEST(SafeAreaDetection, RaisesOnlyOnAChangeAndOnlyWithListeners) {
  servicestest::Fixture f;
  f.e.camera().setScreenSize(1920, 1080);
  f.e.world().createObject("Detector")->addComponent<game::SafeAreaDetection>();
  f.frame();
  std::vector<engine::Rect> seen;
  f.e.device().setSafeArea({{0, 0}, {1800, 1080}});
  f.frame();  // nobody listening: tracked, not raised
  int id =
      game::SafeAreaDetection::OnSafeAreaChanged(engine::Context::current()).add([&](const engine::Rect& r) {
        seen.push_back(r);
      });
  f.frame();
  EXPECT_TRUE(seen.empty());
  f.e.device().setSafeArea({{90, 0}, {1830, 1080}});
  f.frame();
  f.frame();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].min, engine::Vec2(90, 0));
  EXPECT_EQ(seen[0].max, engine::Vec2(1830, 1080));
  game::SafeAreaDetection::OnSafeAreaChanged(engine::Context::current()).remove(id);
  f.e.device().setSafeArea({{0, 0}, {1920, 1080}});
  f.frame();
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
