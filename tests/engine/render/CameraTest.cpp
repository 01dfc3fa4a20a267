#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"

using namespace engine;

namespace {

// The screen shapes phones and tablets have: the design rectangle must always be whole and centred.
TEST(CameraTest, EveryScreenShapeShowsTheWholeDesignRectangleCentred) {
  struct Shape {
    float w, h;
    float halfHeight, halfWidth;  // what the camera shows, world units
  };
  const Shape shapes[] = {
      {1920, 1080, 5.4f, 9.6f},   // 16:9: exactly the design
      {2400, 1080, 5.4f, 12.0f},  // 20:9 phone: more at the sides
      {1024, 768, 7.2f, 9.6f},    // 4:3 tablet: more above and below
      {1280, 800, 6.0f, 9.6f},    // 16:10
  };
  for (const Shape& s : shapes) {
    Camera cam;
    cam.setPosition({1, -2});
    cam.setScreenSize(s.w, s.h);
    std::string at = std::to_string(int(s.w)) + "x" + std::to_string(int(s.h));
    EXPECT_NEAR(cam.halfHeight(), s.halfHeight, 1e-4) << at;
    EXPECT_NEAR(cam.halfWidth(), s.halfWidth, 1e-4) << at;
    EXPECT_FLOAT_EQ(cam.designHalfHeight(), 5.4f) << at;
    Rect design = cam.designRect(), view = cam.viewRect();
    EXPECT_NEAR(design.size().x, 19.2f, 1e-4) << at;
    EXPECT_NEAR(design.size().y, 10.8f, 1e-4) << at;
    EXPECT_LE(view.min.x, design.min.x + 1e-4f) << at;
    EXPECT_LE(view.min.y, design.min.y + 1e-4f) << at;
    EXPECT_GE(view.max.x, design.max.x - 1e-4f) << at;
    EXPECT_GE(view.max.y, design.max.y - 1e-4f) << at;
    // Pixels and world units still agree both ways, and the centre stays the centre.
    Vec2 centre = cam.worldToScreen({1, -2});
    EXPECT_NEAR(centre.x, s.w / 2, 1e-3) << at;
    EXPECT_NEAR(centre.y, s.h / 2, 1e-3) << at;
    Vec2 back = cam.screenToWorld(cam.worldToScreen({4.5f, 3.25f}));
    EXPECT_NEAR(back.x, 4.5f, 1e-4) << at;
    EXPECT_NEAR(back.y, 3.25f, 1e-4) << at;
  }
}

TEST(CameraTest, ASceneOwnHalfHeightIsItsDesignAt16By9) {
  Camera cam;
  cam.setHalfHeight(3);
  cam.setScreenSize(1024, 768);
  EXPECT_FLOAT_EQ(cam.designHalfHeight(), 3);
  EXPECT_NEAR(cam.halfHeight(), 4, 1e-4);
  cam.setHalfHeight(-1);  // refused: keeps the last good value
  EXPECT_FLOAT_EQ(cam.designHalfHeight(), 3);
}

}  // namespace
