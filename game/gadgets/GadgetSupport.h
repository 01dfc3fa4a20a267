#pragma once
// Small helpers the room gadgets share: levels drawn "with adjustable size", the primary pointer in the
// world, and the plain checks the machines make on their anchor points.
#include <functional>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
class Engine;
class BoxCollider;
class Component;
}  // namespace engine

namespace game::gadgets {

/// Plays a clip through the game's sound manager (so the sound setting holds), if there is one.
void playEffect(const engine::AudioClipRef& clip);

// A level (water in the can, juice in the jug or the glass) is a sprite drawn one world unit high with its
// pivot at the bottom; its drawn size is its object's local scale, so a height of 0.66 is a scale y of
// 0.66 and the width stays whatever the scene gave it.
[[nodiscard]] inline float levelHeight(const engine::SpriteRenderer& level) {
  return level.transform().localScale().y;
}
inline void setLevelHeight(engine::SpriteRenderer& level, float height) {
  engine::Vec3 s = level.transform().localScale();
  level.transform().setLocalScale({s.x, height, s.z});
}

/// The primary pointer's world point (z 0), seen through the main camera.
[[nodiscard]] engine::Vec2 pointerWorld(engine::Engine& e);

/// Makes `owner` a press target of the room: `picture(world point)` names what of it a press there lands
/// on (nullptr: it would not take the press), and it bids as high as that is drawn there, so a press on an
/// item in front of the machine lifts the item and leaves the machine alone. Returns the id for
/// PointerRouter::removePressTarget().
int bidForPresses(engine::Component& owner, std::function<const engine::SceneObject*(engine::Vec2)> picture);
/// The primary pointer went down this frame, and the press belongs to `owner`.
[[nodiscard]] bool pressedOn(engine::Engine& e, const engine::Component& owner);

/// Whether the box collider's world bounds hold `p` (a disabled or hidden collider holds nothing).
[[nodiscard]] bool boxContains(const engine::BoxCollider& box, engine::Vec2 p);

[[nodiscard]] inline bool hasChild(const engine::SceneObject& o) {
  return !o.children().empty();
}

}  // namespace game::gadgets
