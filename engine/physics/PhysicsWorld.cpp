#include "engine/physics/PhysicsWorld.h"
namespace engine {
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::step(float) {}
void PhysicsWorld::dispatchPointer() {}
std::optional<Vec2> PhysicsWorld::colliderCenter(const SceneObject&) const { return std::nullopt; }
}  // namespace engine
