// The bedroom's props: garments that fold and swap, switches, the stepping picture, the toy box, the
// tilting item and the scene door.
#include <gtest/gtest.h>

#include "engine/ui/UiRect.h"

#include "engine/core/Prefab.h"

#include "engine/platform/SettingsStore.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/framework/ClothAttacherObjects.h"
#include "game/framework/DoorScripts.h"
#include "game/framework/InteractableEventHandler.h"
#include "game/framework/ObjectGenerator.h"
#include "game/framework/RoomTestSupport.h"
#include "game/framework/StateChangerObject.h"
#include "game/framework/SwitcherObject.h"
#include "game/shell/SplashController.h"

namespace {

using roomtest::RoomFixture;
using roomtest::SceneObject;
using roomtest::Vec2;
using roomtest::Vec3;

// Builds each prop in code, works it by touch and checks the component's state, its pictures, the
// sounds and the trace. A test fills the room inside build, then presses, drags and lets time
// pass; a settling item, a burst or a scene change has to run its time before its result is read.
// The two helpers make a dressed character and a garment that can trade places by index, so a swap
// can be followed as a pair of numbers. Doors also need a canvas for their button, and a curtain
// where the test leaves the scene.
class PropsTest : public RoomFixture {
 protected:
  /// A character standing at `at` with three dresses (index 2 worn) and two pairs of shoes.
  game::CharacterManager* wearer(const std::string& name, Vec3 at) {
    SceneObject* o = e.world().createObject(name);
    o->setTag("Character");
    o->transform().setPosition(at);
    auto* box = o->addComponent<engine::BoxCollider>();
    box->size = {1.5f, 2.5f};
    // Half the height of 2.5, so the box stands on the pivot: for a character at y -3 it covers -3
    // to -0.5, and a finger at y -1 is inside it.
    box->offset = {0, 1.25f};
    auto* c = o->addComponent<game::CharacterManager>();
    // A character in the bar is passed over when a garment is let go, so the helper places it in
    // the room.
    c->isInCharacterBar = false;
    c->CharacterVoices = {clip("voiceLily1"), clip("voiceLily2"), clip("voiceLily3")};
    for (int i = 0; i < 3; ++i) {
      SceneObject* d = e.world().createObject("Dress" + std::to_string(i), o);
      d->addComponent<engine::SpriteRenderer>()->sprite = sprite("roomDress_dress_pink");
      // The active child is the dress being worn; the tests expect currentDressNumber to be 2
      // without setting it themselves.
      d->setActive(i == 2);
      c->arrayOfDress.emplace_back(d);
    }
    for (int i = 0; i < 2; ++i) {
      SceneObject* s = e.world().createObject("Shoes" + std::to_string(i), o);
      s->addComponent<engine::SpriteRenderer>()->sprite = sprite("roomShoes_red");
      s->setActive(i == 0);
      c->arrayOfShoes.emplace_back(s);
    }
    return c;
  }
  // Makes a garment whose index picks one picture from each list: 0 pink, 1 yellow, 2 green. Both
  // lists are filled in the same pass because the folded and unfolded pictures of one garment must
  // share a position.
  game::ClothAttacherObjects* garment(const std::string& name, Vec3 at, int index,
                                      const char* tag = "Dress") {
    SceneObject* o = e.world().createObject(name);
    o->setTag(tag);
    o->transform().setPosition(at);
    o->addComponent<engine::SpriteRenderer>()->sprite = sprite("roomBedFolded_pink");
    o->addComponent<engine::BoxCollider>();
    auto* g = o->addComponent<game::ClothAttacherObjects>();
    g->currentIndexHolding = index;
    g->arrayOfObjectPlacedSounds = {clip("roomPlaceSoft")};
    for (const char* c : {"pink", "yellow", "green"}) {
      g->arrayOfFoldedTextures.push_back(sprite(std::string("roomBedFolded_") + c));
      g->arrayofUnFoldedTexture.push_back(sprite(std::string("roomDress_dress_") + c));
    }
    return g;
  }
  // Reads the name of the picture now shown. The object must have a renderer with a sprite set,
  // since neither is checked.
  [[nodiscard]] static std::string spriteOf(const engine::Component& c) {
    return c.getComponent<engine::SpriteRenderer>()->sprite->name;
  }
};

TEST_F(PropsTest, ADressLetGoOverACharacterSwapsWithWhatItWoreAndFallsFolded) {
  game::CharacterManager* lily = nullptr;
  game::ClothAttacherObjects* dress = nullptr;
  build([&] {
    lily = wearer("Lily", {0, -3, 0});
    dress = garment("Dress", {-5, -3, 0}, 0);
    ground("Floor", {0, -3.5f, 0}, 30, 2);
  });
  press({-5, -2.8f});
  EXPECT_EQ(spriteOf(*dress), "roomDress_dress_pink");  // unfolded in the hand
  // Four steps of 1.25 units across carry the dress from x -5 to Lily at x 0, so it travels as a
  // drag does and does not jump there.
  for (int i = 1; i <= 4; ++i) moveTo(engine::lerp(Vec2{-5, -2.8f}, Vec2{0, -1}, i / 4.0f));
  release();
  advance(0.8f);
  // The two indices have changed places: Lily takes 0 from the garment, and the garment takes 2,
  // the dress she had on, so it now lies there as the green one.
  EXPECT_EQ(lily->currentDressNumber, 0);
  EXPECT_TRUE(lily->arrayOfDress[0]->activeSelf());
  EXPECT_FALSE(lily->arrayOfDress[2]->activeSelf());
  EXPECT_EQ(dress->currentIndexHolding, 2);
  EXPECT_EQ(spriteOf(*dress), "roomBedFolded_green");
  EXPECT_NEAR(dress->transform().position().y, -3.5f, 0.01f);
  EXPECT_FALSE(roomtest::dragLocked());
  EXPECT_EQ(soundCount("roomPlaceSoft"), 1) << "the garment that came off lands with a sound";
  // Let go over the floor, it lands with one too.
  dragItem({0, -3.3f}, {6, -3});
  EXPECT_EQ(soundCount("roomPlaceSoft"), 2);
  // The box fits the folded picture again (1.4 x 0.8).
  EXPECT_NEAR(dress->getComponent<engine::BoxCollider>()->size.x, 1.4f, 0.01f);
}

TEST_F(PropsTest, ACharacterThatKeepsItsClothesOrSitsInThePanelIsPassedOver) {
  for (bool inPanel : {false, true}) {
    SCOPED_TRACE(inPanel ? "in the panel" : "keeps its clothes");
    game::CharacterManager* grandpa = nullptr;
    game::ClothAttacherObjects* dress = nullptr;
    build([&] {
      grandpa = wearer("Grandpa", {0, -3, 0});
      dress = garment("Dress", {-5, -3, 0}, 1);
      ground("Floor", {0, -3.5f, 0}, 30, 2);
    });
    // Each pass leaves just one reason to refuse. In the first she may not change dress but stands
    // in the room; in the second she may change but sits in the panel.
    grandpa->willChangeDress = inPanel;
    grandpa->isInCharacterBar = inPanel;
    dragItem({-5, -2.8f}, {0, -1});
    EXPECT_EQ(grandpa->currentDressNumber, 2);
    EXPECT_EQ(dress->currentIndexHolding, 1);
    EXPECT_EQ(spriteOf(*dress), "roomBedFolded_yellow");
    EXPECT_NEAR(dress->transform().position().y, -3.5f, 0.01f);
    // Both are removed, and a frame is run, so that the next pass does not meet the character and
    // garment of this one.
    e.world().destroy(&grandpa->object());
    e.world().destroy(&dress->object());
    frame();
  }
}

// Both areas accept both garments, but only the shelf is in myFoldedArea. The same garment index
// therefore ends as the folded yellow picture on the shelf and as the unfolded yellow dress on the
// hook.
TEST_F(PropsTest, AGarmentFoldsOnlyInItsFoldedAreas) {
  game::ClothAttacherObjects *a = nullptr, *b = nullptr;
  game::PlacingObjectData *shelf = nullptr, *hook = nullptr;
  build([&] {
    shelf = area("Shelf", {0, 0, 0}, 1);
    hook = area("Hook", {8, 0, 0}, 1);
    a = garment("A", {-5, -3, 0}, 1);
    b = garment("B", {-8, -3, 0}, 1);
    for (auto* g : {a, b}) {
      listArea(g, shelf);
      listArea(g, hook);
      g->myFoldedArea = {shelf->getComponent<engine::Collider>()};
    }
    ground("Floor", {0, -3.5f, 0}, 30, 2);
  });
  // The finger holds the garment 0.2 above its pivot, so ending at y 0.2 brings the pivot to the
  // shelf's height of 0.
  dragItem({-5, -2.8f}, {0, 0.2f});
  EXPECT_EQ(a->object().parent(), shelf->arrayOfPoints[0].get());
  EXPECT_EQ(spriteOf(*a), "roomBedFolded_yellow");
  EXPECT_TRUE(a->ChildOfPAO);
  dragItem({-8, -2.8f}, {8, 0.2f});
  EXPECT_EQ(b->object().parent(), hook->arrayOfPoints[0].get());
  EXPECT_EQ(spriteOf(*b), "roomDress_dress_yellow");
  EXPECT_FALSE(roomtest::dragLocked());
}

// With neither an area nor a ground in the room the garment has nowhere to land. It must return to
// x -5, fold again and open the drag lock, or nothing else could be lifted.
TEST_F(PropsTest, AGarmentWithNoGroundBelowGoesBackToItsStart) {
  game::ClothAttacherObjects* dress = nullptr;
  build([&] { dress = garment("Dress", {-5, 2, 0}, 1); });
  dragItem({-5, 2.2f}, {3, 2});
  EXPECT_NEAR(dress->transform().position().x, -5, 0.01f);
  EXPECT_EQ(spriteOf(*dress), "roomBedFolded_yellow");
  EXPECT_FALSE(roomtest::dragLocked());
}

TEST_F(PropsTest, ASwitchFlipsEachObjectAndPlaysItsClickOnlyWithMusicOn) {
  game::SwitcherObject* lamp = nullptr;
  SceneObject *on = nullptr, *off = nullptr;
  build([&] {
    SceneObject* o = e.world().createObject("Lamp");
    o->addComponent<engine::BoxCollider>()->size = {2, 2};
    on = e.world().createObject("Glow");
    on->setActive(false);
    off = e.world().createObject("Dark");
    lamp = o->addComponent<game::SwitcherObject>();
    lamp->isParticleLoopBased = false;
    // The two objects start in opposite states, so one tap has to light one and put out the other;
    // a switch that set both the same way would fail here.
    lamp->arrayOfToTurnOn = {on, off};
    lamp->tappingSound = clip("roomBedSwitch");
  });
  // Counts the one-shot plays of the click in the recorded trace since the test began, so the
  // later count of 1 also shows that the first tap stayed silent.
  auto oneShots = [&] {
    int n = 0;
    for (auto& ev : events)
      if (ev.value("op", "") == "oneShot" && ev.value("clip", "") == "roomBedSwitch") ++n;
    return n;
  };
  // Music off silences only the click: the objects still flip, and the press still holds the
  // camera until it is released.
  e.settings().setInt("Music", 0);
  press({0, 0});
  EXPECT_TRUE(game::CameraController::stop(e));
  release();
  EXPECT_FALSE(game::CameraController::stop(e));
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
  EXPECT_EQ(oneShots(), 0);
  e.settings().setInt("Music", 1);
  press({0, 0});
  release();
  EXPECT_FALSE(on->activeSelf());
  EXPECT_TRUE(off->activeSelf());
  EXPECT_EQ(oneShots(), 1);
  // While an item is dragged, a tap on the switch does nothing.
  item("Ball", {6, 0, 0});
  frame();
  press({6, 0.5f});
  // The finger is busy with the ball, so the tap is given by a direct call. The glow was left off
  // by the second tap, and staying off shows that the call was refused.
  lamp->Tapped({0, 0, 0});
  EXPECT_FALSE(on->activeSelf());
}

// Reading "Music" with -1 as the fallback and getting -1 back shows that no value is stored, which
// is the state a first run is in.
TEST_F(PropsTest, BeforeTheSettingsPanelHasSetMusicASwitchClicks) {
  // A first run that goes straight to a room has no "Music" yet; it counts as on, as the panel starts it.
  ASSERT_EQ(e.settings().getInt("Music", -1), -1);
  build([&] {
    SceneObject* o = e.world().createObject("Lamp");
    o->addComponent<engine::BoxCollider>()->size = {2, 2};
    auto* lamp = o->addComponent<game::SwitcherObject>();
    lamp->isParticleLoopBased = false;
    lamp->tappingSound = clip("roomBedSwitch");
  });
  press({0, 0});
  release();
  int n = 0;
  for (auto& ev : events)
    if (ev.value("op", "") == "oneShot" && ev.value("clip", "") == "roomBedSwitch") ++n;
  EXPECT_EQ(n, 1);
}

TEST_F(PropsTest, ABurstSwitchReplaysItsBurstAndCutsItsSoundAtTheBurstsEnd) {
  game::SwitcherObject* sw = nullptr;
  engine::ParticleEffect* stars = nullptr;
  build([&] {
    SceneObject* o = e.world().createObject("Popper");
    o->addComponent<engine::BoxCollider>()->size = {2, 2};
    stars = e.world().createObject("Stars")->addComponent<engine::ParticleEffect>();
    // The effect must not start by itself, so that finding it playing after the tap shows the tap
    // started it.
    stars->playOnAwake = false;
    stars->loop = false;
    stars->duration = 1;
    sw = o->addComponent<game::SwitcherObject>();
    sw->isParticleSystemBased = true;
    sw->isParticleLoopBased = false;
    sw->arrayOfParticleSystems = {stars};
    sw->tappingSound = clip("roomBedNightLight");
  });
  press({0, 0});
  release();
  EXPECT_TRUE(stars->isPlaying());
  EXPECT_TRUE(sw->touchCount);  // a burst never stays on
  // The second tap comes half a second into a burst of 1 second. After 0.6 more, about 1.1 seconds
  // have passed since the first tap and only 0.6 since the second, so the clip is cleared by the
  // first burst's end.
  advance(0.5f);
  press({0, 0});
  release();
  advance(0.6f);  // the first burst's stop
  EXPECT_TRUE(sw->audioSourceObject->clip() == nullptr);
}

TEST_F(PropsTest, APictureStepsThroughItsPicturesAndShowsTheLastAgainWhenShown) {
  game::StateChangerObject* picture = nullptr;
  build([&] {
    SceneObject* o = e.world().createObject("Picture");
    o->addComponent<engine::SpriteRenderer>()->sprite = sprite("roomBedPicture_cat");
    o->addComponent<engine::BoxCollider>()->size = {3, 2.6f};
    picture = o->addComponent<game::StateChangerObject>();
    picture->arrayOfSpritesToChangeWith = {sprite("roomBedPicture_cat"), sprite("roomBedPicture_dog"),
                                           sprite("roomBedPicture_fish")};
    picture->tappingSound = clip("roomBedPictureTap");
  });
  std::vector<std::string> shown;
  // The first tap shows entry 0, the picture already on the wall, so the steps run cat, dog, fish.
  // The fourth tap goes past the end and wraps to the cat.
  for (int i = 0; i < 4; ++i) {
    press({0, 0});
    release();
    shown.push_back(spriteOf(*picture));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"roomBedPicture_cat", "roomBedPicture_dog",
                                             "roomBedPicture_fish", "roomBedPicture_cat"}));
  // A picture other than the last one tapped is put in by hand; hiding and showing the object must
  // bring back the cat, so the component remembers its own choice.
  picture->object().getComponent<engine::SpriteRenderer>()->sprite = sprite("roomBedPicture_fish");
  picture->object().setActive(false);
  picture->object().setActive(true);
  EXPECT_EQ(spriteOf(*picture), "roomBedPicture_cat");
  EXPECT_EQ(soundCount("roomBedPictureTap"), 4);
}

