/*
 * Plays the shovel's two jobs on the patch as chains of short moves, each completed move calling
 * the same method again with the next step number. The patch's isDug flag picks the job: the first
 * drop digs, a later one covers. Pictures, soil and sorting orders change between moves, and only
 * the last step switches the placing areas and gives the shovel back.
 */
#include "game/gadgets/ShovelCollision.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Tween.h"
#include "game/gadgets/MudDigging.h"

namespace game {

namespace {
const engine::Vec3 kLifted{0.26f, 0.28f, 1};
const engine::Vec3 kDumped{0.523f, -0.547f, 1};
const engine::Vec3 kIn{0, 0, 0};
constexpr int kCoveredPicture = 1, kTopPicture = 2, kHeapPicture = 3;
}  // namespace

void ShovelCollision::actOn(engine::SceneObject& mud) {
  // Kept as a member because the later steps run from tween callbacks, after this call has
  // returned.
  Mud = &mud;
  MudDigging& patch = mud.requireComponent<MudDigging>();
  if (!patch.isDug) {
    // Set as the dig begins, so the next drop chooses covering.
    patch.isDug = true;
    dig(1);
  } else {
    cover(1);
  }
}

// Names the method and step to enter on arrival. Digging makes five moves of 0.5 s, so its last
// step comes after 2.5 s; covering makes four and takes 2 s.
void ShovelCollision::moveThen(engine::Vec3 to, void (ShovelCollision::*next)(int), int step) {
  engine::tween::moveLocal(Shovel->object(), to, kStepSeconds).onComplete(this, [this, next, step] {
    (this->*next)(step);
  });
}

void ShovelCollision::setOrders(int shovel, int soil) {
  Shovel->object().requireComponent<engine::SpriteRenderer>().sortingOrder = shovel;
  Shovel->object().child(0).requireComponent<engine::SpriteRenderer>().sortingOrder = soil;
}

void ShovelCollision::setSoilAlpha(float a) {
  Shovel->object().child(0).requireComponent<engine::SpriteRenderer>().color = {1, 1, 1, a};
}

// Each step starts when the previous move has ended; `step` is the move about to be made.
void ShovelCollision::dig(int step) {
  switch (step) {
    case 1:
      moveThen(kLifted, &ShovelCollision::dig, 2);
      break;
    case 2:
      // The soil is given an order one above the shovel's in each pair, so it stays drawn on the
      // blade.
      setOrders(3, 4);
      moveThen(kIn, &ShovelCollision::dig, 3);
      break;
    case 3:
      Mud->child(kTopPicture).setActive(false);
      setSoilAlpha(1);
      moveThen(kLifted, &ShovelCollision::dig, 4);
      break;
    case 4:
      setOrders(6, 7);
      moveThen(kDumped, &ShovelCollision::dig, 5);
      break;
    case 5:
      Mud->child(kHeapPicture).setActive(true);
      setSoilAlpha(0);
      moveThen(kIn, &ShovelCollision::dig, 6);
      break;
    default: {
      setOrders(8, 9);
      MudDigging& patch = Mud->requireComponent<MudDigging>();
      // The dig area closes as the seed area opens, so the patch next expects a seed bag.
      patch.DigArea->setEnabled(false);
      patch.SeedArea->setEnabled(true);
      handBack();
    }
  }
}

void ShovelCollision::cover(int step) {
  switch (step) {
    case 1:
      moveThen(kDumped, &ShovelCollision::cover, 2);
      break;
    case 2:
      Mud->child(kHeapPicture).setActive(false);
      setSoilAlpha(1);
      moveThen(kLifted, &ShovelCollision::cover, 3);
      break;
    case 3:
      moveThen(kIn, &ShovelCollision::cover, 4);
      break;
    case 4:
      Mud->child(kCoveredPicture).setActive(true);
      setSoilAlpha(0);
      moveThen(kIn, &ShovelCollision::cover, 5);  // a pause in place
      break;
    default: {
      // Only the shovel's order is written here; the soil keeps the 9 that digging left it.
      Shovel->object().requireComponent<engine::SpriteRenderer>().sortingOrder = 8;
      MudDigging& patch = Mud->requireComponent<MudDigging>();
      patch.AfterDigArea->setEnabled(false);
      // From here on FlowerGrowing no longer returns early, and watering has an effect.
      patch.isReady = true;
      handBack();
    }
  }
}

// Both jobs reach this in their last step only, after the patch's flags and areas are up to date.
void ShovelCollision::handBack() {
  Shovel->isAllowToDrag = true;
  Shovel->InteractedWith();
}

void ShovelCollision::describe(engine::TypeBuilder<ShovelCollision>& t) {
  t.field("Shovel", &ShovelCollision::Shovel);
}

}  // namespace game
