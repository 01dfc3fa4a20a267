// Every scene of the build on the screen shapes phones and tablets have (16:9, 20:9, 4:3, 16:10): no pixel
// of the clear colour shows, no button lies partly off screen, no two buttons overlap. The scenes come from
// content/build.json, so a scene added to the build is checked without touching this file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlDrawer.h"
#include "engine/backend/sdl/TextCache.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/harness/HarnessTypes.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/services/HouseAdProvider.h"
#include "game/services/PopupDimmer.h"
#include "game/services/SafeAreaPanel.h"
#include "sdl/SoftwareCanvas.h"

using namespace engine;

namespace {

const std::filesystem::path kContent = std::filesystem::path(KITCHEN_TEST_DATA) / ".." / ".." / "content";

// Small pictures keep 4 shapes x every scene quick on the software renderer; all share one height.
struct Shape {
  const char* name;
  int w, h;
};
constexpr Shape kShapes[] = {{"16:9", 384, 216}, {"20:9", 480, 216}, {"4:3", 288, 216}, {"16:10", 346, 216}};
// A phone's cut-out (a camera notch or hole) on one side of the screen: as deep as a real one, 132 pixels of
// a 1080-pixel screen's short side.
struct CutOut {
  const char* side;
  float left, top, right;
};
constexpr float kCutOutDepth = 132.0f / 1080;  // of the screen's height
constexpr CutOut kCutOuts[] = {{"left", 1, 0, 0}, {"right", 0, 0, 1}, {"top", 0, 1, 0}};
// Moments checked: the first frame for the picture only (buttons may still be flying in), then twice once
// the scene's opening moves (curtains, buttons tweening in) have settled.
struct Moment {
  double at;  // seconds after the scene starts
  bool buttons;
};
constexpr Moment kMoments[] = {{0, false}, {2.5, true}, {6, true}};
constexpr double kFrame = 1.0 / 60;
// A colour no scene draws with: a pixel of it is a pixel nothing covered.
const Color kClear{1, 0, 1, 1};
const kitchen_test::Rgb kClearRgb{255, 0, 255};

std::vector<std::string> buildScenes() {
  std::ifstream in(kContent / "build.json");
  std::vector<std::string> names;
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_object() && j.contains("scenes"))
    for (auto& s : j["scenes"])
      if (s.is_string()) names.push_back(s.get<std::string>());
  return names;
}

bool isAncestor(const SceneObject* a, const SceneObject* b) {
  for (const SceneObject* p = b->parent(); p; p = p->parent())
    if (p == a) return true;
  return false;
}

std::string describe(const Rect& r) {
  std::ostringstream os;
  os << "(" << r.min.x << ", " << r.min.y << ")-(" << r.max.x << ", " << r.max.y << ")";
  return os.str();
}

bool within(const SceneObject* o, const SceneObject* root) {
  return root && (o == root || isAncestor(root, o));
}

bool intersects(const Rect& a, const Rect& b, float slack) {
  float ox = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
  float oy = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
  return ox > slack && oy > slack;
}

game::HouseAdProvider* adProvider(Engine& e) {
  for (const auto& o : e.world().objects())
    if (o->alive())
      if (auto* p = o->getComponent<game::HouseAdProvider>()) return p;
  return nullptr;
}

