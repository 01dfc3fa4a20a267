// The fireplace and the bubble machine: fire only from wood and the lighter, bubbles in the toy's colour.
// The toaster: bread in its slot toasts on a tap and pops up as toast; bread sent home meanwhile does not.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEffect.h"
#include "game/framework/RoomTestSupport.h"
#include "game/gadgets/ForBubbleMachine.h"
#include "game/gadgets/ForFireArea.h"
#include "game/gadgets/ForToasting.h"

namespace {

using roomtest::SceneObject;
using roomtest::Vec3;

// Builds small rooms in code and drives the gadgets by running frames, then reads their effects,
// sprites and sound counts. Toys wait at x 20 and are moved onto a trigger at the origin; the
// tests advance a little after moving a toy, so that the contact is noticed before anything is
// checked. A second fixture, for the toaster, puts bread in the slot by parenting it and then taps
// the toaster with the pointer.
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
  // Off brings the toy back to the spot where toy() parked it, so that the next "on" is a fresh
  // entry into the trigger.
  static void touch(SceneObject& o, bool on) {
    o.transform().setPosition(on ? Vec3{0, 0, 0} : Vec3{20, 0, 0});
  }
  engine::ParticleEffect* effect(SceneObject* parent) {
    auto* p = e.world().createObject("Effect", parent)->addComponent<engine::ParticleEffect>();
    // With this on, the effect could be playing before any gadget touched it, and isPlaying()
    // would prove nothing.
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
    // The slot that gets the wood is second in the list, so the fireplace has to look past an
    // empty first slot to light.
    fireplace->checkForChild = {e.world().createObject("EmptySlot", o), slot};
    fireplace->Fire = effect(o);
    fireplace->FireSound = clip("gardenBloom");
    lighter = toy("Lighter", "Lighter");
  });
  touch(*lighter, true);
  advance(0.1f);
  EXPECT_FALSE(fireplace->Fire->isPlaying()) << "no wood: the lighter does nothing";
  // The lighter has to leave before the wood goes in: left in place, the later touch would move it
  // nowhere and no new contact would begin.
  touch(*lighter, false);
  advance(0.1f);
  // The wood is a bare child of the slot with no collider or body, so it is found through the
  // hierarchy and not by touch.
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
    // White matches none of the expected colours, so the first case cannot pass on the starting
    // value.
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
  // The cases share one machine and its colour carries over, so their order matters: Untagged
  // comes straight after Red and expects red, which a colour left as it was satisfies.
  for (Case c : {Case{"Red", {1, 0, 0, 1}}, Case{"Untagged", {1, 0, 0, 1}}, Case{"Green", {0, 1, 0, 1}},
                 Case{"Purple", {0.5f, 0, 1, 1}}, Case{"Blue", {0, 0, 1, 1}}}) {
    SCOPED_TRACE(c.tag);
    SceneObject* t = toy(std::string("Toy") + c.tag, c.tag);
    // The new toy spends a frame at its parking place first, so that the touch is a move into the
    // trigger.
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

namespace {

// One toaster and one loaf that starts away from the slot, so each test begins with an empty
// toaster. The pointers are filled in by SetUp and refer to objects that belong to the world.
class ToasterTest : public roomtest::RoomFixture {
 protected:
  game::ForToasting* toaster = nullptr;
  game::Interactable* bread = nullptr;
  SceneObject* slot = nullptr;
  SceneObject* celebration = nullptr;

  void SetUp() override {
    build([&] {
      SceneObject* o = e.world().createObject("Toaster");
      o->transform().setPosition({0, -2, 0});
      o->addComponent<engine::SpriteRenderer>()->sprite = sprite("roomToaster");
      auto* box = o->addComponent<engine::BoxCollider>();
      box->size = {1.4f, 1.1f};
      // Raising the box by half its height stands it on the toaster's position: from y -2 up to
      // -0.9, and from x -0.7 to 0.7.
      box->offset = {0, 0.55f};
      slot = e.world().createObject("Slot", o);
      slot->transform().setLocalPosition({0, 1, 0});
      celebration = e.world().createObject("Celebration", o);
      // Hidden at the start, so finding it active later means the toaster switched it on.
      celebration->setActive(false);
      toaster = o->addComponent<game::ForToasting>();
      toaster->slotPoint = slot;
      toaster->toastSprite = sprite("kitchenToast");
      toaster->workingSprite = sprite("kitchenToasterWorking");
      toaster->downSound = clip("kitchenToasterDown");
      toaster->popSound = clip("kitchenToastPop");
      toaster->emptySound = clip("kitchenCupboardClose");
      toaster->celebration = celebration;
      bread = item("Bread", {5, -2, 0});
      bread->object().getComponent<engine::SpriteRenderer>()->sprite = sprite("roomBread");
      ground("Floor", {0, -2, 0}, 30, 2);
    });
  }
  [[nodiscard]] std::string breadPicture() const {
    return bread->object().getComponent<engine::SpriteRenderer>()->sprite->name;
  }
  // Asks the renderer and not the object: bread that is toasting is hidden while its object lives
  // on.
  [[nodiscard]] bool breadShown() const {
    return bread->object().getComponent<engine::SpriteRenderer>()->enabled();
  }
  void tapToaster() {
    // The point is inside the toaster's box but to the right of and below the slot, which is at
    // (0, -1), where the bread sits.
    press({0.4f, -1.6f});
    release();
  }
};

TEST_F(ToasterTest, BreadInTheSlotToastsOnATapAndPopsUpAsToast) {
  tapToaster();
  EXPECT_EQ(soundCount("kitchenCupboardClose"), 1) << "an empty toaster answers the tap";
  EXPECT_FALSE(toaster->isToasting());
  // Being a child of the slot is what puts the bread in; the zero local position then places it
  // exactly there, wherever it was before.
  bread->object().setParent(slot, false);
  bread->transform().setLocalPosition({0, 0, 0});
  tapToaster();
  EXPECT_TRUE(toaster->isToasting());
  EXPECT_FALSE(breadShown());
  EXPECT_FALSE(bread->isAllowToDrag);
  tapToaster();
  advance(1.0f);
  EXPECT_EQ(soundCount("kitchenToasterDown"), 1) << "a tap while it toasts starts nothing";
  // Together with the second before it this makes 2.1 s, by which time the toasting has to be
  // over.
  advance(1.1f);
  EXPECT_FALSE(toaster->isToasting());
  EXPECT_EQ(breadPicture(), "kitchenToast");
  EXPECT_TRUE(breadShown());
  EXPECT_TRUE(celebration->activeSelf());
  EXPECT_EQ(soundCount("kitchenToastPop"), 1);
  // The popped toast needs this time to come down again; dragging is checked only after it.
  advance(0.6f);
  EXPECT_TRUE(bread->isAllowToDrag);
  EXPECT_NEAR(bread->transform().localPosition().y, 0, 0.01f) << "it lands back in the slot";
}

TEST_F(ToasterTest, BreadSentHomeWhileItToastsComesBackAsItWentIn) {
  bread->object().setParent(slot, false);
  bread->transform().setLocalPosition({0, 0, 0});
  tapToaster();
  ASSERT_TRUE(toaster->isToasting());
  bread->ResetMe();
  // Longer than the 2.1 s in which the other test sees the toast pop, so a pop still pending for
  // this bread would have happened by now.
  advance(2.2f);
  EXPECT_EQ(bread->object().parent(), nullptr);
  EXPECT_EQ(breadPicture(), "roomBread");
  EXPECT_TRUE(breadShown());
  EXPECT_TRUE(bread->isAllowToDrag);
  EXPECT_FALSE(celebration->activeSelf());
  EXPECT_EQ(soundCount("kitchenToastPop"), 0);
}

}  // namespace
