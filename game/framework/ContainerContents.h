#pragma once
// What the containers of a room (lockers, curtains, cell doors) share: the tap gate, the world point of a
// press, the box of a picture or a collider, and the locking of the items that lie in the areas they govern.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerEvent.h"
#include "engine/physics/Collider.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace game {

/// False while the settings panel is open, a mini-game owns the input or an item is being dragged: a
/// container then ignores the press.
[[nodiscard]] bool containerTapAllowed();
/// How high `picture` is drawn under the press (PointerRouter::drawnKey): a container's bid for a press
/// that lands on one of its pictures.
[[nodiscard]] long long pressKeyOf(engine::Engine& e, const engine::SceneObject& picture,
                                   const engine::PointerEvent& press);
/// A container takes the press: the camera does not pan and nothing is lifted while this finger is down.
void takeTouch(engine::Engine& e, const engine::PointerEvent& press, engine::Component& owner);
/// World box of a collider (box, circle or capsule: its object's scale applied, rotation ignored); an empty
/// box at the object when the collider has no extent.
[[nodiscard]] engine::Rect colliderBounds(const engine::Collider& c);
/// World box of an object's picture: its 2D collider when `fromCollider`, else its sprite renderer.
[[nodiscard]] engine::Rect pictureBounds(engine::SceneObject& o, bool fromCollider);
/// Sets isAllowToDrag on the items lying at the anchor points of each governed area (point i is the area's
/// child i; the item at a point is that point's child 0), or on every child of an area without points.
/// `wholeSubtree` also sets it on every item in the area's active subtree. Colliders without an area are
/// skipped.
void setGovernedItemsDraggable(const std::vector<engine::Ref<engine::Collider>>& areas, bool allowed,
                               bool pointsOnly, bool wholeSubtree);
/// Plays a clip on the scene's effect channel (nothing for none).
void playEffect(const engine::AudioClipRef& clip);
/// The pointer-up of a container: clears the pan lock unless the input belongs to a panel (the finger's
/// claim ends by itself); a container that works on its own also ends the drag's lock
/// (ItemMover::endDragLock()).
void releaseContainerLocks(bool alsoWhileDragging);

}  // namespace game
