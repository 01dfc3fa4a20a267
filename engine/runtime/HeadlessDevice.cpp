/*
 * Records opened links unless told to fail, and forwards a reported safe area to the camera.
 */
#include "engine/runtime/HeadlessDevice.h"

#include "engine/render/Camera.h"

namespace engine {

bool HeadlessDevice::openUrl(const std::string& url) {
  if (!openSucceeds) return false;
  urls.push_back(url);
  return true;
}

void HeadlessDevice::reportSafeArea(Rect pixels) {
  camera_.setSafeArea(pixels);
}

}  // namespace engine
