/*
 * Checks the draw list that the interface produces, without rendering anything. Each test builds
 * rects on the fixture's canvas, asks the UI system to collect into a list, and inspects the
 * items. Collecting appends, so a list that is used again has to be cleared first. Covered are the
 * fill range, the order across canvases, the button's state colours, and components added or
 * destroyed between frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UiTestSupport.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::DrawItem;
using engine::DrawList;

class UiDrawTest : public ::testing::Test, public uitest::UiFixture {};

TEST_F(UiDrawTest, FillAmountStaysWithinZeroAndOne) {
  auto* img = rect("Bar", {0, 0}, {400, 40})->addComponent<engine::Image>();
  img->fillMethod = engine::FillMethod::Horizontal;
  struct Case {
    float in, out;
  };
  // NaN is listed because it fails every comparison and can slip through a plain clamp; it must
  // come out as 0.
  for (Case c : {Case{0.25f, 0.25f}, Case{1.5f, 1}, Case{-0.2f, 0},
                 Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
    img->setFillAmount(c.in);
    EXPECT_FLOAT_EQ(img->fillAmount(), c.out) << c.in;
  }
  DrawList list;
  e.ui().collect(list);
  ASSERT_EQ(list.images.size(), 1u);
  EXPECT_EQ(list.images[0].fill, engine::FillMethod::Horizontal);
  // The NaN case ran last and left 0; an empty bar still yields a draw item.
  EXPECT_FLOAT_EQ(list.images[0].fillAmount, 0);
}

TEST_F(UiDrawTest, CanvasesDrawInHierarchyOrderAfterTheWorld) {
  engine::SceneObject* panel = rect("Panel", {0, 0}, {800, 600});
  panel->addComponent<engine::Image>()->color = {1, 0, 0, 1};
  auto* label = rect("Label", {0, 200}, {400, 80}, panel)->addComponent<engine::Text>();
  label->text = "3";
  label->fontSize = 60;
  rect("Hidden", {0, 0}, {10, 10}, panel)->addComponent<engine::Image>();
  e.world().find("Hidden")->setActive(false);
  rect("Icon", {0, 0}, {100, 100}, panel)->addComponent<engine::Image>()->color = {0, 1, 0, 1};
  // A second canvas on top of the first, though it was made first in no way: its order says so.
  engine::SceneObject* popup = e.world().createObject("Popup");
  // 5 against 1 for the fixture's canvas, set below, puts the popup on top.
  popup->addComponent<engine::Canvas>()->sortingOrder = 5;
  engine::SceneObject* sheet = e.world().createObject("Sheet", popup);
  sheet->addComponent<engine::Image>()->color = {0, 0, 1, 1};
  canvas->getComponent<engine::Canvas>()->sortingOrder = 1;

  // Half the 1080 reference height, so the scale is 0.5 and the label's font size of 60 is drawn
  // as 30.
  e.camera().setScreenSize(960, 540);
  DrawList list;
  list.add(engine::DrawSprite{});  // a world item already there
  e.ui().collect(list);
  // Sprite, panel, label, icon and sheet; the inactive "Hidden" adds nothing. `order` mixes the
  // kinds, while `images` and `texts` are indexed separately, so the icon is images[1] although it
  // comes fourth.
  ASSERT_EQ(list.order.size(), 5u);
  EXPECT_EQ(list.order[0].kind, DrawItem::Kind::Sprite);
  EXPECT_EQ(list.order[1].kind, DrawItem::Kind::UiImage);
  EXPECT_EQ(list.order[2].kind, DrawItem::Kind::Text);
  EXPECT_EQ(list.order[3].kind, DrawItem::Kind::UiImage);
  EXPECT_EQ(list.images[0].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(list.images[1].color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(list.images[2].color, (Color{0, 0, 1, 1}));
  EXPECT_FLOAT_EQ(list.texts[0].fontSize, 30) << "reference pixels scale with the screen height";
  EXPECT_FLOAT_EQ(list.images[2].rect.max.x, 960) << "a plain object fills its canvas";
}

TEST_F(UiDrawTest, APressedButtonLooksPressedWhileThePointerIsOnIt) {
  engine::Button* b = button("Play", {0, 0});
  auto* img = b->getComponent<engine::Image>();
  // White, so the drawn colour can be compared directly with the button's state colours.
  img->color = {1, 1, 1, 1};
  auto drawn = [&] {
    DrawList list;
    e.ui().collect(list);
    return list.images.at(0).color;
  };
  EXPECT_EQ(drawn(), (Color{1, 1, 1, 1}));
  down(screen({0, 0}));
  EXPECT_EQ(drawn(), b->pressedColor);
  // The pointer is still held; x = 500 lies outside the button's -100 to 100.
  e.input().pushMove(0, screen({500, 0}));
  frame();
  EXPECT_EQ(drawn(), (Color{1, 1, 1, 1})) << "dragged off the button";
  up(screen({500, 0}));
  b->interactable = false;
  EXPECT_EQ(drawn(), b->disabledColor);
}

// The interface keeps what it found on each object between frames: a component that joins or goes later
// is seen at once, by drawing and by taps.
TEST_F(UiDrawTest, ComponentsThatJoinOrGoAfterTheFirstFrameAreSeen) {
  engine::SceneObject* icon = rect("Icon", {0, 0}, {200, 100});
  // Lets the interface see the object while it has neither an image nor a button.
  frame();
  DrawList list;
  e.ui().collect(list);
  EXPECT_TRUE(list.images.empty());

  auto* image = icon->addComponent<engine::Image>();
  auto* button = icon->addComponent<engine::Button>();
  int clicks = 0;
  button->addListener([&] { ++clicks; });
  list.clear();
  e.ui().collect(list);
  EXPECT_EQ(list.images.size(), 1u);
  tap(screen({0, 0}));
  EXPECT_EQ(clicks, 1);

  // Only the components go; the object and its rect stay.
  e.world().destroy(image);
  e.world().destroy(button);
  list.clear();
  e.ui().collect(list);
  EXPECT_TRUE(list.images.empty()) << "gone in the frame it was destroyed";
  tap(screen({0, 0}));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
