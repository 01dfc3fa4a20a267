/*
 * Records links instead of opening them, and passes reported safe areas to the engine's camera.
 */
#include "engine/backend/headless/HeadlessDevice.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace engine {

bool HeadlessDevice::openUrl(const std::string& url) {
  // A refused link leaves urls unchanged.
  if (!openSucceeds) return false;
  urls.push_back(url);
  return true;
}

void HeadlessDevice::reportSafeArea(Rect pixels) {
  engine_.camera().setSafeArea(pixels);
}

}  // namespace engine
