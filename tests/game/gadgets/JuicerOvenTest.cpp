// The juicer, the glasses and the oven, built in a small room: a tap juices only with a fruit and the empty
// jug in place, the juice takes the fruit's colour, the jug pours into a glass until one of them says
// stop, and the oven bakes only a dish behind its closed door.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEffect.h"
#include "game/framework/LockerObject.h"
#include "game/framework/RoomTestSupport.h"
#include "game/gadgets/CollisionForJuiceMachine.h"
#include "game/gadgets/FillingGlass.h"
#include "game/gadgets/ForBaking.h"
#include "game/gadgets/JuicerMachine.h"
#include "game/state/GameManager.h"

namespace {

using roomtest::SceneObject;
using roomtest::Vec2;
using roomtest::Vec3;

// Runs the kitchen machines through taps, placed items and elapsed time. A fruit in its slot and
// an empty jug in the other let a tap fill the jug, whose spout then fills the glasses it
// overlaps, while the oven turns a dish on its shelf into its baked picture. Juice is tracked as
// the y scale of the layers in jug and glass, and isEmpty carries the jug's state from juicing to
// pouring. The builders must run inside the build callback, since they set the pointers that the
// tests and the other helpers use.
const engine::Color kApple{1, 0, 0, 1}, kBanana{1, 1, 0, 1}, kOrange{1, 0.5f, 0, 1}, kMelon{0, 1, 0, 1};

// Holds the juicer's parts and the helpers for placing, tapping and pouring. The pointers stay
// null until addJuicer runs, so putIn and tapAt can be used without a juicer, but jugTo and
// setLevel cannot.
class JuicerOvenTest : public roomtest::RoomFixture {
 protected:
  game::JuicerMachine* juicer = nullptr;
  game::LockerObject* lid = nullptr;
  SceneObject* jugPoint = nullptr;
  SceneObject* fruitPoint = nullptr;
  game::Interactable* jug = nullptr;
  engine::SpriteRenderer* juice = nullptr;
  SceneObject* spout = nullptr;

  engine::ParticleEffect* effect(SceneObject* parent) {
    auto* p = e.world().createObject("Effect", parent)->addComponent<engine::ParticleEffect>();
    // Kept silent at the start, so that isPlaying later tells of a pour and nothing else.
    p->playOnAwake = false;
    return p;
  }
  // The position is set after parenting and in world space, so `at` means the same place with or
  // without a parent.
  SceneObject* box(const std::string& name, Vec3 at, Vec2 size, SceneObject* parent = nullptr) {
    SceneObject* o = e.world().createObject(name, parent);
    o->transform().setPosition(at);
    o->addComponent<engine::BoxCollider>()->size = size;
    return o;
  }

