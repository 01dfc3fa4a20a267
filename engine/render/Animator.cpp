/*
 * Keeps currentState in step with the base player's clip name, and on enabling plays the clip name
 * taken at disabling if another is current.
 */
#include "engine/render/Animator.h"

namespace engine {

void Animator::describe(TypeBuilder<Animator>& t) {
  t.base<AnimationPlayer>();
  t.field("currentState", &Animator::currentState);
}

void Animator::playState(std::string_view stateName, float stateSpeed) {
  if (!hasState(stateName)) {
    play(stateName);  // writes the log line
    return;
  }
  // Set before play, so a state already playing takes the new speed without restarting.
  speed = stateSpeed;
  play(stateName);
  currentState = currentClipName();
}

void Animator::onEnable() {
  AnimationPlayer::onEnable();
  if (!remembered_.empty() && hasState(remembered_) && currentClipName() != remembered_) play(remembered_);
  currentState = currentClipName();
}

void Animator::onDisable() {
  remembered_ = currentClipName();
  AnimationPlayer::onDisable();
}

void Animator::lateUpdate() {
  if (currentState != currentClipName()) currentState = currentClipName();
}

}  // namespace engine
