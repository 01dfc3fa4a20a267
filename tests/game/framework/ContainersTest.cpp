// Containers: what a closed locker, curtain or cell door does to the items it governs, and how taps reach
// them.
#include <gtest/gtest.h>

#include "game/framework/CellDoorHandler.h"
#include "game/framework/CurtainHandler.h"
#include "game/framework/ForHandlingLockerOnReset.h"
#include "game/framework/LockerObject.h"
#include "game/framework/RoomTestSupport.h"

namespace {

using roomtest::RoomFixture;
using roomtest::SceneObject;
using roomtest::Vec2;
using roomtest::Vec3;

// Checks three kinds of container, which share one rule: closing locks the items in the listed
// areas at once, and opening frees them only after a delay or when the movement has ended. Each
// test builds its container and items, and the starting state is already applied when build
// returns. Taps go through the fixture's press and release, while some tests set the state
// directly where the tap itself is not in question. Time is advanced between steps, since checks
// made too early would still see the items locked.
class ContainersTest : public RoomFixture {
 protected:
  SceneObject* picture(const std::string& name, Vec3 at, const char* asset = "roomPlate") {
    SceneObject* o = e.world().createObject(name);
    o->transform().setPosition(at);
    o->addComponent<engine::SpriteRenderer>()->sprite = sprite(asset);
    return o;
  }
  /// An image-mode locker at the origin governing `shelf`, whose point 0 holds `inside`.
  game::LockerObject* imageLocker(game::PlacingObjectData*& shelf, game::Interactable*& inside) {
    // Both reference parameters are outputs, filled for the caller. The shelf has two points;
    // point 1 stays empty so that a test can send another item there.
    shelf = area("Shelf", {0, 0, 0}, 2);
    inside = item("Sock", {0, 0, 0}, 3, shelf->arrayOfPoints[0].get());
    inside->ChildOfPAO = true;
    SceneObject* o = e.world().createObject("Locker");
    auto* locker = o->addComponent<game::LockerObject>();
    locker->isAngleBased = false;
    locker->arrayOfAreaUnderConsideration = {shelf->getComponent<engine::Collider>()};
    // The open picture lies 3 to the left of the closed one, so a tap can be aimed at either
    // state's picture.
    locker->OpenStateImage = {picture("OpenDoor", {-3, 0, 0})};
    locker->CloseStateImage = picture("ClosedFront", {0, 0, 0});
    locker->openingSound = clip("roomBedWardrobeOpen");
    locker->closingSound = clip("roomBedWardrobeClose");
    return locker;
  }
};

TEST_F(ContainersTest, AClosedImageLockerLocksItsItemsAndOpensOnlyOnItsClosedPicture) {
  game::PlacingObjectData* shelf = nullptr;
  game::Interactable* sock = nullptr;
  game::LockerObject* locker = nullptr;
  build([&] { locker = imageLocker(shelf, sock); });
  // Closed at the start, silently, with its area taking nothing.
  EXPECT_EQ(locker->CurrentState(), game::lockerState::close);
  EXPECT_FALSE(sock->isAllowToDrag);
  EXPECT_FALSE(shelf->getComponent<engine::Collider>()->enabled());
  EXPECT_EQ(soundCount("roomBedWardrobeClose"), 0);
  // A tap outside the closed picture does nothing.
  press({6, 3});
  release();
  EXPECT_EQ(locker->CurrentState(), game::lockerState::close);
  // On it: opened at once, the sock free 0.1 s later; the press neither lifted the sock nor panned.
  press({0, 0.1f});
  EXPECT_EQ(locker->CurrentState(), game::lockerState::open);
  // Both the drag lock and the camera stop last from the press until the release, so the finger
  // that works the locker can do nothing else.
  EXPECT_TRUE(roomtest::dragLocked());
  EXPECT_TRUE(game::CameraController::stop(e));
  EXPECT_FALSE(game::ItemMover::selectedItem(e));
  EXPECT_FALSE(sock->isAllowToDrag);
  release();
  EXPECT_FALSE(roomtest::dragLocked());
  EXPECT_FALSE(game::CameraController::stop(e));
  advance(0.15f);
  EXPECT_TRUE(sock->isAllowToDrag);
  EXPECT_TRUE(shelf->getComponent<engine::Collider>()->enabled());
  // Closed again by a tap on an open picture, this time with its sound.
  press({-3, 0});
  release();
  EXPECT_EQ(locker->CurrentState(), game::lockerState::close);
  EXPECT_EQ(soundCount("roomBedWardrobeClose"), 1);
  EXPECT_FALSE(sock->isAllowToDrag);
}

TEST_F(ContainersTest, TapsOnAContainerAreIgnoredWhileAnItemIsDragged) {
  game::PlacingObjectData* shelf = nullptr;
  game::Interactable* sock = nullptr;
  game::LockerObject* locker = nullptr;
  build([&] {
    locker = imageLocker(shelf, sock);
    item("Ball", {8, 0, 0});
  });
  // The ball is never released in this test, so the drag is still going on when the locker is
  // touched.
  press({8, 0.5f});
  ASSERT_TRUE(game::ItemMover::selectedItem(e));
  // The touch is handed straight to the locker, at the very spot that opens it in the test above,
  // so only the running drag can be the reason for ignoring it.
  locker->OnTouchBegin(e.pointer().eventAt(screen({0, 0.1f}), 0));
  EXPECT_EQ(locker->CurrentState(), game::lockerState::close);
}

TEST_F(ContainersTest, ARotatingLockerIgnoresTapsDuringItsTurnAndUnlocksAtItsEnd) {
  game::LockerObject* locker = nullptr;
  game::PlacingObjectData* shelf = nullptr;
  game::Interactable* cup = nullptr;
  build([&] {
    shelf = area("Shelf", {0, 0, 0}, 0);
    // The cup is a child of the shelf itself, not of one of its points, and is still governed by
    // the locker.
    cup = item("Cup", {0, 0, 0}, 3, &shelf->object());
    SceneObject* o = e.world().createObject("OvenDoor");
    o->transform().setPosition({0, 0, 0});
    // The box reaches 1.5 to each side, so the later tap at x 1.2 hits the door while missing the
    // cup.
    o->addComponent<engine::BoxCollider>()->size = {3, 3};
    locker = o->addComponent<game::LockerObject>();
    locker->rotationAngleY = 120;
    locker->arrayOfAreaUnderConsideration = {shelf->getComponent<engine::Collider>()};
  });
  EXPECT_FALSE(cup->isAllowToDrag);
  press({0, 0.5f});
  release();
  EXPECT_EQ(locker->CurrentState(), game::lockerState::open);
  advance(0.5f);
  press({0, 0.5f});  // mid-turn: only the pan lock
  release();
  EXPECT_EQ(locker->CurrentState(), game::lockerState::open);
  EXPECT_FALSE(cup->isAllowToDrag);
  // The two waits add up to 1.1 s, by which time the turn is over. At 0.5 s the cup was still
  // locked, unlike in an image locker, which frees its items after 0.1 s.
  advance(0.6f);
  EXPECT_TRUE(cup->isAllowToDrag);
  EXPECT_NEAR(locker->transform().localEulerAngles().y, 120, 0.5f);
  press({1.2f, 0.5f});  // beside the cup, which a press would lift now
  release();
  EXPECT_EQ(locker->CurrentState(), game::lockerState::close);
  EXPECT_FALSE(cup->isAllowToDrag);  // locked at the start of the close
}

TEST_F(ContainersTest, AHidingLockerHidesItsAreasWhileClosedAndAnEmptyOneTouchesNothing) {
  game::PlacingObjectData* shelf = nullptr;
  game::Interactable* sock = nullptr;
  game::LockerObject* locker = nullptr;
  game::LockerObject* empty = nullptr;
  game::Interactable* free = nullptr;
  build([&] {
    locker = imageLocker(shelf, sock);
    locker->isToHideAlsoWhenClosed = true;
    // This locker has no areas listed. Opening and closing it must cope with that and must not
    // reach items elsewhere, such as the free one.
    empty = e.world().createObject("EmptyLocker")->addComponent<game::LockerObject>();
    empty->isAngleBased = false;
    empty->isWorkingIndependently = false;
    empty->OpenStateImage = {picture("EmptyOpen", {10, 3, 0})};
    empty->CloseStateImage = picture("EmptyClosed", {10, 3, 0});
    free = item("Free", {12, 0, 0});
  });
  EXPECT_FALSE(shelf->object().activeSelf());
  locker->setCurrentState(game::lockerState::open);
  advance(0.15f);
  EXPECT_TRUE(shelf->object().activeSelf());
  empty->setCurrentState(game::lockerState::open);
  empty->setCurrentState(game::lockerState::close);
  EXPECT_TRUE(free->isAllowToDrag);
}

TEST_F(ContainersTest, AnItemArrivingAtAWatchedPointTakesTheLockersLock) {
  game::PlacingObjectData* shelf = nullptr;
  game::Interactable* sock = nullptr;
  game::LockerObject* locker = nullptr;
  game::Interactable* shoe = nullptr;
  build([&] {
    locker = imageLocker(shelf, sock);
    // Only point 1 is watched; it is told which locker to ask when an item arrives.
    shelf->arrayOfPoints[1]->addComponent<game::ForHandlingLockerOnReset>()->myLocker = locker;
    shoe = item("Shoe", {8, 0, 0});
  });
  // Closed: a shoe sent to the empty point is locked there.
  shoe->object().setParent(shelf->arrayOfPoints[1].get(), false);
  // The lock is checked a frame after the parenting, which gives the watching component an update
  // in which to act.
  frame();
  EXPECT_FALSE(shoe->isAllowToDrag);
  // Taken away and brought back while open, it stays free.
  locker->setCurrentState(game::lockerState::open);
  advance(0.15f);
  shoe->object().setParent(nullptr, true);
  frame();
  shoe->object().setParent(shelf->arrayOfPoints[1].get(), false);
  frame();
  // The same arrival as before, but the locker is open now, so the state at the moment of arrival
  // decides.
  EXPECT_TRUE(shoe->isAllowToDrag);
}

TEST_F(ContainersTest, CurtainsOpenOnTheirDrawnBoxAndCloseOnTheirBunchedOne) {
  game::CurtainHandler* curtains = nullptr;
  game::PlacingObjectData* sill = nullptr;
  game::Interactable* teddy = nullptr;
  build([&] {
    sill = area("Sill", {0, 0, 0}, 0);
    teddy = item("Teddy", {0, 0, 0}, 3, &sill->object());
    SceneObject* o = e.world().createObject("Curtains");
    o->transform().setPosition({-2, 0, 0});
    // The box spans 0 to 4 in local x. At this scale it covers world x -2 to -1, and at full scale
    // -2 to 2.
    o->transform().setLocalScale({0.25f, 1, 1});  // bunched to the left: the open look
    auto* box = o->addComponent<engine::BoxCollider>();
    box->size = {4, 3};
    box->offset = {2, 0};
    box->isTrigger = true;
    o->addComponent<engine::Animator>()->clips = {
        e.assets().get<engine::AnimationClip>("roomBedCurtainClose"),
        e.assets().get<engine::AnimationClip>("roomBedCurtainOpen")};
    curtains = o->addComponent<game::CurtainHandler>();
    curtains->CurtainObject = o;
    // One collider serves both states, so its span changes with the curtains' scale.
    curtains->isColliderBased = true;
    curtains->OpenClip = e.assets().get<engine::AnimationClip>("roomBedCurtainOpen");
    curtains->CloseClip = e.assets().get<engine::AnimationClip>("roomBedCurtainClose");
    curtains->arrayOfAreaUnderConsideration = {sill->getComponent<engine::Collider>()};
  });
  EXPECT_FALSE(teddy->isAllowToDrag);
  // x 1 lies inside the drawn span but outside the bunched one, so this tap can only open. The tap
  // at -1.8 further down lies within the bunched span.
  press({1, 0});  // on the drawn curtains
  release();
  EXPECT_EQ(curtains->CurrentState(), game::curtainState::open);
  advance(0.15f);
  EXPECT_TRUE(teddy->isAllowToDrag);
  press({1, 0});  // the window is clear now: this lifts the teddy instead
  EXPECT_EQ(curtains->CurrentState(), game::curtainState::open);
  release();
  advance(0.8f);
  press({-1.8f, 0});  // on the bunched curtains
  release();
  EXPECT_EQ(curtains->CurrentState(), game::curtainState::close);
}

TEST_F(ContainersTest, ACellDoorSlidesItsGateWithItsLampsAndIsBusyMeanwhile) {
  game::CellDoorHandler* cell = nullptr;
  game::Interactable* pet = nullptr;
  SceneObject *gate = nullptr, *green = nullptr, *red = nullptr;
  build([&] {
    SceneObject* o = e.world().createObject("Cage");
    auto* floor = area("CageFloor", {1.5f, 0, 0}, 1, {2, 2});
    floor->object().setParent(o, true);
    pet = item("Pet", {0, 0, 0}, 3, floor->arrayOfPoints[0].get());
    gate = e.world().createObject("Gate", o);
    green = e.world().createObject("Green", o);
    red = e.world().createObject("Red", o);
    // Makes a tap zone 1.5 square at height 3, placed in world space although it is a child of the
    // cage. At x -2 and 2 the two zones do not overlap.
    auto zone = [&](const char* n, float x) {
      SceneObject* z = e.world().createObject(n, o);
      z->transform().setPosition({x, 3, 0});
      auto* b = z->addComponent<engine::BoxCollider>();
      b->size = {1.5f, 1.5f};
      b->isTrigger = true;
      return b;
    };
    cell = o->addComponent<game::CellDoorHandler>();
    // A zone is the one to tap while the door is in that state: OpenState closes an open door and
    // CloseState opens a closed one.
    cell->OpenState = zone("OpenZone", -2);
    cell->CloseState = zone("CloseZone", 2);
    cell->AreaToEffect = {floor->getComponent<engine::Collider>()};
    cell->Gate = gate;
    cell->GreenLight = green;
    cell->RedLight = red;
    cell->isOpen = true;
    cell->OpenSound = clip("roomBedCageOpen");
    cell->CloseSound = clip("roomBedCageClose");
  });
  // Starting open plays the open sound; the first close is silent.
  EXPECT_EQ(soundCount("roomBedCageOpen"), 1);
  // Lets the gate finish its slide; the lamp for a state is expected only once the gate has
  // arrived.
  advance(0.6f);
  EXPECT_TRUE(green->activeSelf());
  EXPECT_NEAR(gate->transform().localPosition().x, -1.37f, 0.01f);
  press({-2, 3});
  release();
  // Closing acts in two steps: the green lamp goes out and the pet is locked at the tap, while the
  // red lamp waits for the gate.
  EXPECT_FALSE(green->activeSelf());
  EXPECT_FALSE(pet->isAllowToDrag);
  EXPECT_FALSE(red->activeSelf());
  EXPECT_EQ(soundCount("roomBedCageClose"), 0);
  press({2, 3});  // the gate still moves: ignored
  release();
  // isOpen already changed at the tap, before the gate arrived. The second tap hit the right zone
  // for a closed door, so only the moving gate kept it from opening.
  EXPECT_FALSE(cell->isOpen);
  advance(0.6f);
  EXPECT_TRUE(red->activeSelf());
  EXPECT_NEAR(gate->transform().localPosition().x, 1.55f, 0.01f);
  press({2, 3});
  release();
  EXPECT_TRUE(cell->isOpen);
  EXPECT_FALSE(red->activeSelf());
  EXPECT_FALSE(pet->isAllowToDrag);  // free only once the gate is open
  advance(0.6f);
  EXPECT_TRUE(pet->isAllowToDrag);
}

}  // namespace
