// Depth in the kitchen as a child meets it: a character let go over the table stands behind it, not in it
// among the plates; bread let go behind a child seated on the high chair is drawn behind her; in the
// bedroom, shoes let go behind the toy box and garments that fall at a character's feet stay in sight.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/harness/HarnessTypes.h"
#include "engine/render/SortingTools.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/time/TweenManager.h"
#include "game/GameTypes.h"
#include "game/framework/RoomCheck.h"

namespace {

namespace fs = std::filesystem;
using engine::SceneObject;
using engine::Vec3;

class RoomDepthTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    game::registerGameTypes();
    engine::registerHarnessTypes();
  }
  engine::Engine e{
      {.contentDir = fs::path(KITCHEN_TEST_DATA) / ".." / ".." / "content", .settingsFile = {}, .seed = 1}};

  void open(const char* scene) {
    ASSERT_TRUE(e.scenes().loadBuildList());
    e.camera().setScreenSize(1920, 1080);
    ASSERT_TRUE(e.scenes().loadNow(scene));
    for (int i = 0; i < 30; ++i) e.frame(1.0f / 60);
  }
  SceneObject& find(const char* name) {
    SceneObject* o = e.world().find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  // Lets the thing go with its foot at `at`, as the drag leaves it, and waits until it is at rest.
  void letGo(const char* name, Vec3 at) {
    SceneObject& o = find(name);
    auto& item = o.requireComponent<game::Interactable>();
    o.setParent(nullptr, true);
    item.ChildOfPAO = false;
    item.OnLifted();
    o.transform().setPosition(at);
    e.physics().syncTransforms();
    item.InteractedWith();
    for (int i = 0; i < 60; ++i) e.frame(1.0f / 60);
  }
  // The highest and lowest order of an object's own pictures (not those of items inside it).
  static engine::SortingRange own(const SceneObject& o) {
    engine::SortingRange r;
    engine::forEachSprite(o, [&](engine::SpriteRenderer& s, const SceneObject& owner) {
      if (&owner != &o && owner.getComponent<game::Interactable>()) return;
      r.lowest = std::min(r.lowest, s.sortingOrder);
      r.highest = std::max(r.highest, s.sortingOrder);
      ++r.count;
    });
    return r;
  }

  // What a press at `world` lifts (and lets go again where it was).
  SceneObject* pressAt(engine::Vec2 world) {
    const engine::Vec2 at = e.camera().worldToScreen(world);
    e.input().pushDown(0, at);
    e.frame(1.0f / 60);
    SceneObject* held = game::ItemMover::selectedItem(engine::Context::current()).get();
    e.input().pushUp(0, at);
    for (int i = 0; i < 60; ++i) e.frame(1.0f / 60);
    return held;
  }
  engine::Vec2 middleOf(const SceneObject& o) { return roomcheck::pictureOf(o)->center(); }
  void openWardrobe() {
    pressAt(middleOf(find("Front")));
    ASSERT_TRUE(find("DressYellow").requireComponent<game::Interactable>().isAllowToDrag);
  }
  void look(float x) {
    SceneObject& cam = find("Main Camera");
    cam.transform().setPosition({x, 0, -10});
    for (int i = 0; i < 2; ++i) e.frame(1.0f / 60);
  }
};

TEST_F(RoomDepthTest, ACharacterLetGoOverTheTableStandsBehindItNotAmongThePlates) {
  open("KitchenRoom");
  // Her feet on the table's top, between the two plates.
  letGo("Lily", {-1.0f, -1.1f, 0});
  SceneObject& lily = find("Lily");
  EXPECT_LT(lily.transform().position().y, -1.5f) << "she stands on the table";
  EXPECT_LT(own(lily).highest, own(find("TableTop")).lowest) << "she is drawn over the table";
  EXPECT_LT(own(lily).highest, own(find("TablePlate")).lowest) << "she is drawn over the plates";
  roomcheck::RoomCheck check(e);
  check.seen(lily.requireComponent<game::Interactable>(), "let go over the table");
  for (const std::string& f : check.failures) ADD_FAILURE() << f;
}

TEST_F(RoomDepthTest, BreadBehindAChildOnTheHighChairIsDrawnBehindHer) {
  open("KitchenRoom");
  letGo("Lily", {3.4f, -1.7f, 0});  // onto the high chair's seat
  SceneObject& lily = find("Lily");
  ASSERT_TRUE(lily.requireComponent<game::Interactable>().ChildOfPAO) << "she did not sit down";
  // On the floor behind her, beside the chair's back, where her arm and body cover part of it.
  letGo("Bread", {4.9f, -1.75f, 0});
  SceneObject& bread = find("Bread");
  EXPECT_LT(own(bread).highest, own(lily).lowest) << "the bread is drawn over her";
  roomcheck::RoomCheck check(e);
  check.seen(bread.requireComponent<game::Interactable>(), "let go behind the high chair");
  for (const std::string& f : check.failures) ADD_FAILURE() << f;
}

TEST_F(RoomDepthTest, ShoesLetGoBehindTheMaracaBoxAreNotLostBehindIt) {
  open("BedRoom");
  look(-3);
  openWardrobe();
  letGo("ShoesGreen", {-2.3f, -4.1f, 0});  // on the floor just behind the box
  SceneObject& shoes = find("ShoesGreen");
  ASSERT_NEAR(shoes.transform().position().y, -4.1f, 0.05f);
  EXPECT_GT(own(shoes).lowest, own(find("MaracaBox")).highest) << "the shoes are hidden behind the box";
  EXPECT_EQ(pressAt(middleOf(shoes)), &shoes);
}

TEST_F(RoomDepthTest, WhatACharacterTakesOffOrRefusesLiesInFrontOfHerFeetAndIsLiftedThere) {
  open("BedRoom");
  look(-3);
  openWardrobe();
  look(4);
  struct Case {
    const char* garment;
    const char* wearer;
  };
  // Lily puts the yellow dress on and lets her own fall; Grandpa keeps his shirt and the dress falls.
  for (const Case c : {Case{"DressYellow", "Lily"}, Case{"DressOrange", "Grandpa"}}) {
    SceneObject& wearer = find(c.wearer);
    letGo(c.garment, {middleOf(wearer).x, middleOf(wearer).y, 0});
    SceneObject& garment = find(c.garment);
    EXPECT_FALSE(garment.requireComponent<game::Interactable>().ChildOfPAO) << c.garment;
    EXPECT_NEAR(garment.transform().position().y, wearer.transform().position().y, 0.05f) << c.garment;
    EXPECT_GT(own(garment).lowest, own(wearer).highest) << c.garment << " lies behind " << c.wearer;
    SceneObject* lifted = pressAt(middleOf(garment));
    EXPECT_EQ(lifted, &garment) << c.garment << ": a press on it lifts "
                                << (lifted ? lifted->name() : "nothing");
  }
}

}  // namespace