TEST_F(PropsTest, AFiniteToyBoxHandsOutItsStockThenOnlyWhatCameBack) {
  game::ObjectGenerator* box = nullptr;
  std::vector<game::Interactable*> balls;
  build([&] {
    SceneObject* o = e.world().createObject("ToyBox");
    o->transform().setPosition({0, -2, 0});
    o->addComponent<engine::BoxCollider>()->size = {3, 2};
    // A child that is not part of the stock, made before the balls, so the box's children and its
    // stock are not the same list.
    e.world().createObject("Picture", o);
    SceneObject* spawn = e.world().createObject("Spawn");
    spawn->transform().setPosition({0, 1, 0});
    box = o->addComponent<game::ObjectGenerator>();
    for (int i = 0; i < 2; ++i) {
      balls.push_back(item("Ball" + std::to_string(i), {0, 0, 0}, 3, o));
      box->arrayOfObjectsHolding.emplace_back(&balls.back()->object());
    }
    box->isGenerateInfinite = false;
    box->isObjectToHideAutoAtStart = true;
    box->instantiationPoint = spawn;
    ground("Floor", {0, -4, 0}, 30, 2);
  });
  EXPECT_FALSE(balls[0]->object().activeSelf());
  // One press more than there are balls. The wait after each lets a ball fall to the floor before
  // the next press, and the third press finds the stock used up, so the index stays at 2.
  for (int i = 0; i < 3; ++i) {
    press({0, -2});
    release();
    advance(0.8f);
  }
  EXPECT_EQ(box->currentIndexToActive, 2);
  EXPECT_EQ(balls[0]->object().parent(), nullptr);
  EXPECT_NEAR(balls[1]->transform().position().y, -4, 0.01f);
  // A ball put back into the box comes out again.
  balls[0]->object().setParent(&box->object(), true);
  // The index is already past both balls, so this press can only give out a ball that is under the
  // box again. That is ball 0; ball 1 still lies on the floor.
  press({0, -2});
  release();
  advance(0.8f);
  EXPECT_EQ(balls[0]->object().parent(), nullptr);
  EXPECT_NEAR(balls[0]->transform().position().y, -4, 0.01f);
}

