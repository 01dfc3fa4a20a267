#pragma once
// An animation player driven by state names, as characters and props use it: states are its clips by
// name, each played at a speed, and the state it was in is remembered across hiding, so an object shown
// again resumes its pose instead of falling back to the default state.
//
// `currentState` is readable in scripts ("Lily".Animator.currentState): it follows what plays, also when
// a clip was started through the AnimationPlayer operations or an animation event.
#include <string>
#include <string_view>

#include "engine/render/AnimationPlayer.h"

namespace engine {

class Animator : public AnimationPlayer {
 public:
  std::string currentState;  // name of the state playing (or held); empty before the first

  static void describe(TypeBuilder<Animator>& t);
  using Component::describe;

  /// Plays the state at `stateSpeed` (1 = as drawn). An unknown name writes one log line and changes
  /// nothing, not even the speed.
  void playState(std::string_view stateName, float stateSpeed = 1);
  [[nodiscard]] bool hasState(std::string_view stateName) const { return findClip(stateName) != nullptr; }
  /// The state to resume when enabled again (taken when disabled).
  [[nodiscard]] const std::string& rememberedState() const { return remembered_; }

  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

 private:
  std::string remembered_;
};

}  // namespace engine
