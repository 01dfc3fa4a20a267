/*
 * Makes the spoon draggable again after a pour, by way of the Sauce2 found in the world; without
 * one the event does nothing.
 */
#include "game/minigames/sauce_mixing/AnimationEventsScript.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "game/minigames/sauce_mixing/Sauce2.h"

namespace game {

namespace {
constexpr engine::Vec3 kSpoonAtRest{-0.05f, 4.58f, 0};
}  // namespace

void AnimationEventsScript::EnabledragInAnimationEvent() {
  Sauce2* scene = engine().world().findComponent<Sauce2>();
  if (!scene) return;
  engine::SceneObject& spoon = *scene->Spoon;
  // The position is set first because the new handle keeps the spot the spoon has when it is
  // added.
  spoon.transform().setLocalPosition(kSpoonAtRest);
  scene->addHandle(spoon);
}

void AnimationEventsScript::describe(engine::TypeBuilder<AnimationEventsScript>& t) {
  t.op("EnabledragInAnimationEvent", &AnimationEventsScript::EnabledragInAnimationEvent);
}

}  // namespace game
