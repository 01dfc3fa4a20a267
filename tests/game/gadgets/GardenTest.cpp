// The garden's tap, can and patch, built in a small room: the puddle, filling and pouring, growth only
// when the patch is ready and watered, and a tool let go away from the patch.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleEffect.h"
#include "game/framework/RoomTestSupport.h"
#include "game/gadgets/CollisionForWater.h"
#include "game/gadgets/MudDigging.h"
#include "game/gadgets/ShovelCollision.h"
#include "game/gadgets/WaterCan.h"
#include "game/gadgets/WaterCanFill.h"

namespace {

using roomtest::SceneObject;
using roomtest::Vec2;
using roomtest::Vec3;

// Follows water through the garden: the running tap fills the can or feeds a puddle, the can pours
// while its spout is over the patch, and the pour makes the flower grow. Amounts are read as local
// scales, so a level, a puddle or a flower is a plain number compared after a stretch of time. The
// can tests call buildGarden first, then put the can under the tap by reparenting it, or over the
// patch by moving it. The shovel test builds a smaller room of its own.
class GardenTest : public roomtest::RoomFixture {
 protected:
  game::MudDigging* patch = nullptr;
  game::WaterCan* can = nullptr;
  game::CollisionForWater* spout = nullptr;
  game::WaterCanFill* tap = nullptr;
  SceneObject* point = nullptr;  // under the tap
  SceneObject* flower = nullptr;
  SceneObject* puddle = nullptr;

