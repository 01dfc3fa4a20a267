// The fireplace and the bubble machine: fire only from wood and the lighter, bubbles in the toy's colour.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEffect.h"
#include "game/framework/RoomTestSupport.h"
#include "game/gadgets/ForBubbleMachine.h"
#include "game/gadgets/ForFireArea.h"

namespace {

using roomtest::SceneObject;
using roomtest::Vec3;

class KitchenGadgetsTest : public roomtest::RoomFixture {
 protected:
  /// A toy with a collider and a kinematic body (so it meets static triggers), parked away at x 20.
  SceneObject* toy(const std::string& name, const std::string& tag) {
    SceneObject* o = e.world().createObject(name);
    o->setTag(tag);
    o->transform().setPosition({20, 0, 0});
    o->addComponent<engine::BoxCollider>()->size = {0.5f, 0.5f};
    o->addComponent<engine::Rigidbody>()->isKinematic = true;
    return o;
  }
  static void touch(SceneObject& o, bool on) {
    o.transform().setPosition(on ? Vec3{0, 0, 0} : Vec3{20, 0, 0});
  }
  engine::ParticleEffect* effect(SceneObject* parent) {
    auto* p = e.world().createObject("Effect", parent)->addComponent<engine::ParticleEffect>();
    p->playOnAwake = false;
    return p;
  }
  SceneObject* trigger(const std::string& name) {
    SceneObject* o = e.world().createObject(name);
    auto* box = o->addComponent<engine::BoxCollider>();
    box->size = {2, 2};
    box->isTrigger = true;
    return o;
  }
};

TEST_F(KitchenGadgetsTest, TheFireLightsOnlyWithWoodInAndTheLighterTouchingIt) {
  game::ForFireArea* fireplace = nullptr;
  SceneObject *slot = nullptr, *lighter = nullptr;
  build([&] {
    SceneObject* o = trigger("Fireplace");
    slot = e.world().createObject("Slot", o);
    fireplace = o->addComponent<game::ForFireArea>();
    fireplace->checkForChild = {e.world().createObject("EmptySlot", o), slot};
    fireplace->Fire = effect(o);
    fireplace->FireSound = clip("gardenBloom");
    lighter = toy("Lighter", "Lighter");
  });
  touch(*lighter, true);
  advance(0.1f);
  EXPECT_FALSE(fireplace->Fire->isPlaying()) << "no wood: the lighter does nothing";
  touch(*lighter, false);
  advance(0.1f);
  e.world().createObject("Wood", slot);
  advance(0.1f);
  touch(*lighter, true);
  advance(0.1f);
  EXPECT_TRUE(fireplace->Fire->isPlaying());
  EXPECT_EQ(soundCount("gardenBloom"), 1);
  // With the wood still in, it is armed again and lights again at the next touch.
  touch(*lighter, false);
  advance(0.1f);
  touch(*lighter, true);
  advance(0.1f);
  EXPECT_EQ(soundCount("gardenBloom"), 2);
}

TEST_F(KitchenGadgetsTest, TheBubblesTakeTheColourOfTheToyThatTouchesTheMachine) {
  game::ForBubbleMachine* machine = nullptr;
  build([&] {
    SceneObject* o = trigger("BubbleMachine");
    machine = o->addComponent<game::ForBubbleMachine>();
    machine->myBubbles = effect(o);
    machine->myBubbles->startColor = {1, 1, 1, 1};
    machine->BlueColor = {0, 0, 1, 1};
    machine->RedColor = {1, 0, 0, 1};
    machine->PurpleColor = {0.5f, 0, 1, 1};
    machine->GreenColor = {0, 1, 0, 1};
  });
  struct Case {
    const char* tag;
    engine::Color expected;
  };
  for (Case c : {Case{"Red", {1, 0, 0, 1}}, Case{"Untagged", {1, 0, 0, 1}}, Case{"Green", {0, 1, 0, 1}},
                 Case{"Purple", {0.5f, 0, 1, 1}}, Case{"Blue", {0, 0, 1, 1}}}) {
    SCOPED_TRACE(c.tag);
    SceneObject* t = toy(std::string("Toy") + c.tag, c.tag);
    frame();
    touch(*t, true);
    advance(0.1f);
    const engine::Color got = machine->myBubbles->startColor;
    EXPECT_EQ(got.r, c.expected.r);
    EXPECT_EQ(got.g, c.expected.g);
    EXPECT_EQ(got.b, c.expected.b);
    touch(*t, false);
    advance(0.1f);
  }
}

}  // namespace