  /// The machine's button zone around (0, 3), the jug standing in its slot at (3, 0), the fruit slot at
  /// (-3, 0), the lid at (0, 5).
  void addJuicer() {
    SceneObject* machine = box("Juicer", {0, 3, 0}, {2, 1});
    juicer = machine->addComponent<game::JuicerMachine>();
    SceneObject* b = e.world().createObject("Button", machine);
    juicer->button = b->addComponent<engine::SpriteRenderer>();
    SceneObject* l = box("Lid", {0, 5, 0}, {1, 0.5f});
    lid = l->addComponent<game::LockerObject>();
    lid->rotationAngleY = 90;
    juicer->Cap = lid;
    jugPoint = e.world().createObject("JugPoint");
    jugPoint->transform().setPosition({3, 0, 0});
    fruitPoint = e.world().createObject("FruitPoint");
    fruitPoint->transform().setPosition({-3, 0, 0});
    juicer->myChild = jugPoint;
    juicer->JuicerChild = fruitPoint;
    jug = item("Jug", {0, 0, 0}, 0, jugPoint);
    SceneObject* picture = e.world().createObject("JugPicture", &jug->object());
    SceneObject* level = e.world().createObject("Juice", picture);
    // The empty jug has y 0 but keeps its width of 0.8. Filling must change y alone, which the
    // first test checks.
    level->transform().setLocalScale({0.8f, 0, 1});
    juice = level->addComponent<engine::SpriteRenderer>();
    // The spout trigger stays upright with the jug item while the picture tips.
    spout = e.world().createObject("Spout", &jug->object());
    // jugTo subtracts this same offset to bring the spout to a given place, so the two must stay
    // equal.
    spout->transform().setLocalPosition({0.5f, 1, 0});
    auto* sbox = spout->addComponent<engine::BoxCollider>();
    sbox->size = {0.4f, 0.4f};
    sbox->isTrigger = true;
    spout->addComponent<engine::Rigidbody>()->isKinematic = true;
    spout->addComponent<game::CollisionForJuiceMachine>()->JM = juicer;
    // Off while the jug stands in its slot; jugTo switches it on, as lifting the jug would.
    spout->setActive(false);
    juicer->juiceLayer = level;
    juicer->JUG = picture;
    juicer->JUGCollider = spout;
    juicer->juiceLayerImages = {sprite("roomApple"), sprite("roomBanana"), sprite("roomOrange"),
                                sprite("roomPlate")};
    // The same four sprites in reverse order, so that no index has the same picture in jug and
    // glass. Orange, index 2, shows roomOrange in the jug but roomBanana in the glass, and a
    // mix-up of the lists would fail the test.
    juicer->juiceGlassLayerImages = {sprite("roomPlate"), sprite("roomOrange"), sprite("roomBanana"),
                                     sprite("roomApple")};
    // Shares its index order with the jug's pictures: apple 0, banana 1, orange 2, melon 3.
    juicer->ParticleColor = {kApple, kBanana, kOrange, kMelon};
    juicer->pouring = effect(picture);
    juicer->JuicerSound = clip("cheer1");
  }
  // The tag decides which juice is made; the name can be anything, as with RedApple tagged Apple.
  game::Interactable* fruit(const std::string& name, const std::string& tag, Vec3 at) {
    game::Interactable* f = item(name, at);
    f->object().setTag(tag);
    return f;
  }
  // Places an item as a finished drop would: parented to the slot, centred on it and known to
  // physics before the next tap.
  void putIn(game::Interactable& it, SceneObject& point) {
    it.object().setParent(&point, false);
    it.transform().setLocalPosition({0, 0, 0});
    e.physics().syncTransforms();
  }
  void tapAt(Vec2 world) {
    press(world);
    release();
  }
  void tapJuicer() { tapAt({0, 3}); }
  // Builds an empty glass whose level has y 0 and a width of 0.5. The Glass tag is set on the item
  // that also carries the FillingGlass.
  game::FillingGlass* glass(const std::string& name, Vec3 at) {
    game::Interactable* g = item(name, at);
    g->object().setTag("Glass");
    SceneObject* level = e.world().createObject("GlassJuice", &g->object());
    level->transform().setLocalScale({0.5f, 0, 1});
    auto* fill = g->object().addComponent<game::FillingGlass>();
    fill->MyFillingLayer = level->addComponent<engine::SpriteRenderer>();
    return fill;
  }
  void setLevel(float h) { juice->transform().setLocalScale({0.8f, h, 1}); }
  /// The jug carried with its spout over `where` (as lifting it shows the spout), or put back.
  void jugTo(Vec3 where) {
    spout->setActive(true);
    jug->object().setParent(nullptr, true);
    // With the spout wanted at {8, -3.5}, the jug itself goes to {7.5, -4.5}. It was unparented
    // first, so it no longer counts as standing in its slot.
    jug->transform().setPosition(where - Vec3{0.5f, 1, 0});
    e.physics().syncTransforms();
  }
};

TEST_F(JuicerOvenTest, ATapJuicesOnlyWithAFruitAndTheEmptyJugInPlace) {
  game::Interactable* apple = nullptr;
  build([&] {
    ground("Floor", {0, -2, 0}, 40, 1);
    addJuicer();
    apple = fruit("RedApple", "Apple", {-6, -2, 0});
  });
  tapJuicer();
  EXPECT_FALSE(juicer->isJuicing()) << "a jug but no fruit";
  jug->object().setParent(nullptr, true);
  putIn(*apple, *fruitPoint);
  tapJuicer();
  EXPECT_FALSE(juicer->isJuicing()) << "a fruit but no jug";
  putIn(*jug, *jugPoint);
  // The button zone covers y 2.5 to 3.5 and the lid 4.75 to 5.25, so a tap at 4.5 falls between
  // them and touches neither.
  tapAt({0, 4.5f});
  EXPECT_FALSE(juicer->isJuicing()) << "a tap beside the button zone";
  game::GameManager::Instance(engine::Context::current())->ForUI = true;
  tapJuicer();
  // The flag is cleared before the check, so that a failing expectation cannot be confused with
  // the next tap being ignored as well.
  game::GameManager::Instance(engine::Context::current())->ForUI = false;
  EXPECT_FALSE(juicer->isJuicing()) << "a press meant for the settings panel over the machine";
  EXPECT_EQ(soundCount("cheer1"), 0);

  tapJuicer();
  ASSERT_TRUE(juicer->isJuicing());
  EXPECT_EQ(soundCount("cheer1"), 1);
  EXPECT_FALSE(jug->isAllowToDrag);
  EXPECT_TRUE(juicer->button->flipX);
  EXPECT_EQ(lid->CurrentState(), game::lockerState::close);
  EXPECT_FALSE(lid->enabled()) << "the lid is shut and inert while it juices";
  // The level jumps to its full height at once while the picture is still fading in, so height and
  // alpha are checked separately.
  EXPECT_NEAR(juice->transform().localScale().y, 0.54f, 1e-4f);
  EXPECT_FLOAT_EQ(juice->transform().localScale().x, 0.8f);
  EXPECT_EQ(juice->sprite, sprite("roomApple"));
  advance(1);
  // Halfway through a two-second quadratic ease-out the alpha is 1 - 0.5 * 0.5 = 0.75, where a
  // linear fade would show 0.5.
  EXPECT_NEAR(juice->color.a, 0.75f, 0.05f) << "the juice fades in (default easing)";
  EXPECT_TRUE(juicer->isEmpty);
  advance(1.1f);
  EXPECT_FALSE(juicer->isJuicing());
  EXPECT_FALSE(juicer->isEmpty);
  EXPECT_TRUE(jug->isAllowToDrag);
  EXPECT_FALSE(juicer->button->flipX);
  EXPECT_TRUE(lid->enabled());
  // The fruit has to leave the slot by itself, losing its parent and returning to x -6 where it
  // was created.
  EXPECT_FALSE(apple->object().parent()) << "the juiced fruit went back to its start";
  EXPECT_NEAR(apple->transform().position().x, -6, 1e-3f);
  EXPECT_EQ(juicer->pouring->startColor.r, kApple.r);

  // With juice still in the jug another fruit makes nothing.
  putIn(*apple, *fruitPoint);
  tapJuicer();
  EXPECT_FALSE(juicer->isJuicing());
  EXPECT_EQ(soundCount("cheer1"), 1);
}

TEST_F(JuicerOvenTest, TheJuiceTakesTheFruitsKindAndAnUnknownFruitKeepsThePreviousOne) {
  build([&] { addJuicer(); });
  struct Case {
    const char* tag;
    int index;
    engine::Color colour;
  };
  int n = 0;
  // The order matters: Grape follows Melon and Untagged follows Orange, so an unknown tag must
  // repeat index 3 and then 2. Falling back to index 0 would fail both.
  for (Case c : {Case{"Melon", 3, kMelon}, Case{"Grape", 3, kMelon}, Case{"Banana", 1, kBanana},
                 Case{"Orange", 2, kOrange}, Case{"Untagged", 2, kOrange}, Case{"Apple", 0, kApple}}) {
    SCOPED_TRACE(c.tag);
    game::Interactable* f = fruit(std::string("Fruit") + std::to_string(n++), c.tag, {-6, -2, 0});
    frame();
    putIn(*f, *fruitPoint);
    // Empties the jug by flag instead of pouring, as a jug with juice in it would refuse the next
    // fruit.
    juicer->isEmpty = true;
    tapJuicer();
    ASSERT_TRUE(juicer->isJuicing());
    // Juicing must be over before the next round, or its tap would come while the machine is still
    // busy.
    advance(2.1f);
    EXPECT_EQ(juicer->setLayer, c.index);
    EXPECT_EQ(juice->sprite, juicer->juiceLayerImages[c.index]);
    // Green and red together are enough to tell the four colours apart: apple 1, 0; banana 1, 1;
    // orange 1, 0.5; melon 0, 1 as red and green.
    EXPECT_EQ(juicer->pouring->startColor.g, c.colour.g);
    EXPECT_EQ(juicer->pouring->startColor.r, c.colour.r);
  }
}

TEST_F(JuicerOvenTest, TheJugPoursUntilTheGlassIsFullAndTiltsBackWhenItLeaves) {
  game::FillingGlass *first = nullptr, *second = nullptr;
  game::Interactable* orange = nullptr;
  build([&] {
    addJuicer();
    orange = fruit("Orange", "Orange", {-6, -2, 0});
    first = glass("Glass1", {8, -4, 0});
    second = glass("Glass2", {12, -4, 0});
  });
  // An empty jug over a glass neither tips nor pours.
  jugTo({8, -3.5f, 0});
  advance(0.5f);
  EXPECT_FALSE(juicer->pouring->isPlaying());
  EXPECT_FLOAT_EQ(first->MyFillingLayer->transform().localScale().y, 0);
  jugTo({0, -8, 0});
  advance(0.2f);

  putIn(*jug, *jugPoint);
  putIn(*orange, *fruitPoint);
  tapJuicer();
  advance(2.1f);
  ASSERT_FALSE(juicer->isEmpty);

  jugTo({8, -3.5f, 0});
  advance(0.4f);
  EXPECT_TRUE(juicer->pouring->isPlaying());
  // Euler angles may be reported as 271 instead of -89; the remainder by 360 brings both to -89 so
  // that they compare equal.
  EXPECT_NEAR(std::remainder(juicer->JUG->transform().eulerAngles().z, 360.0f), -89, 0.5f) << "tipped";
  EXPECT_EQ(first->MyFillingLayer->sprite, juicer->juiceGlassLayerImages[2]);
  // With the 0.4 s before it this makes 3.6 s over the glass, enough for tipping the jug and the
  // 3.3 s of filling.
  advance(3.2f);
  EXPECT_TRUE(first->isFilled) << "a glass fills to 0.33 in 3.3 s";
  EXPECT_NEAR(first->MyFillingLayer->transform().localScale().y, 0.33f, 0.01f);
  EXPECT_FLOAT_EQ(first->MyFillingLayer->transform().localScale().x, 0.5f);
  EXPECT_FALSE(juicer->pouring->isPlaying()) << "a full glass stops the pour";
  const float left = juice->transform().localScale().y;
  // The jug loses what the glass gains: 0.54 - 0.33 leaves about 0.21 for the second glass.
  EXPECT_NEAR(left, 0.54f - 0.33f, 0.02f);
  advance(0.5f);
  EXPECT_FLOAT_EQ(juice->transform().localScale().y, left) << "nothing more goes into a full glass";

  // Away from the glass it tips back; over the next one it pours the rest and stops when empty.
  jugTo({0, -8, 0});
  advance(0.2f);
  EXPECT_NEAR(std::remainder(juicer->JUG->transform().eulerAngles().z, 360.0f), 0, 0.5f);
  jugTo({12, -3.5f, 0});
  // The 0.21 left runs out in about 2.1 s at 0.1 a second, and the rest of the wait covers the
  // tipping. The second glass ends below 0.33 and so is not marked as filled.
  advance(2.3f);
  EXPECT_TRUE(juicer->isEmpty);
  EXPECT_FALSE(second->isFilled);
  EXPECT_NEAR(second->MyFillingLayer->transform().localScale().y, left, 0.02f);
  EXPECT_FALSE(juicer->pouring->isPlaying()) << "an empty jug stops the pour";

  // A glass reset with its item is empty and fills again.
  first->object().requireComponent<game::Interactable>().ResetMe();
  EXPECT_FALSE(first->isFilled);
  EXPECT_FLOAT_EQ(first->MyFillingLayer->transform().localScale().y, 0);
  // Calls the fill step directly, with no jug involved. At 0.1 a second and 60 steps a second, 40
  // calls add about 0.067, just over the bound.
  for (int i = 0; i < 40; ++i) first->FillMe();
  EXPECT_GT(first->MyFillingLayer->transform().localScale().y, 0.06f);
}

// Borrows the item and tap helpers of the juicer fixture. buildOven does not call addJuicer, so
// the juicer's pointers stay null in these tests.
class OvenTest : public JuicerOvenTest {
 protected:
  game::ForBaking* oven = nullptr;
  game::LockerObject* door = nullptr;
  SceneObject* shelf = nullptr;
  game::Interactable* chicken = nullptr;