// A jar with a template never runs out: each press puts a new copy into the finger, its stock stays as it
// was, and a copy sent home goes away. A template with nothing to carry hands out nothing, with a log line.
TEST_F(PropsTest, AJarWithATemplateHandsOutANewCopyEachPressAndACopySentHomeGoesAway) {
  std::vector<std::string> logs;
  e.trace().addListener([&](const nlohmann::json& ev) {
    if (ev.value("ev", "") == "log") logs.push_back(ev.value("text", ""));
  });
  // Turns a JSON text into a prefab held in memory, so the templates need no asset file. Malformed
  // text makes the parser throw and fails the test.
  auto templateOf = [](const char* name, const char* json) {
    auto p = std::make_shared<engine::Prefab>();
    p->name = name;
    p->tree = nlohmann::json::parse(json);
    return engine::PrefabRef(p);
  };
  game::ObjectGenerator* jar = nullptr;
  game::ObjectGenerator* empty = nullptr;
  build([&] {
    auto generator = [&](const char* name, float x) {
      SceneObject* o = e.world().createObject(name);
      o->transform().setPosition({x, -2, 0});
      o->addComponent<engine::BoxCollider>()->size = {2, 2};
      SceneObject* spawn = e.world().createObject(std::string(name) + "Spawn");
      spawn->transform().setPosition({x, 0, 0});
      auto* g = o->addComponent<game::ObjectGenerator>();
      g->instantiationPoint = spawn;
      // The copy goes straight into the pressing finger, which is why an item is already selected
      // right after the press, before any move.
      g->isObjectPickWhenClick = true;
      return g;
    };
    jar = generator("Jar", 0);
    // The copy can be carried because it has a collider and an Interactable; deleteOnReset makes
    // ResetMe remove it where another item would go back to its start.
    jar->objectToGenerate = templateOf("Cookie", R"({"name": "Cookie", "components": [
        {"type": "SpriteRenderer", "sprite": "roomCookie"}, {"type": "BoxCollider", "size": [1, 1], "offset": [0, 0.5]},
        {"type": "Interactable", "deleteOnReset": true}]})");
    empty = generator("Empty", 8);
    // This template has a picture but no Interactable, so a copy of it could not be held.
    empty->objectToGenerate = templateOf("Picture", R"({"name": "Picture", "components": [
        {"type": "SpriteRenderer", "sprite": "roomCookie"}]})");
    ground("Floor", {0, -4, 0}, 30, 2);
  });
  // Collects the living objects of that name which have an Interactable. The alive check keeps out
  // objects that are destroyed but still listed.
  auto copies = [&](const char* name) {
    std::vector<game::Interactable*> out;
    for (const auto& o : e.world().objects())
      if (o->alive() && o->name() == name)
        if (auto* i = o->getComponent<game::Interactable>()) out.push_back(i);
    return out;
  };
  // One copy is carried to each side in steps of 1 unit. At 4 units from the middle both lie clear
  // of the jar's box, which reaches from -1 to 1, so the second press meets the jar and not the
  // first copy.
  for (float x : {-4.0f, 4.0f}) {
    press({0, -2});
    EXPECT_NE(game::ItemMover::selectedItem(e), nullptr);
    for (int i = 1; i <= 4; ++i) moveTo({x * i / 4, -2});
    release();
    advance(0.8f);
  }
  std::vector<game::Interactable*> made = copies("Cookie(Clone)");
  ASSERT_EQ(made.size(), 2u);
  EXPECT_TRUE(jar->arrayOfObjectsHolding.empty());
  EXPECT_NEAR(made[0]->transform().position().y, -4, 0.01f);
  // Sending a copy home removes it; the frame that follows lets the removal take effect before the
  // count goes from 2 to 1.
  made[0]->ResetMe();
  frame();
  EXPECT_EQ(copies("Cookie(Clone)").size(), 1u);

  press({8, -2});
  release();
  advance(0.2f);
  EXPECT_EQ(game::ItemMover::selectedItem(e), nullptr);
  bool said = false;
  // The log line must name the field that is set up wrongly; the rest of its wording is left free.
  for (const std::string& line : logs) said = said || line.find("objectToGenerate") != std::string::npos;
  EXPECT_TRUE(said);
  // A copy without an Interactable would escape the copies helper, so every object is looked at to
  // show that none was left in the room.
  for (const auto& o : e.world().objects()) EXPECT_FALSE(o->alive() && o->name() == "Picture(Clone)");
}

