/*
 * Chains the sowing out of tween callbacks and a coroutine: 0.5 s of tipping, 2 s of pouring and
 * 0.5 s of righting. The patch's areas are switched and the bag is handed back in the last
 * callback, so the bag stays locked for these 3 s.
 */
#include "game/gadgets/SeedBag.h"

#include "engine/core/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Tween.h"
#include "game/gadgets/MudDigging.h"

namespace game {

namespace {
const engine::Vec3 kPouringAngle{0, 0, -95};
const engine::Vec3 kPouringSpot{-0.646f, 0.49f, 0};
}  // namespace

void SeedBag::awake() {
  Bag = getComponent<Interactable>();
}

void SeedBag::actOn(engine::SceneObject& mud) {
  Mud = &mud;
  mud.requireComponent<MudDigging>().isSeeded = true;
  engine::SceneObject& bag = Bag->object();
  engine::tween::rotate(bag, kPouringAngle, kTiltSeconds);
  // Turn and move have the same duration, so waiting for the move alone covers both.
  engine::tween::moveLocal(bag, kPouringSpot, kTiltSeconds).onComplete(this, [this] {
    startCoroutine(pour());
  });
}

engine::Task SeedBag::pour() {
  Bag->object().child(0).requireComponent<engine::ParticleEffect>().play();
  co_await engine::wait(kPourSeconds);
  Bag->object().child(0).requireComponent<engine::ParticleEffect>().stop();
  engine::tween::rotate(Bag->object(), {0, 0, 0}, kTiltSeconds).onComplete(this, [this] {
    MudDigging& patch = Mud->requireComponent<MudDigging>();
    patch.Flower->requireComponent<engine::SpriteRenderer>().sprite =
        engine::at(patch.FlowerImage, numberOfBag, "MudDigging.FlowerImage");
    // Swapping the areas here is what lets the shovel be placed again to cover the seeds.
    patch.SeedArea->setEnabled(false);
    patch.AfterDigArea->setEnabled(true);
    Bag->isAllowToDrag = true;
    Bag->InteractedWith();
  });
}

void SeedBag::describe(engine::TypeBuilder<SeedBag>& t) {
  t.field("numberOfBag", &SeedBag::numberOfBag);
}

}  // namespace game