  /// The oven's tap zone around (0, 4), the door a box at (0, 0), the shelf point behind it.
  void buildOven() {
    // The oven's zone covers y 3.5 to 4.5 and the door -1.5 to 1.5, so tapOven at y 4 cannot hit
    // the door by mistake.
    build([&] {
      ground("Floor", {0, -2, 0}, 40, 1);
      SceneObject* o = box("Oven", {0, 4, 0}, {3, 1});
      oven = o->addComponent<game::ForBaking>();
      SceneObject* d = box("OvenDoor", {0, 0, 0}, {3, 3});
      door = d->addComponent<game::LockerObject>();
      door->rotationAngleY = 100;
      door->openingSound = clip("cheer2");
      shelf = e.world().createObject("Shelf");
      oven->OvenPlacingArea = shelf;
      oven->ovenDoor = door;
      oven->BakedChicken = sprite("roomCookie");
      oven->Chicken = e.world().createObject("Glow", o)->addComponent<engine::SpriteRenderer>();
      oven->bakedSound = clip("cheer3");
      chicken = item("Chicken", {-6, -2, 0});
    });
  }
  void tapOven() { tapAt({0, 4}); }
};

TEST_F(OvenTest, TheOvenBakesOnlyADishBehindItsClosedDoorAndOpensAfterFourSeconds) {
  buildOven();
  tapOven();
  EXPECT_FALSE(oven->isBaking()) << "nothing inside";
  door->setCurrentState(game::lockerState::open);
  putIn(*chicken, *shelf);
  frame();
  tapOven();
  EXPECT_FALSE(oven->isBaking()) << "the door is open";
  door->setCurrentState(game::lockerState::close);
  // Gives the door time to swing shut before the oven is expected to be armed.
  advance(1.1f);
  EXPECT_TRUE(oven->isArmed());

  // Pressed and released in separate steps, because the camera stop and the drag lock hold just
  // while the finger is down. Baking starts on the press and goes on after the release.
  press({0, 4});
  EXPECT_TRUE(oven->isBaking());
  EXPECT_TRUE(game::CameraController::stop(e));
  EXPECT_TRUE(roomtest::dragLocked()) << "the tap on the oven lifts nothing and pans nothing";
  release();
  EXPECT_FALSE(game::CameraController::stop(e));
  EXPECT_FALSE(roomtest::dragLocked());
  EXPECT_FALSE(door->enabled()) << "the door ignores taps while it bakes";
  advance(2);
  // The glow rises evenly over the four seconds: 2 / 4 = 0.5.
  EXPECT_NEAR(oven->Chicken->color.a, 0.5f, 0.02f);
  EXPECT_EQ(door->CurrentState(), game::lockerState::close);
  advance(2.1f);
  EXPECT_FALSE(oven->isBaking());
  EXPECT_EQ(chicken->getComponent<engine::SpriteRenderer>()->sprite, sprite("roomCookie"));
  EXPECT_FLOAT_EQ(oven->Chicken->color.a, 0);
  EXPECT_EQ(door->CurrentState(), game::lockerState::open) << "it opens by itself";
  EXPECT_TRUE(door->enabled());
  EXPECT_EQ(soundCount("cheer3"), 1);
  // The door opened at the end of the bake, and the oven needs a frame to notice it and switch off
  // its tap zone.
  frame();
  EXPECT_FALSE(oven->isArmed());
  EXPECT_FALSE(oven->myCollider->enabled()) << "the door open, the tap zone is off";
}

TEST_F(OvenTest, OpeningTheDoorOrOpenSettingsLeaveTheOvenCold) {
  buildOven();
  putIn(*chicken, *shelf);
  advance(0.1f);
  ASSERT_TRUE(oven->isArmed());
  door->setCurrentState(game::lockerState::open);
  frame();
  EXPECT_FALSE(oven->isArmed());
  tapOven();
  EXPECT_FALSE(oven->isBaking()) << "opened with the dish inside: the tap zone is off";

  door->setCurrentState(game::lockerState::close);
  frame();
  game::GameManager::Instance(engine::Context::current())->ForUI = true;
  tapOven();
  game::GameManager::Instance(engine::Context::current())->ForUI = false;
  EXPECT_FALSE(oven->isBaking()) << "a press meant for the settings panel";
  // An ignored press must not take the drag lock either, or the room would stay frozen after the
  // panel is used.
  EXPECT_FALSE(roomtest::dragLocked());
  // The same tap now bakes, which shows that the panel flag was what held it back.
  tapOven();
  EXPECT_TRUE(oven->isBaking());
}

}  // namespace