TEST_F(PropsTest, AHeldShakerTiltsAndPoursAndStandsUpWhenLetGo) {
  game::Interactable* shaker = nullptr;
  engine::ParticleEffect* grains = nullptr;
  build([&] {
    shaker = item("Salt", {0, -3, 0});
    grains = e.world().createObject("Grains", &shaker->object())->addComponent<engine::ParticleEffect>();
    grains->playOnAwake = false;
    auto* tilt = shaker->object().addComponent<game::InteractableEventHandler>();
    tilt->rotationAngle = 150;
    tilt->grainPS = grains;
    tilt->soundToPlay = clip("roomSaltShake");
    ground("Floor", {0, -3, 0}, 30, 2);
  });
  press({0, -2.5f});
  // Half a second held is enough to reach the full 150 degrees; after the release 0.3 seconds must
  // bring it back upright.
  advance(0.5f);
  EXPECT_NEAR(shaker->transform().rotationZ(), 150, 1);
  EXPECT_TRUE(grains->isPlaying());
  release();
  advance(0.3f);
  EXPECT_NEAR(shaker->transform().rotationZ(), 0, 1);
  EXPECT_FALSE(grains->isPlaying());
  int stops = 0;
  // Each comparison adds 1 or 0, so exactly one loop stop is expected for one hold of the shaker.
  for (auto& [op, c] : soundOps()) stops += op == "StopLoop";
  EXPECT_EQ(stops, 1);
}

