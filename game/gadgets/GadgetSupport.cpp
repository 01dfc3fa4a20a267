/*
 * Joins the gadgets to the sound manager, the pointer router and the physics world. A gadget
 * registers a bid with bidForPresses, keeps the id to remove it later, and asks boxContains or
 * pressedOn whether a press is on it or its own.
 */
#include "game/gadgets/GadgetSupport.h"

#include <algorithm>

#include "engine/input/PointerRouter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "game/state/SoundManager.h"

namespace game::gadgets {

void playEffect(const engine::AudioClipRef& clip) {
  if (clip && SoundManager::instance(engine::Context::current()))
    SoundManager::instance(engine::Context::current())->PlayEffect(clip);
}

engine::Vec2 pointerWorld(engine::Engine& e) {
  return e.pointer().primary().event.world;
}

int bidForPresses(engine::Component& owner, std::function<const engine::SceneObject*(engine::Vec2)> picture) {
  engine::PointerRouter& router = owner.engine().pointer();
  return router.addPressTarget(
      owner,
      [&router, picture = std::move(picture)](const engine::PointerEvent& p) -> std::optional<long long> {
        const engine::SceneObject* hit = picture(p.world);
        // No picture under the point means no bid at all; otherwise the bid is the key of the
        // picture as drawn at that point.
        if (!hit) return std::nullopt;
        return router.drawnKey(*hit, p.world);
      });
}

bool pressedOn(engine::Engine& e, const engine::Component& owner) {
  const engine::PointerRouter::Primary p = e.pointer().primary();
  return p.down && p.event.isFor(&owner);
}

bool boxContains(const engine::BoxCollider& box, engine::Vec2 p) {
  // A box the physics world does not hold is answered without a query.
  if (!box.registered()) return false;
  // The physics world knows where the box is this frame, scale and turn included.
  std::vector<engine::Collider*> under = box.engine().physics().overlapPoint(p);
  // Compared by address, so other colliders over the same point make no difference.
  return std::find(under.begin(), under.end(), &box) != under.end();
}

}  // namespace game::gadgets