class ScreenShapesTest : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() {
    game::registerGameTypes();
    engine::registerHarnessTypes();  // the engine's own scenes carry its probes
  }

  /// The clear colour left on screen: how many pixels, and the first one found.
  static void expectCovered(kitchen_test::SoftwareCanvas& canvas, const Shape& s, const std::string& at) {
    int count = 0, fx = -1, fy = -1;
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x)
        if (canvas.at(x, y) == kClearRgb && count++ == 0) fx = x, fy = y;
    EXPECT_EQ(count, 0) << at << ": the clear colour shows, first at screen (" << fx << ", " << fy
                        << ") from the bottom left";
  }

  /// A button a tap can reach somewhere on it: one behind a panel (a popup's backdrop takes every tap over
  /// it) is not one a child can press now. Two buttons that overlap are each reachable beside the overlap.
  static bool reachable(Engine& e, const SceneObject& button, const Rect& rect) {
    constexpr int kSamples = 5;
    for (int i = 0; i < kSamples; ++i)
      for (int j = 0; j < kSamples; ++j) {
        Vec2 p{rect.min.x + rect.size().x * (i + 0.5f) / kSamples,
               rect.min.y + rect.size().y * (j + 0.5f) / kSamples};
        for (const SceneObject* o = e.ui().raycast(p); o; o = o->parent())
          if (const Button* b = o->getComponent<Button>(); b && b->enabled()) {
            if (o == &button) return true;
            break;
          }
      }
    return false;
  }

  /// Buttons a child can press now must be whole on screen and apart from one another.
  static void expectButtonsPlaced(Engine& e, const Shape& s, const std::string& at) {
    struct Placed {
      const SceneObject* object;
      Rect rect;
    };
    constexpr float kSlack = 1;  // pixels of rounding
    // While the advertising strip shows, no button of the scene lies under it.
    game::HouseAdProvider* ads = adProvider(e);
    const SceneObject* strip = ads ? ads->banner.get() : nullptr;
    std::optional<Rect> stripRect;
    if (strip && strip->activeInHierarchy()) stripRect = e.ui().screenRect(*strip);
    std::vector<Placed> buttons;
    for (const auto& o : e.world().objects()) {
      const Button* b = o->getComponent<Button>();
      if (!o->alive() || !b || !b->enabled() || !o->activeInHierarchy() || within(o.get(), strip)) continue;
      auto rect = e.ui().screenRect(*o);
      if (!rect || rect->size().x < 1 || rect->size().y < 1) continue;  // scaled to nothing: not there yet
      if (stripRect) {
        EXPECT_FALSE(intersects(*rect, *stripRect, kSlack))
            << at << ": button \"" << o->name() << "\" " << describe(*rect)
            << " lies under the advertising strip " << describe(*stripRect);
      }
      if (reachable(e, *o, *rect)) buttons.push_back({o.get(), *rect});
    }
    for (const Placed& p : buttons) {
      bool inside = p.rect.min.x >= -kSlack && p.rect.min.y >= -kSlack && p.rect.max.x <= s.w + kSlack &&
                    p.rect.max.y <= s.h + kSlack;
      EXPECT_TRUE(inside) << at << ": button \"" << p.object->name() << "\" at " << describe(p.rect)
                          << " is partly off the " << s.w << "x" << s.h << " screen";
    }
    for (size_t i = 0; i < buttons.size(); ++i)
      for (size_t j = i + 1; j < buttons.size(); ++j) {
        const Placed &a = buttons[i], &b = buttons[j];
        if (isAncestor(a.object, b.object) || isAncestor(b.object, a.object)) continue;
        EXPECT_FALSE(intersects(a.rect, b.rect, kSlack))
            << at << ": buttons \"" << a.object->name() << "\" " << describe(a.rect) << " and \""
            << b.object->name() << "\" " << describe(b.rect) << " overlap";
      }
  }
};

TEST_P(ScreenShapesTest, EveryShapeIsCoveredAndItsButtonsAreWholeAndApart) {
  const std::string scene = GetParam();
  for (const Shape& s : kShapes) {
    Engine e({.contentDir = kContent, .settingsFile = {}, .seed = 1});
    ASSERT_TRUE(e.scenes().loadBuildList());
    e.camera().setScreenSize(static_cast<float>(s.w), static_cast<float>(s.h));
    ASSERT_TRUE(e.scenes().loadNow(scene)) << scene;

    kitchen_test::SoftwareCanvas canvas(s.w, s.h);
    ASSERT_TRUE(canvas.ok()) << SDL_GetError();
    sdl::SdlDrawerDef def;
    def.fontFile = sdl::TextCache::findFont(kContent);
    sdl::SdlDrawer drawer(canvas.renderer(), def);
    DrawList list;

    double now = 0;
    for (const Moment& moment : kMoments) {
      // The first frame starts the scene; later moments run on from there.
      do {
        e.frame(kFrame);
        now += kFrame;
      } while (now < moment.at && !e.quitRequested());
      std::string at = scene + " at " + s.name + " after " + std::to_string(moment.at) + " s";
      list.clear();
      list.cameraPosition = e.camera().position();
      list.cameraHalfHeight = e.camera().halfHeight();
      e.render().collect(list);
      e.ui().collect(list);
      list.clearColor = kClear;
      drawer.draw(list);
      expectCovered(canvas, s, at);
      if (moment.buttons) expectButtonsPlaced(e, s, at);
    }
  }
}

