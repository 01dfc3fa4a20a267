#include "engine/time/TweenManager.h"
namespace engine {
TweenManager::~TweenManager() = default;
void TweenManager::update(float, float) {}
void TweenManager::killAll() {}
}  // namespace engine
