#include "engine/platform/Device.h"
namespace engine {
Device::~Device() = default;
}  // namespace engine
