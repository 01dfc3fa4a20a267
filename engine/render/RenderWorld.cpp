#include "engine/render/RenderWorld.h"
namespace engine {
RenderWorld::~RenderWorld() = default;
void RenderWorld::update(float) {}
void RenderWorld::collect(DrawList&) {}
long long RenderWorld::pickOrder(const SceneObject&) const { return 0; }
}  // namespace engine
