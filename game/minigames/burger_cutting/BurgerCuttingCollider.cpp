/*
 * Turns a burger's contact with the blade into a cut. onTriggerEnter sorts by tag and ignores
 * anything else; both kinds go through slice, which swaps the burger for a short-lived sliced
 * copy, but only a good one touches the controller's counter, label and launches. start must have
 * found the controller before the first contact, since both paths dereference it.
 */
#include "game/minigames/burger_cutting/BurgerCuttingCollider.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/runtime/Engine.h"
#include "game/minigames/burger_cutting/BurgerCutting.h"
#include "game/state/SettingsKeys.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

constexpr const char* kNormalBurgerTag = "NormalBurger";
constexpr const char* kBurnBurgerTag = "BurnBurger";
constexpr const char* kVibrationKey = keys::kVibration;
constexpr int kVibrationDefault = 1;

}  // namespace

void BurgerCuttingCollider::start() {
  burgercutting = engine().world().findComponent<BurgerCutting>();
}

void BurgerCuttingCollider::onTriggerEnter(engine::Collider& other) {
  engine::SceneObject& burger = other.object();
  if (burger.compareTag(kNormalBurgerTag))
    cutGoodBurger(burger);
  else if (burger.compareTag(kBurnBurgerTag))
    cutBurntBurger(burger);
}

void BurgerCuttingCollider::cutGoodBurger(engine::SceneObject& burger) {
  playEffect(&SoundManager::KnifeSound);
  BurgerCutting& controller = *burgercutting;
  // Must come before SpawnBurgers below, which turns the flag on for the burger it launches;
  // clearing it afterwards would leave that burger untagged by update.
  controller.TagCheckPending = false;
  slice(burger, controller.CutBurgerTemplate);
  ++controller.BurgerCutCounter;
  controller.ShowCounter();
  // The first good cut is what starts the launches.
  if (!controller.OneTimeFunction) {
    // Called only once, since SpawnBurgers reschedules itself: a second call would start a second
    // chain and launch two burgers every 2 s.
    controller.SpawnBurgers();
    controller.OneTimeFunction = true;
  }
}

void BurgerCuttingCollider::cutBurntBurger(engine::SceneObject& burger) {
  // With no stored setting the default of 1 applies and the device buzzes.
  if (engine().settings().getInt(kVibrationKey, kVibrationDefault) == 1) engine().device().vibrate();
  playEffect(&SoundManager::FalseBurgerCut);
  slice(burger, burgercutting->CutBurnBurgerTemplate);
}

engine::SceneObject* BurgerCuttingCollider::slice(engine::SceneObject& burger,
                                                  const engine::PrefabRef& sliced) {
  engine::World& world = engine().world();
  // Position and angles are read before the burger is destroyed, so that the copy can appear in
  // the same place with the same tilt.
  engine::Vec3 position = burger.transform().position();
  engine::Vec3 rotation = burger.transform().eulerAngles();
  world.destroy(&burger);
  if (!sliced) engine::missing("sliced burger template");
  engine::SceneObject* copy = world.instantiate(*sliced, position);
  copy->requireComponent<engine::AnimationPlayer>().setEnabled(true);
  copy->transform().setEulerAngles(rotation);
  InstantiateObject = copy;
  world.destroy(copy, kSlicedLifetime);
  return copy;
}

void BurgerCuttingCollider::describe(engine::TypeBuilder<BurgerCuttingCollider>& t) {
  t.field("burgercutting", &BurgerCuttingCollider::burgercutting)
      .field("InstantiateObject", &BurgerCuttingCollider::InstantiateObject);
}

}  // namespace game