TEST_F(PropsTest, TheDoorsButtonStandsBesideItAndGoesWhenTheDoorLeavesTheScreen) {
  game::DoorScripts* door = nullptr;
  engine::UiRect* rect = nullptr;
  build([&] {
    SceneObject* o = e.world().createObject("Door");
    o->transform().setPosition({4, 0, 0});
    auto picture = [&](const char* n, const char* s) {
      SceneObject* p = e.world().createObject(n, o);
      p->addComponent<engine::SpriteRenderer>()->sprite = sprite(s);
      return p;
    };
    SceneObject* canvas = e.world().createObject("Canvas");
    canvas->addComponent<engine::Canvas>();
    SceneObject* b = e.world().createObject("Next", canvas);
    rect = b->addComponent<engine::UiRect>();
    rect->anchorMin = rect->anchorMax = {1, 0.5f};  // where the rooms put it: at the screen's right edge
    rect->size = {200, 200};
    rect->setPosition({-170, 0});
    door = o->addComponent<game::DoorScripts>();
    door->closeDoor = picture("Closed", "roomDoorClosed");
    door->openDoor = picture("Open", "roomDoorOpen");
    door->nextButton = b->addComponent<engine::Button>();
  });
  press({4, 0.5f});
  release();
  frames(2);
  ASSERT_TRUE(door->openDoor->activeSelf());
  const engine::Rect pic = door->openDoor->getComponent<engine::SpriteRenderer>()->bounds();
  const engine::Rect button = rect->screenRect();
  // The picture's bounds are in world units and the button's rectangle is in screen pixels, so the
  // middle of the door's right edge is converted before the two are compared, to within 2 pixels.
  const Vec2 doorRight = e.camera().worldToScreen({pic.max.x, pic.center().y});
  EXPECT_NEAR(button.min.x, doorRight.x, 2) << "just right of the door";
  EXPECT_NEAR(button.center().y, doorRight.y, 2) << "at its middle height";
  // Panned out of view, the door shuts without a sound and the button goes.
  const int closes = soundCount("roomDoorClose");
  // The camera moves to x -15 while the door stands at 4, which puts the door 19 units from the
  // middle of the view.
  cameraObject->transform().setPosition({-15, 0, -10});
  frames(2);
  EXPECT_FALSE(door->openDoor->activeSelf());
  EXPECT_FALSE(door->nextButton->object().activeSelf());
  EXPECT_EQ(soundCount("roomDoorClose"), closes);
}

