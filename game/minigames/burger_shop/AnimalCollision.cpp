/*
 * Handles the moment the plate reaches a customer. onTriggerEnter hides the plate and the arrow,
 * looks the customer up by name in kServed, plays its clip and schedules the row's operation by
 * name. That operation calls leave, which strips the plate of its hand-over, physics and drag
 * components and tells the shop scene to move the customer out.
 */
#include "game/minigames/burger_shop/AnimalCollision.h"

#include <array>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "game/minigames/burger_shop/ShopScene.h"
#include "game/minigames/burger_shop/ShopSceneDrag.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

constexpr const char* kAnimalsTag = "Animals";
constexpr float kLeaveDelay = 1.5f, kHappySeconds = 0.5f;

// One customer's row: the object's exact name, its clip, and the operation run 1.5 s later,
// spelled as in describe. The rabbit, for example, plays RabbitThumbsUp and then runs
// RabbitMoving.
struct Served {
  const char* name;
  const char* clip;
  const char* leave;
};
// The array takes its size from ShopScene::kCustomers, so a higher count needs a new row here;
// rows left out would hold null pointers.
constexpr std::array<Served, ShopScene::kCustomers> kServed{{
    {"Elephant", "ElephantThumbsUp", "ElephantMoving"},
    {"Female Duck", "FemaleDucKThumbUp", "FemaleDuckMoving"},
    {"Hippo", "HippothumbsUp", "HippoMoving"},
    {"Male Duck", "MaleDuckThumbsUp", "MaleDuckMoving"},
    {"Rabbit", "RabbitThumbsUp", "RabbitMoving"},
}};

}  // namespace

void AnimalCollision::start() {
  shopScene = engine().world().findComponent<ShopScene>();
}

void AnimalCollision::onTriggerEnter(engine::Collider& other) {
  engine::SceneObject& animal = other.object();
  if (!animal.compareTag(kAnimalsTag)) return;
  object().setActive(false);
  RemoveIndication();
  for (const Served& s : kServed) {
    if (animal.name() != s.name) continue;
    playEffect(&SoundManager::ItemDrop);
    auto& anim = animal.requireComponent<engine::AnimationPlayer>();
    anim.selectClip(s.clip);
    anim.play();
    engine::SceneObject& happy = animal.child(0);
    happy.setActive(true);
    engine::tween::scale(happy, engine::Vec3{1, 1, 0}, kHappySeconds).ease(engine::Ease::Linear);
    // This component's object is inactive by now, so the step relies on delayed calls still
    // running for an inactive object.
    invoke(s.leave, kLeaveDelay);
    return;
  }
}

void AnimalCollision::leave() {
  // Taken into a local first, because this component is among those destroyed below when it sits
  // on the plate, and the shop is still needed afterwards.
  ShopScene& shop = *shopScene;
  engine::SceneObject& plate = shop.item(ShopScene::kPlateItem);
  engine::World& world = engine().world();
  world.destroy(plate.getComponent<AnimalCollision>());
  world.destroy(plate.getComponent<engine::Rigidbody>());
  world.destroy(plate.getComponent<ShopSceneDrag>());
  world.destroy(plate.getComponent<engine::BoxCollider>());
  shop.AnimalMovingOutSideTheScene();
}

// The five operations do the same thing; they are separate because each row of kServed names its
// own.
void AnimalCollision::ElephantMoving() {
  leave();
}
void AnimalCollision::FemaleDuckMoving() {
  leave();
}
void AnimalCollision::RabbitMoving() {
  leave();
}
void AnimalCollision::MaleDuckMoving() {
  leave();
}
void AnimalCollision::HippoMoving() {
  leave();
}

void AnimalCollision::RemoveIndication() {
  shopScene->ArrowIndication->setActive(false);
}

void AnimalCollision::describe(engine::TypeBuilder<AnimalCollision>& t) {
  t.field("shopScene", &AnimalCollision::shopScene);
  t.op("ElephantMoving", &AnimalCollision::ElephantMoving)
      .op("FemaleDuckMoving", &AnimalCollision::FemaleDuckMoving)
      .op("RabbitMoving", &AnimalCollision::RabbitMoving)
      .op("MaleDuckMoving", &AnimalCollision::MaleDuckMoving)
      .op("HippoMoving", &AnimalCollision::HippoMoving);
}

}  // namespace game
