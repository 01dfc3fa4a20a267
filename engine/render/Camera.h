#pragma once
// The orthographic main camera. A scene's `halfHeight` is its design value at 16:9; the camera always shows
// the whole design rectangle (2 * designHalfHeight tall, 16:9 of that wide), centred. A wider screen sees
// more at the sides (the height stays); a taller one sees more above and below (the half-height grows), so no
// screen shape ever crops what a child must see. Screen positions are pixels, origin bottom-left, y up.
#include "engine/core/Math.h"

namespace engine {

class Camera {
 public:
  static constexpr float kDesignHalfHeight = 5.4f;  // 1080 pixels at 100 pixels per world unit
  static constexpr float kDesignAspect = 16.0f / 9.0f;

  [[nodiscard]] Vec2 position() const { return position_; }
  void setPosition(Vec2 p) { position_ = p; }
  /// Whether the scene moves the camera over its pictures (a room panned by dragging): the window then
  /// rasterises them whole, so that a pan never waits for a rasterisation of what comes into view.
  [[nodiscard]] bool pans() const { return pans_; }
  void setPans(bool pans) { pans_ = pans; }
  /// The half-height actually shown: the design value, grown on screens narrower than 16:9.
  [[nodiscard]] float halfHeight() const {
    float a = aspect();
    return a < kDesignAspect ? halfHeight_ * kDesignAspect / a : halfHeight_;
  }
  /// The half-height of the design rectangle (world units), as the scene sets it.
  [[nodiscard]] float designHalfHeight() const { return halfHeight_; }
  void setHalfHeight(float h) { halfHeight_ = h > 0 ? h : halfHeight_; }
  [[nodiscard]] float halfWidth() const { return halfHeight() * aspect(); }
  /// The design rectangle in world units: always fully on screen and centred on the camera.
  [[nodiscard]] Rect designRect() const {
    float hw = halfHeight_ * kDesignAspect;
    return {{position_.x - hw, position_.y - halfHeight_}, {position_.x + hw, position_.y + halfHeight_}};
  }
  [[nodiscard]] float aspect() const {
    return screenHeight_ > 0 ? screenWidth_ / screenHeight_ : 16.0f / 9.0f;
  }

  [[nodiscard]] float screenWidth() const { return screenWidth_; }
  [[nodiscard]] float screenHeight() const { return screenHeight_; }
  void setScreenSize(float w, float h) {
    screenWidth_ = w > 0 ? w : 1;
    screenHeight_ = h > 0 ? h : 1;
    safeArea_ = {{0, 0}, {screenWidth_, screenHeight_}};
  }
  /// The part of the screen free of notches and rounded corners, in pixels (the whole screen by default).
  [[nodiscard]] Rect safeArea() const { return safeArea_; }
  void setSafeArea(Rect r) { safeArea_ = r; }

  /// Pixels per world unit at the current screen size.
  [[nodiscard]] float pixelsPerUnit() const { return screenHeight_ / (2 * halfHeight()); }
  [[nodiscard]] Vec2 screenToWorld(Vec2 screen) const {
    return {position_.x + (screen.x - screenWidth_ * 0.5f) / pixelsPerUnit(),
            position_.y + (screen.y - screenHeight_ * 0.5f) / pixelsPerUnit()};
  }
  [[nodiscard]] Vec2 worldToScreen(Vec2 world) const {
    return {(world.x - position_.x) * pixelsPerUnit() + screenWidth_ * 0.5f,
            (world.y - position_.y) * pixelsPerUnit() + screenHeight_ * 0.5f};
  }
  /// The world rectangle the camera shows.
  [[nodiscard]] Rect viewRect() const {
    return {{position_.x - halfWidth(), position_.y - halfHeight()},
            {position_.x + halfWidth(), position_.y + halfHeight()}};
  }

 private:
  Vec2 position_;
  bool pans_ = false;
  float halfHeight_ = kDesignHalfHeight;
  float screenWidth_ = 1920, screenHeight_ = 1080;
  Rect safeArea_{{0, 0}, {1920, 1080}};
};

}  // namespace engine