TEST_F(PropsTest, ADoorOpensOnItsPictureAndLeavesOnceTwoSecondsAfterItsButton) {
  game::DoorScripts* door = nullptr;
  engine::Button* next = nullptr;
  // The list of scenes is loaded first, so that the door can find "LastScene" when its button is
  // used.
  ASSERT_TRUE(e.scenes().loadBuildList());
  build([&] {
    SceneObject* o = e.world().createObject("Door");
    auto picture = [&](const char* n, const char* s) {
      SceneObject* p = e.world().createObject(n, o);
      p->addComponent<engine::SpriteRenderer>()->sprite = sprite(s);
      return p;
    };
    SceneObject* splash = e.world().createObject("Splash");
    auto* player = splash->addComponent<engine::AnimationPlayer>();
    player->clips = {e.assets().get<engine::AnimationClip>("roomSplashOpen"),
                     e.assets().get<engine::AnimationClip>("roomSplashClose")};
    auto* sc = splash->addComponent<game::SplashController>();
    sc->openingAnimation = player->clips[0];
    sc->closingAnimation = player->clips[1];
    SceneObject* canvas = e.world().createObject("Canvas");
    canvas->addComponent<engine::Canvas>();
    SceneObject* b = e.world().createObject("Next", canvas);
    next = b->addComponent<engine::Button>();
    door = o->addComponent<game::DoorScripts>();
    door->closeDoor = picture("Closed", "roomDoorClosed");
    door->openDoor = picture("Open", "roomDoorOpen");
    door->nextButton = next;
    door->nextSceneName = "LastScene";
    door->openingSound = clip("roomDoorOpen");
    door->closingSound = clip("roomDoorClose");
  });
  // The door shuts itself as the room starts, and that already counts as one closing sound; the
  // button is hidden until the door opens.
  EXPECT_EQ(soundCount("roomDoorClose"), 1);
  EXPECT_FALSE(next->object().activeSelf());
  press({5, 3});  // beside it
  release();
  EXPECT_TRUE(door->closeDoor->activeSelf());
  press({0, 2});
  release();
  EXPECT_TRUE(door->openDoor->activeSelf());
  EXPECT_TRUE(next->object().activeSelf());
  // The second click falls within the delay and must be ignored: one click sound now, and one
  // scene load later instead of two.
  next->invokeClick();
  next->invokeClick();
  EXPECT_EQ(soundCount("buttonClick"), 1);
  auto loads = [&] {
    int n = 0;
    for (auto& ev : events) n += ev.value("ev", "") == "scene" && ev.value("name", "") == "LastScene";
    return n;
  };
  // The load is due 2 seconds after the click: at 1.9 nothing has been loaded, and at 2.2, with
  // three frames for the scene to come in, it has happened once.
  advance(1.9f);
  EXPECT_EQ(loads(), 0);
  advance(0.3f);
  frames(3);
  EXPECT_EQ(loads(), 1);
}

