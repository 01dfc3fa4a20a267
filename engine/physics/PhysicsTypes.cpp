#include "engine/physics/PhysicsTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void registerPhysicsTypes() {
  auto& types = TypeRegistry::global();
  // The base, so content and scripts can ask for "any collider".
  types.add<Collider>("Collider");
  types.add<BoxCollider>("BoxCollider");
  types.add<CircleCollider>("CircleCollider");
  types.add<CapsuleCollider>("CapsuleCollider");
  types.add<Rigidbody>("Rigidbody");
}

}  // namespace engine