  void buildGarden() {
    build([&] {
      ground("Lawn", {0, -2, 0}, 40, 3);
      SceneObject* mud = e.world().createObject("MudPatch");
      mud->setTag("MudArea");
      mud->transform().setPosition({5, 0, 0});
      auto* box = mud->addComponent<engine::BoxCollider>();
      box->size = {2, 2};
      box->isTrigger = true;
      patch = mud->addComponent<game::MudDigging>();
      flower = e.world().createObject("Flower", mud);
      flower->addComponent<engine::SpriteRenderer>();
      flower->transform().setLocalScale({0.05f, 0.05f, 1});
      patch->Flower = flower;

      game::Interactable* item = this->item("Can", {-5, -2, 0});
      SceneObject& c = item->object();
      SceneObject* body = e.world().createObject("Body", &c);
      // A layer's water height is its y scale, so 0 starts the can empty while x keeps the full
      // width.
      auto level = [&](const char* name) {
        SceneObject* o = e.world().createObject(name, body);
        o->transform().setLocalScale({1, 0, 1});
        return o->addComponent<engine::SpriteRenderer>();
      };
      SceneObject* water = e.world().createObject("Water", body);
      auto* drops = water->addComponent<engine::ParticleEffect>();
      drops->playOnAwake = false;
      // The spout hangs on the can and not on Body, the part that tilts, so tipping the can does
      // not swing the trigger off the patch and end its own pour.
      SceneObject* s = e.world().createObject("Spout", &c);
      s->transform().setLocalPosition({0, 3, 0});
      auto* sbox = s->addComponent<engine::BoxCollider>();
      sbox->size = {0.5f, 0.5f};
      sbox->isTrigger = true;
      s->addComponent<engine::Rigidbody>()->isKinematic = true;
      spout = s->addComponent<game::CollisionForWater>();
      can = c.addComponent<game::WaterCan>();
      can->LowerLayer = level("Lower");
      can->UpperLayer = level("Upper");
      can->CanToRotate = body;
      can->waterParticles = drops;
      can->WaterSound = clip("gardenWaterPour");
      can->CFW = spout;
      spout->WC = can;

      SceneObject* t = e.world().createObject("Tap");
      t->addComponent<engine::AudioSource>()->setClip(clip("gardenTapRunning"));
      tap = t->addComponent<game::WaterCanFill>();
      SceneObject* handle = e.world().createObject("Handle", t);
      // tapTheTap presses at this very point, so the two must be changed together.
      handle->transform().setPosition({-8, 3, 0});
      handle->addComponent<engine::BoxCollider>()->size = {1, 1};
      handle->addComponent<engine::Animator>();
      e.world().createObject("Stream", handle);
      puddle = e.world().createObject("Puddle", t);
      puddle->transform().setLocalScale({0, 0, 1});
      point = e.world().createObject("Point");
      tap->WaterCan = &c;
      // The can counts as under the tap when it is a child of this point, which is why the tests
      // reparent it instead of dragging it.
      tap->CheckChildOf = point;
      tap->TapToPress = handle;
      tap->GroundSplash = puddle;
      tap->TapClick = clip("gardenTapClick");
    });
  }
  void tapTheTap() {
    press({-8, 3});
    release();
  }
  float puddleScale() const { return puddle->transform().localScale().x; }
  // Adds both layers to get the water held: a full can is 0.66 + 0.07 = 0.73.
  float level() const {
    return can->LowerLayer->transform().localScale().y + can->UpperLayer->transform().localScale().y;
  }
  /// Puts the can's spout over the patch (or back on the lawn), as a drag would.
  void spoutOverPatch(bool over) {
    // The spout sits 3 above the can, so {5, -3} puts it at {5, 0}, the middle of the patch. The
    // other position is where the can started.
    can->transform().setPosition(over ? Vec3{5, -3, 0} : Vec3{-5, -2, 0});
    // The can was moved through its transform, so physics must take over the new place before
    // overlaps are looked for.
    e.physics().syncTransforms();
  }
};

TEST_F(GardenTest, TheTapFillsTheCanUnderItAndMakesAPuddleOtherwise) {
  buildGarden();
  tapTheTap();
  EXPECT_EQ(soundCount("gardenTapClick"), 1);
  advance(2);
  EXPECT_NEAR(puddleScale(), 0.2f, 0.02f) << "no can under the running tap: the puddle grows";
  can->object().setParent(point, false);
  frame();
  EXPECT_TRUE(can->IsFilling);
  const float puddleThen = puddleScale();
  // At 0.1 a second the can takes 7.3 s to reach 0.73. That leaves 0.1 s of this wait for the
  // puddle, which gains 0.01, and the next full second brings its gain to 0.11.
  advance(7.4f);
  EXPECT_FALSE(can->IsFilling) << "full after 7.3 s";
  EXPECT_NEAR(level(), 0.73f, 0.02f);
  EXPECT_NEAR(puddleScale(), puddleThen + 0.01f, 0.03f) << "the puddle waited while the can filled";
  advance(1);
  EXPECT_NEAR(puddleScale(), puddleThen + 0.11f, 0.03f) << "a full can lets the puddle grow again";
  tapTheTap();
  advance(5);
  EXPECT_FLOAT_EQ(puddleScale(), 0) << "off, it dries up and stays at 0";
}

// Turning the tap off while the can fills under it stops the filling at once: the level stays where it
// was, and the tap on again goes on from there.
TEST_F(GardenTest, TurningTheTapOffStopsTheCanFilling) {
  buildGarden();
  can->object().setParent(point, false);
  frame();
  tapTheTap();
  frame();
  ASSERT_TRUE(can->IsFilling);
  advance(2);
  const float part = level();
  // Two seconds at 0.1 a second give about 0.2, so this bound leaves room for a late start.
  EXPECT_GT(part, 0.1f);
  tapTheTap();
  frame();
  EXPECT_FALSE(can->IsFilling);
  advance(3);
  EXPECT_NEAR(level(), part, 0.01f) << "the tap is off: the can fills no more";
  tapTheTap();
  advance(1);
  EXPECT_TRUE(can->IsFilling);
  EXPECT_GT(level(), part + 0.05f);
}

TEST_F(GardenTest, TheCanPoursOnlyWhenFilledAndTheFlowerGrowsOnlyOnAReadyPatch) {
  buildGarden();
  spoutOverPatch(true);
  advance(0.7f);
  EXPECT_TRUE(spout->isTriggered);
  EXPECT_FALSE(can->IsEmpty) << "an empty can tilts but pours nothing";
  spoutOverPatch(false);
  advance(0.7f);
  EXPECT_FALSE(spout->isTriggered);

  // Fills the can by hand to 0.73 instead of waiting for the tap.
  can->LowerLayer->transform().setLocalScale({1, 0.66f, 1});
  can->UpperLayer->transform().setLocalScale({1, 0.07f, 1});
  spoutOverPatch(true);
  advance(2);
  // IsEmpty is true while the water runs out, not when none is left: here the can is still mostly
  // full, and further down it reads false with the level at 0.
  EXPECT_TRUE(can->IsEmpty);
  EXPECT_FLOAT_EQ(flower->transform().localScale().x, 0.05f) << "an uncovered patch does not grow";
  patch->isReady = true;
  advance(6);
  EXPECT_FALSE(can->IsEmpty) << "a full can pours for 7.3 s";
  // The flower gains 0.58 from a can that held 0.73, because the water poured before isReady was
  // set grew nothing.
  EXPECT_NEAR(flower->transform().localScale().x, 0.63f, 0.03f);
  EXPECT_NEAR(level(), 0, 0.001f);
  // Refilled and poured again, the flower stops at full size.
  spoutOverPatch(false);
  advance(0.6f);
  can->LowerLayer->transform().setLocalScale({1, 0.66f, 1});
  can->UpperLayer->transform().setLocalScale({1, 0.07f, 1});
  spoutOverPatch(true);
  advance(7);
  EXPECT_GE(flower->transform().localScale().x, 1);
  // The last growth step may carry the flower slightly past 1, but the water still left must not
  // push it further.
  EXPECT_LT(flower->transform().localScale().x, 1.01f);
}

TEST_F(GardenTest, ThePourGoesOnWhenSomethingElseLeavesTheSpoutAndStopsWithThePatch) {
  buildGarden();
  can->LowerLayer->transform().setLocalScale({1, 0.66f, 1});
  patch->isReady = true;
  // Over the patch and the lawn at once, then the lawn slips away: still pouring.
  can->transform().setPosition({5, -3.9f, 0});
  e.physics().syncTransforms();
  advance(0.7f);
  ASSERT_TRUE(can->IsEmpty);
  can->transform().setPosition({5, -3, 0});
  e.physics().syncTransforms();
  advance(0.2f);
  EXPECT_TRUE(can->IsEmpty);
  EXPECT_TRUE(spout->isTriggered);
  spoutOverPatch(false);
  // The pour must stop within two frames, while the body takes longer to swing upright, so the
  // angle is read after a further wait.
  frames(2);
  EXPECT_FALSE(can->IsEmpty);
  EXPECT_FALSE(spout->isTriggered);
  advance(0.6f);
  EXPECT_NEAR(can->CanToRotate->transform().eulerAngles().z, 0, 0.5f) << "tilted back";
}

TEST_F(GardenTest, AShovelLetGoAwayFromThePatchIsDraggableAgainAfterHalfASecond) {
  game::Interactable* shovel = nullptr;
  build([&] {
    ground("Lawn", {0, -2, 0}, 40, 3);
    shovel = item("Shovel", {0, -2.5f, 0});
    e.world().createObject("Soil", &shovel->object())->addComponent<engine::SpriteRenderer>();
    shovel->object().addComponent<game::ShovelCollision>()->Shovel = shovel;
  });
  dragItem({0, -2}, {3, -2}, 0.3f);
  // Right after the drop the shovel is still locked; the short wait that follows must be enough to
  // free it.
  EXPECT_FALSE(shovel->isAllowToDrag);
  advance(0.3f);
  EXPECT_TRUE(shovel->isAllowToDrag);
}

}  // namespace
