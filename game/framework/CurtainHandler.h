#pragma once
// Curtains that a tap draws and opens, with an animation. Like a locker, closed curtains lock the items in
// the areas behind them and make those areas take nothing.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/AnimationClip.h"
#include "game/framework/TapContainer.h"

namespace game {

enum class curtainState { open = 0, close = 1 };

class CurtainHandler : public TapContainer {
 public:
  static constexpr float kUnlockDelay = 0.1f;
  /// A finger that travels farther than this share of the screen's height between its press and its
  /// lift was panning the room, not drawing the curtains.
  static constexpr float kTapSlop = 0.03f;

  engine::Ref<engine::SceneObject> CurtainObject;
  bool isColliderBased = false;
  engine::AnimationClipRef OpenClip, CloseClip;
  engine::AudioClipRef openingSound, closingSound;

  [[nodiscard]] curtainState CurrentState() const { return currentState; }
  void setCurrentState(curtainState s);

  void onEnable() override;
  void onDisable() override;
  void start() override;

  /// The curtains move on a tap (press and lift close together): a pan may begin on them.
  void OnTouchBegin(const engine::PointerEvent& press) override;
  [[nodiscard]] engine::SceneObject* hitPicture(engine::Vec2 world) override;
  void OpenTheLocker();
  void CloseTheLocker();
  void LockObjects();

  static void describe(engine::TypeBuilder<CurtainHandler>& t);

 private:
  void UnlockObjects();
  void playState(const engine::AnimationClipRef& clip);

  curtainState currentState = curtainState::close;
  engine::Rect openStateBound{}, closeStateBound{};
  bool isfirst = false;
  void onLift(const engine::PointerEvent& lift);
  int liftId_ = 0;
  bool pressed_ = false;
  engine::PointerEvent press_;
};

}  // namespace game
