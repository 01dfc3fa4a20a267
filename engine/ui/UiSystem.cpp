#include "engine/ui/UiSystem.h"
namespace engine {
UiSystem::~UiSystem() = default;
void UiSystem::dispatch() {}
void UiSystem::collect(DrawList&) {}
bool UiSystem::click(SceneObject&, std::string& error) {
  error = "no button";
  return false;
}
std::optional<Vec2> UiSystem::rectCenter(const SceneObject&) const { return std::nullopt; }
}  // namespace engine