namespace {

TEST_F(JuicerOvenTest, OneOfTwoGlassesSlippingAwayFromTheSpoutDoesNotStopThePourIntoTheOther) {
  game::FillingGlass *left = nullptr, *right = nullptr;
  build([&] {
    addJuicer();
    left = glass("Left", {8, -4, 0});
    right = glass("Right", {8.55f, -4, 0});
  });
  // Sets up a full jug directly, skipping the fruit and the two seconds of juicing. The flag and
  // the level belong together: a jug marked as holding juice needs some to pour.
  juicer->isEmpty = false;
  setLevel(0.54f);
  // The spout is 0.4 wide and so covers x 8.1 to 8.5, between the glasses at 8 and 8.55, to
  // overlap both at once.
  jugTo({8.3f, -3.5f, 0});
  advance(0.4f);
  ASSERT_TRUE(juicer->pouring->isPlaying());
  // One glass leaves the trigger while the other remains, so the pour must depend on whether a
  // glass is still there, not on the last one to leave.
  right->transform().setPosition({14, -4, 0});
  e.physics().syncTransforms();
  advance(0.3f);
  EXPECT_TRUE(juicer->pouring->isPlaying()) << "still over the left glass";
  EXPECT_NEAR(std::remainder(juicer->JUG->transform().eulerAngles().z, 360.0f), -89, 0.5f);
  jugTo({0, -8, 0});
  advance(0.3f);
  EXPECT_FALSE(juicer->pouring->isPlaying());
  // Let go over a glass (the spout is put away): the jug tips back.
  jugTo({8, -3.5f, 0});
  advance(0.4f);
  ASSERT_TRUE(juicer->pouring->isPlaying());
  // The jug does not move here: switching the spout off has to end the pour just as leaving the
  // glass does.
  spout->setActive(false);
  advance(0.2f);
  EXPECT_FALSE(juicer->pouring->isPlaying());
  EXPECT_NEAR(std::remainder(juicer->JUG->transform().eulerAngles().z, 360.0f), 0, 0.5f);
}

}  // namespace
