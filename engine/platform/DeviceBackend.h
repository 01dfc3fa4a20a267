#pragma once
// Device and app services of the platform; the headless fake records what it was asked.
//
// The engine's Device does the checking (which links may be opened), the tracing and the engine-side
// state (multi-touch, safe area, reachability); a backend only hands the request to the system.
#include <string>

#include "engine/core/Math.h"

namespace engine {

/// Screen edges taken by cut-outs and rounded corners, in pixels.
struct SafeAreaInsets {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const SafeAreaInsets&) const = default;
};

class DeviceBackend {
 public:
  virtual ~DeviceBackend() = default;
  virtual void vibrate() = 0;
  virtual void setKeepScreenOn(bool on) = 0;
  /// False when the link could not be handed to the system. Only called with links Device accepted.
  virtual bool openUrl(const std::string& url) = 0;
  virtual void quit() = 0;
  /// Told when the game switches multi-touch (the engine's Input already filters touches).
  virtual void setMultiTouchEnabled(bool on) {}
  /// Cut-outs the system reports (none on a desktop window). A simulated phone
  /// (Device::simulateCutOuts) takes their place.
  [[nodiscard]] virtual SafeAreaInsets cutOuts() const { return {}; }
};

}  // namespace engine
