// A frame is drawn again only when what it would show differs from the last frame drawn.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/RedrawGate.h"
#include "engine/render/SpriteAsset.h"

namespace {

using engine::DrawList;
using engine::RedrawGate;

// Owns the sprite assets that the draw lists point to, so it must outlive each list made by
// frame(). Two calls give separate lists with equal contents, which lets the test tell a
// comparison by content from one by list address.
struct Scene {
  engine::SpriteAsset apple{.name = "apple", .id = 1, .pixelSize = {100, 120}};
  engine::SpriteAsset button{.name = "button", .id = 2, .pixelSize = {64, 64}};

  /// A paused room under a panel: two sprites, a line, a dimmed backdrop, a button and its label.
  [[nodiscard]] DrawList frame() const {
    // The changes in the test address these items by index: sprites[0] and sprites[1] are the
    // apples, images[0] the backdrop, images[1] the button. Adding an item in between shifts what
    // they touch.
    DrawList l;
    l.cameraPosition = {3, 0};
    l.add(engine::DrawSprite{.sprite = &apple, .pixelSize = apple.pixelSize, .position = {1, -2}});
    l.add(engine::DrawSprite{
        .sprite = &apple, .pixelSize = apple.pixelSize, .position = {2, -2}, .rotation = 10});
    l.add(engine::DrawLine{.points = {{0, 0}, {1, 1}}, .width = 0.2f});
    l.add(engine::DrawUiImage{.rect = {{0, 0}, {1280, 720}}, .color = {0, 0, 0, 0.5f}});
    l.add(engine::DrawUiImage{.sprite = &button, .rect = {{600, 300}, {680, 380}}, .fillAmount = 1});
    l.add(engine::DrawText{.text = "Music", .rect = {{560, 400}, {720, 440}}});
    return l;
  }
};

TEST(RedrawGateTest, TheSamePictureIsDrawnOnceUntilSomethingInItChanges) {
  Scene scene;
  RedrawGate gate;
  DrawList shown = scene.frame();
  EXPECT_TRUE(gate.needsDrawing(shown, 1280, 720)) << "nothing was drawn yet";
  // Records the frame and window size that later calls are compared with. The variants below are
  // never passed to drawn, so this stays their reference.
  gate.drawn(shown, 1280, 720);
  EXPECT_FALSE(gate.needsDrawing(scene.frame(), 1280, 720)) << "a still screen";
  EXPECT_FALSE(gate.needsDrawing(scene.frame(), 1280, 720)) << "and the frame after";

  // The copy keeps id 1, so the address alone must count as a change. The opposite case, a new id
  // at an unchanged address, comes after the loop.
  engine::SpriteAsset elsewhere = scene.apple;  // the same picture's contents, another asset
  engine::SpriteAsset reloaded = scene.apple;
  reloaded.id = 9;
  struct Change {
    const char* what;
    std::function<void(DrawList&)> apply;
    // The defaults equal the size passed to drawn, so a variant that leaves them out differs in
    // its list alone; the first one does the reverse.
    int width = 1280, height = 720;
  };
  const std::vector<Change> changes = {
      {"the window grew", [](DrawList&) {}, 1920, 1080},
      {"the camera panned", [](DrawList& l) { l.cameraPosition.x += 0.01f; }},
      {"the camera zoomed", [](DrawList& l) { l.cameraHalfHeight = 6; }},
      {"the background colour", [](DrawList& l) { l.clearColor.r = 0.5f; }},
      {"a sprite moved a little", [](DrawList& l) { l.sprites[1].position.y += 0.001f; }},
      {"a sprite turned", [](DrawList& l) { l.sprites[1].rotation = 11; }},
      {"a sprite faded (a tween)", [](DrawList& l) { l.sprites[0].color.a = 0.99f; }},
      {"a sprite flipped", [](DrawList& l) { l.sprites[0].flipX = true; }},
      {"a sprite scaled (a clip)",
       [](DrawList& l) {
         l.sprites[0].scale = {1.01f, 1};
       }},
      {"another picture", [&](DrawList& l) { l.sprites[0].sprite = &elsewhere; }},
      {"a picture reloaded in the same place", [&](DrawList& l) { l.sprites[0].sprite = &reloaded; }},
      {"two items swapped in depth",
       [](DrawList& l) { std::swap(l.sprites[0].position, l.sprites[1].position); }},
      {"a particle appeared", [&](DrawList& l) { l.add(engine::DrawSprite{.sprite = &scene.apple}); }},
      {"a line grew",
       [](DrawList& l) {
         // The first two points stay equal, so the comparison has to notice the number of points
         // as well.
         l.lines[0].points.push_back({2, 2});
       }},
      {"a button pressed (its colour)", [](DrawList& l) { l.images[1].color.g = 0.8f; }},
      {"a progress fill", [](DrawList& l) { l.images[1].fillAmount = 0.5f; }},
      {"a panel sliding in", [](DrawList& l) { l.images[0].rect.min.y += 1; }},
      {"a label's text", [](DrawList& l) { l.texts[0].text = "Sound"; }},
      {"a label's colour", [](DrawList& l) { l.texts[0].color.a = 0.5f; }},
      {"the drawing order", [](DrawList& l) { std::swap(l.order[3], l.order[4]); }},
  };
  for (const Change& c : changes) {
    // Starting from a fresh frame keeps the changes from piling up: each must be noticed by
    // itself, even a move of 0.001.
    DrawList next = scene.frame();
    c.apply(next);
    EXPECT_TRUE(gate.needsDrawing(next, c.width, c.height)) << c.what;
  }
  // A picture freed and another made at the same address: the id tells them apart.
  scene.apple.id = 7;
  // The recorded list points to this same apple, so reading the id through its pointer now would
  // give 7 on both sides and hide the change. The gate passes only if it kept the id as it was
  // when drawn was called.
  EXPECT_TRUE(gate.needsDrawing(scene.frame(), 1280, 720)) << "an asset replaced at the same address";
  DrawList again = scene.frame();
  // Makes the frame with id 7 the new reference, so an equal frame counts as still again.
  gate.drawn(again, 1280, 720);
  EXPECT_FALSE(gate.needsDrawing(scene.frame(), 1280, 720));
  // The list and size stay equal here, so nothing but this call can make the gate ask for a
  // redraw, as is needed when the window has lost its picture.
  gate.invalidate();
  EXPECT_TRUE(gate.needsDrawing(scene.frame(), 1280, 720)) << "the window was uncovered";
}

}  // namespace
