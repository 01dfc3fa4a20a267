#pragma once
// Device and app services of the platform; the headless fake records what it was asked.
#include <string>

#include "engine/core/Math.h"

namespace engine {

class DeviceBackend {
 public:
  virtual ~DeviceBackend() = default;
  virtual void vibrate() = 0;
  virtual void setKeepScreenOn(bool on) = 0;
  /// False when the link could not be handed to the system.
  virtual bool openUrl(const std::string& url) = 0;
  virtual void quit() = 0;
};

}  // namespace engine
