/*
 * Checks that a touch which hits nothing shows a short ripple under the finger, while a press on a
 * collider or a button shows none. The scene holds one of each kind of target, and taps go through
 * the input queue in screen coordinates, converted from world coordinates where that is handier.
 * Ripples are counted as the active children of the ripple object.
 */
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/shell/TouchRipple.h"

namespace {

// A collider object that counts its presses, a button in the top-left corner, and the ripple.
struct Scene : shelltest::ShellFixture {
  struct Counter : engine::Component {
    int downs = 0;
    void onPointerDown() override { ++downs; }
  };
  Counter* knife = nullptr;
  game::TouchRipple* ripple = nullptr;

  Scene() {
    // A fixed screen size is needed before any tap, since the world and screen positions used here
    // depend on it.
    e.camera().setScreenSize(1920, 1080);
    engine::SceneObject* k = e.world().createObject("knife");
    k->transform().setPosition({3, 0, 0});
    k->addComponent<engine::BoxCollider>()->size = {2, 1};
    knife = k->addComponent<Counter>();
    engine::SceneObject* canvas = e.world().createObject("Canvas");
    canvas->addComponent<engine::Canvas>();
    engine::SceneObject* b = e.world().createObject("Button", canvas);
    auto* r = b->addComponent<engine::UiRect>();
    r->anchorMin = r->anchorMax = {0, 1};
    r->size = {200, 200};
    // The centre lies 150 right of and 150 below the top-left corner. On a screen 1080 high that
    // is y 930, the point tapped in the last test.
    b->transform().setLocalPosition({150, -150, 0});
    b->addComponent<engine::Image>();
    b->addComponent<engine::Button>();
    ripple = e.world().createObject("TouchRipple")->addComponent<game::TouchRipple>();
    ripple->sprite = sprite("touchRipple");
    frame();
  }
  void tapWorld(engine::Vec2 world) { tapScreen(e.camera().worldToScreen(world)); }
  void tapScreen(engine::Vec2 p) {
    e.input().pushDown(0, p);
    frame();
    e.input().pushUp(0, p);
    frame();
  }
  /// The ripples showing now.
  std::vector<engine::SceneObject*> shown() {
    // Finished ripples stay as inactive children to be used again, so counting children alone
    // would give the wrong number.
    std::vector<engine::SceneObject*> out;
    for (engine::SceneObject* c : ripple->object().children())
      if (c->activeSelf()) out.push_back(c);
    return out;
  }
};

TEST(TouchRippleTest, AMissShowsARippleWhereTheFingerWasAndItFadesAway) {
  Scene s;
  s.tapWorld({-4, 2});
  auto shown = s.shown();
  ASSERT_EQ(shown.size(), 1u);
  // The position goes from world to screen and back, so a small rounding error is allowed.
  EXPECT_NEAR(shown[0]->transform().position().x, -4, 0.01);
  EXPECT_NEAR(shown[0]->transform().position().y, 2, 0.01);
  EXPECT_LT(shown[0]->requireComponent<engine::SpriteRenderer>().sortingOrder, 0) << "under every plaything";
  EXPECT_TRUE(s.soundOps().empty()) << "a ripple is silent";
  // 36 frames are enough for the ripple to be switched off again.
  s.advance(0.6f);
  EXPECT_TRUE(s.shown().empty());
  // Quick misses each get one, while the pool lasts.
  for (float x : {-6.f, -4.f, -2.f}) s.tapWorld({x, -3});
  // Three taps take six frames, a tenth of a second, so the first ripple is still showing when the
  // third appears.
  EXPECT_EQ(s.shown().size(), 3u);
}

TEST(TouchRippleTest, APressOnSomethingShowsNoneAndStillReachesIt) {
  Scene s;
  s.tapWorld({3, 0});
  // Exactly one press: the ripple's own look at the touch neither swallows nor doubles it.
  EXPECT_EQ(s.knife->downs, 1);
  EXPECT_TRUE(s.shown().empty());
  s.tapScreen({150, 930});  // the button
  EXPECT_TRUE(s.shown().empty());
}

}  // namespace
