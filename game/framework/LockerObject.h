#pragma once
// A cupboard, wardrobe or oven door that a tap opens and closes. While it is closed the items lying in the
// areas it governs cannot be dragged and the areas take nothing (their colliders are off, optionally they
// are hidden). It either turns about its vertical axis (a door seen from the front) or swaps pictures.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/framework/TapContainer.h"

namespace game {

enum class lockerState { open = 0, close = 1 };

class LockerObject : public TapContainer {
 public:
  static constexpr float kTurnSeconds = 1;
  static constexpr float kUnlockDelay = 0.1f;

  bool isAngleBased = true;
  float rotationAngleY = 0;
  std::vector<engine::Ref<engine::SceneObject>> OpenStateImage;
  engine::Ref<engine::SceneObject> CloseStateImage;
  bool isColliderBased = false;
  engine::AudioClipRef openingSound, closingSound;

  [[nodiscard]] lockerState CurrentState() const { return currentState; }
  /// Stores the state and opens or closes the locker to match.
  void setCurrentState(lockerState s);

  void start() override;

  void OnTouchBegin(const engine::PointerEvent& press) override;
  [[nodiscard]] engine::SceneObject* hitPicture(engine::Vec2 world) override;
  void OpenTheLocker();
  void CloseTheLocker();
  void LockObjects();

  static void describe(engine::TypeBuilder<LockerObject>& t);

 private:
  void UnlockObjects();

  lockerState currentState = lockerState::close;
  float defaultRotationY = 0;
  bool stop = false;
  std::vector<engine::Rect> openStateBound;
  engine::Rect closeStateBound{};
  bool isfirst = false;
};

}  // namespace game