// Whatever a scene shows later (popups and their backdrops, end-of-game buttons, hints: everything in a
// canvas that is hidden once the scene has started) must not come up under the advertising strip, which lies
// over every scene; only the network's own full-screen cards may cover it. Layout only: nothing is opened.
TEST_P(ScreenShapesTest, WhatAppearsLaterStaysClearOfTheAdvertisingStrip) {
  const std::string scene = GetParam();
  for (const Shape& s : kShapes) {
    Engine e({.contentDir = kContent, .settingsFile = {}, .seed = 1});
    ASSERT_TRUE(e.scenes().loadBuildList());
    e.camera().setScreenSize(static_cast<float>(s.w), static_cast<float>(s.h));
    ASSERT_TRUE(e.scenes().loadNow(scene)) << scene;
    e.frame(kFrame);
    game::HouseAdProvider* ads = adProvider(e);
    if (!ads || !ads->banner) GTEST_SKIP() << scene << " has no advertising strip";
    auto strip = e.ui().screenRect(*ads->banner);
    ASSERT_TRUE(strip);
    std::string at = scene + " at " + s.name;
    for (const auto& o : e.world().objects()) {
      if (!o->alive() || o->activeSelf() || within(o.get(), ads->banner.get()) ||
          within(o.get(), ads->interstitial.get()) || within(o.get(), ads->rewarded.get()))
        continue;
      // Each hidden root once, with everything below it.
      bool hiddenAbove = false;
      for (const SceneObject* p = o->parent(); p && !hiddenAbove; p = p->parent())
        hiddenAbove = !p->activeSelf();
      if (hiddenAbove) continue;
      std::vector<const SceneObject*> todo{o.get()};
      while (!todo.empty()) {
        const SceneObject* x = todo.back();
        todo.pop_back();
        for (const SceneObject* c : x->children()) todo.push_back(c);
        bool drawn =
            x->getComponent<engine::Image>() || x->getComponent<engine::Text>() || x->getComponent<Button>();
        if (!drawn) continue;
        auto r = e.ui().screenRect(*x);
        if (!r || r->size().x < 1 || r->size().y < 1) continue;
        EXPECT_FALSE(intersects(*r, *strip, 1))
            << at << ": \"" << x->name() << "\" (shown later, under \"" << o->name() << "\") at "
            << describe(*r) << " would lie under the advertising strip " << describe(*strip);
      }
    }
  }
}

// With a cut-out at the left, the right or the top, on the three shapes phones and tablets have, every button
// a child can press now and every card or strip of a panel fitted to the safe area (a popup's card, the
// advertising strip, the selection screen's chain cards) lies clear of it.
TEST_P(ScreenShapesTest, WithACutOutNoButtonOrCardLiesUnderIt) {
  const std::string scene = GetParam();
  for (const Shape& s : kShapes) {
    if (std::string(s.name) == "16:10") continue;
    for (const CutOut& cut : kCutOuts) {
      Engine e({.contentDir = kContent, .settingsFile = {}, .seed = 1});
      ASSERT_TRUE(e.scenes().loadBuildList());
      e.camera().setScreenSize(static_cast<float>(s.w), static_cast<float>(s.h));
      const float depth = kCutOutDepth * static_cast<float>(s.h);
      e.device().simulateCutOuts(SafeAreaInsets{cut.left * depth, cut.top * depth, cut.right * depth, 0});
      const float w = static_cast<float>(s.w), h = static_cast<float>(s.h);
      const Rect notch = cut.left > 0    ? Rect{{0, 0}, {depth, h}}
                         : cut.right > 0 ? Rect{{w - depth, 0}, {w, h}}
                                         : Rect{{0, h - depth}, {w, h}};
      ASSERT_TRUE(e.scenes().loadNow(scene)) << scene;
      double now = 0;
      for (const Moment& moment : kMoments) {
        if (!moment.buttons) continue;
        while (now < moment.at && !e.quitRequested()) {
          e.frame(kFrame);
          now += kFrame;
        }
        const std::string at = scene + " at " + s.name + " with a cut-out at the " + cut.side + " after " +
                               std::to_string(moment.at) + " s";
        for (const auto& o : e.world().objects()) {
          if (!o->alive() || !o->activeInHierarchy()) continue;
          const Button* b = o->getComponent<Button>();
          const bool button = b && b->enabled();
          const SceneObject* parent = o->parent();
          const bool card = !button && o->getComponent<engine::Image>() &&
                            !o->getComponent<game::PopupDimmer>() && parent &&
                            parent->getComponent<game::SafeAreaPanel>();
          if (!button && !card) continue;
          auto rect = e.ui().screenRect(*o);
          if (!rect || rect->size().x < 1 || rect->size().y < 1) continue;
          if (button && !reachable(e, *o, *rect)) continue;
          EXPECT_FALSE(intersects(*rect, notch, 1))
              << at << ": " << (button ? "button" : "card") << " \"" << o->name() << "\" " << describe(*rect)
              << " lies under the cut-out " << describe(notch);
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Build, ScreenShapesTest, ::testing::ValuesIn(buildScenes()),
                         [](const auto& info) { return info.param; });

}  // namespace
