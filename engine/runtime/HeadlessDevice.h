#pragma once
// The device of headless runs and tests: it does nothing but remember what it was asked, and lets a
// test play the system's part (report a safe area, fail to open links).
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/DeviceBackend.h"

namespace engine {

class Camera;

class HeadlessDevice : public DeviceBackend {
 public:
  explicit HeadlessDevice(Camera& camera) : camera_(camera) {}

  void vibrate() override { ++vibrations; }
  void setKeepScreenOn(bool on) override { keepScreenOn = on; }
  bool openUrl(const std::string& url) override;
  void quit() override { ++quits; }
  void setMultiTouchEnabled(bool on) override { multiTouch = on; }

  /// Plays the system reporting a new safe area (a rotation, a notch), in pixels.
  void reportSafeArea(Rect pixels);

  int vibrations = 0;             // vibrate() calls
  bool keepScreenOn = false;      // last value asked for
  bool multiTouch = true;         // last value asked for
  std::vector<std::string> urls;  // links handed over, in order
  int quits = 0;                  // quit() calls
  bool openSucceeds = true;       // false: openUrl reports that no app took the link

 private:
  Camera& camera_;
};

}  // namespace engine