// A door to a scene the build does not have drew the curtain and left the child behind it for good: it
// opens again, with a log line, and the door can be used again.
TEST_F(PropsTest, ADoorThatCannotGoOpensTheCurtainAgain) {
  game::DoorScripts* door = nullptr;
  engine::Button* next = nullptr;
  engine::AnimationPlayer* curtain = nullptr;
  std::vector<std::string> logs;
  e.trace().addListener([&](const nlohmann::json& ev) {
    if (ev.value("ev", "") == "log") logs.push_back(ev.value("text", ""));
  });
  ASSERT_TRUE(e.scenes().loadBuildList());
  build([&] {
    SceneObject* o = e.world().createObject("Door");
    auto picture = [&](const char* n, const char* s) {
      SceneObject* p = e.world().createObject(n, o);
      p->addComponent<engine::SpriteRenderer>()->sprite = sprite(s);
      return p;
    };
    SceneObject* splash = e.world().createObject("Splash");
    curtain = splash->addComponent<engine::AnimationPlayer>();
    curtain->clips = {e.assets().get<engine::AnimationClip>("roomSplashOpen"),
                      e.assets().get<engine::AnimationClip>("roomSplashClose")};
    auto* sc = splash->addComponent<game::SplashController>();
    sc->openingAnimation = curtain->clips[0];
    sc->closingAnimation = curtain->clips[1];
    SceneObject* canvas = e.world().createObject("Canvas");
    canvas->addComponent<engine::Canvas>();
    SceneObject* b = e.world().createObject("Next", canvas);
    next = b->addComponent<engine::Button>();
    door = o->addComponent<game::DoorScripts>();
    door->closeDoor = picture("Closed", "roomDoorClosed");
    door->openDoor = picture("Open", "roomDoorOpen");
    door->nextButton = next;
    door->nextSceneName = "NoSuchRoom";
  });
  const std::string scene = e.scenes().currentName();
  // The second round shows that the failed attempt left the door usable. Each click closes the
  // curtain, and after the 2 second delay the scene is the same and the opening clip plays.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    next->invokeClick();
    EXPECT_EQ(curtain->currentClipName(), "roomSplashClose");
    advance(2.2f);
    frames(3);
    EXPECT_EQ(e.scenes().currentName(), scene);
    EXPECT_EQ(curtain->currentClipName(), "roomSplashOpen");
  }
  int lines = 0;
  // The whole line is compared, with the door's object name and the scene's name in it, and one is
  // expected for each of the two attempts.
  for (const std::string& l : logs)
    lines += l == "door \"Door\": cannot go to scene \"NoSuchRoom\"; the curtain opens again";
  EXPECT_EQ(lines, 2);
}

}  // namespace
