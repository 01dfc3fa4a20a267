// The small behaviours that bring the rooms to life: lights, the turning card, the paper, the bed, the
// instruments and the clothes stand.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/SpriteRenderer.h"
#include "game/framework/RoomTestSupport.h"
#include "game/gadgets/BlinkEffect.h"
#include "game/gadgets/DancingLights.h"
#include "game/gadgets/FlipImage.h"
#include "game/gadgets/ForPaperCollision.h"
#include "game/gadgets/ForSettingClothesInCenter.h"
#include "game/gadgets/HandlingBedIssue.h"
#include "game/gadgets/HandlingSoundsOfInstruments.h"
#include "game/state/GameManager.h"

namespace {

using roomtest::SceneObject;
using roomtest::Vec3;

// Each test sets up one gadget on a bare object, lets time pass or changes the object's children,
// and reads the result from the sprite, collider or audio source. Children are often added after
// the build, because the gadgets must react to changes while the room is running.
class AmbientTest : public roomtest::RoomFixture {};

TEST_F(AmbientTest, ALightWithOneColourKeepsIt) {
  engine::SpriteRenderer* bulb = nullptr;
  build([&] {
    SceneObject* o = e.world().createObject("Light");
    bulb = o->addComponent<engine::SpriteRenderer>();
    // The list holds one colour, so whatever entry the light chooses has to be this red.
    o->addComponent<game::DancingLights>()->ColorToChange = {{1, 0, 0, 1}};
  });
  for (int i = 0; i < 5; ++i) {
    advance(0.7f);
    EXPECT_EQ(bulb->color.g, 0);
    EXPECT_EQ(bulb->color.r, 1);
  }
}

// The night light's stars blink while it is on, and again after it went off and on: switching it off
// stops their blinking with their object, switching it on must start it again.
TEST_F(AmbientTest, StarsBlinkAgainAfterTheLightWentOffAndOn) {
  // The star is a child of `lit`, so switching the parent off also makes the star inactive without
  // touching its own active flag.
  SceneObject* lit = nullptr;
  engine::SpriteRenderer* star = nullptr;
  build([&] {
    lit = e.world().createObject("Lit");
    SceneObject* o = e.world().createObject("Star1", lit);
    star = o->addComponent<engine::SpriteRenderer>();
    o->addComponent<game::BlinkEffect>();
  });
  // Both shown and hidden within a few seconds: each state lasts under one second.
  auto blinks = [&] {
    bool shown = false, hidden = false;
    // Four seconds at 60 frames a second leave room for both states, each under a second long.
    // Only alpha values of exactly 1 and 0 count.
    for (int i = 0; i < 60 * 4; ++i) {
      frame();
      shown = shown || star->color.a == 1;
      hidden = hidden || star->color.a == 0;
    }
    return shown && hidden;
  };
  EXPECT_TRUE(blinks());
  lit->setActive(false);
  advance(2);
  lit->setActive(true);
  EXPECT_TRUE(blinks()) << "on again, the stars stand still";
}

TEST_F(AmbientTest, TheCardShowsItsFaceFromNinetyDegreesAndItsBackOnTheWayBack) {
  game::FlipImage* card = nullptr;
  build([&] {
    SceneObject* o = e.world().createObject("Card");
    o->addComponent<engine::SpriteRenderer>();
    card = o->addComponent<game::FlipImage>();
    card->faceSprite = sprite("roomApple");
    card->backSprite = sprite("roomBanana");
  });
  auto shown = [&] { return card->object().getComponent<engine::SpriteRenderer>()->sprite; };
  // The flags collect what was seen over the whole run, since the exact frame of each change does
  // not matter, only the order.
  bool sawFaceEarly = false, sawFace = false, backAgain = false;
  for (int i = 0; i < 120; ++i) {
    frame();
    const float a = card->transform().eulerAngles().y;
    // The limit is 89 and not 90 degrees, which leaves a small margin around the change itself.
    if (!card->isFacedUp() && a < 89 && shown() == card->faceSprite) sawFaceEarly = true;
    if (shown() == card->faceSprite) sawFace = true;
    // The card starts on its back, so the back counts only once the face has been seen.
    // `isFacedUp` is still true at that moment, because the picture changes halfway through the
    // return turn.
    if (sawFace && card->isFacedUp() && shown() == card->backSprite) backAgain = true;
  }
  EXPECT_FALSE(sawFaceEarly);
  EXPECT_TRUE(sawFace);
  EXPECT_TRUE(backAgain);
}

TEST_F(AmbientTest, ThePencilDrawsInFourSecondsAndTheEraserBringsANewPicture) {
  engine::SpriteRenderer* paper = nullptr;
  SceneObject* pencil = nullptr;
  build([&] {
    SceneObject* o = e.world().createObject("Paper");
    paper = o->addComponent<engine::SpriteRenderer>();
    // Starts fully transparent, so the alpha directly measures how much has been drawn.
    paper->color = {1, 1, 1, 0};
    auto* box = o->addComponent<engine::BoxCollider>();
    box->size = {2, 2};
    box->isTrigger = true;
    o->addComponent<game::ForPaperCollision>()->myChangingImages = {sprite("roomApple"),
                                                                    sprite("roomBanana")};
    // Waits ten units away, clear of the paper's 2 x 2 trigger. Being kinematic, it stays where
    // the test puts it.
    pencil = e.world().createObject("Pencil");
    pencil->setTag("Pencile");
    pencil->transform().setPosition({10, 0, 0});
    pencil->addComponent<engine::BoxCollider>()->size = {0.3f, 0.3f};
    pencil->addComponent<engine::Rigidbody>()->isKinematic = true;
  });
  pencil->transform().setPosition({0, 0, 0});
  // A full drawing takes 4 s, so 2 s give an alpha of 2 / 4 = 0.5; the tolerance of 0.03 allows
  // for about 0.12 s of delay.
  advance(2);
  EXPECT_NEAR(paper->color.a, 0.5f, 0.03f) << "half drawn after 2 s";
  // The tag changes while the object stays on the paper, so the paper has to notice it during the
  // contact and not only on entry.
  pencil->setTag("Eraser");
  advance(1.2f);
  EXPECT_FLOAT_EQ(paper->color.a, 0) << "wiped within 1 s, then left transparent";
  // With neither tag the object must have no effect, so the paper stays transparent.
  pencil->setTag("Untagged");
  advance(0.5f);
  EXPECT_FLOAT_EQ(paper->color.a, 0);
}

TEST_F(AmbientTest, TheBedsColliderIsOffWhileSomethingLiesOnIt) {
  SceneObject* point = nullptr;
  engine::BoxCollider* bed = nullptr;
  build([&] {
    SceneObject* o = e.world().createObject("Bed");
    bed = o->addComponent<engine::BoxCollider>();
    point = e.world().createObject("Point", o);
    // `myChild` is the point whose children count as lying on the bed. The point itself is always
    // a child of the bed and must not switch the collider off.
    o->addComponent<game::HandlingBedIssue>()->myChild = point;
  });
  SceneObject* teddy = e.world().createObject("Teddy", point);
  frame();
  EXPECT_FALSE(bed->enabled());
  teddy->setParent(nullptr, true);
  frame();
  EXPECT_TRUE(bed->enabled());
}

TEST_F(AmbientTest, AnInstrumentSoundsWhileHeldOnlyWithMusicOnAndQuietensForThePanel) {
  struct Case {
    int music;
    bool playOnAwake;
  };
  // Covers each pairing of the music setting with the two kinds of source: one that runs all the
  // time and is muted, and one that is started and stopped.
  for (Case c : {Case{1, true}, Case{0, true}, Case{1, false}, Case{0, false}}) {
    SCOPED_TRACE(testing::Message() << "Music " << c.music << ", isPlayOnAwake " << c.playOnAwake);
    e.settings().setInt("Music", c.music);
    SceneObject* stand = e.world().createObject("Stand");
    auto* source = stand->addComponent<engine::AudioSource>();
    source->setClip(clip("gardenTapRunning"));
    source->setLoop(true);
    source->setVolume(1);
    if (c.playOnAwake) source->play();
    auto* music = stand->addComponent<game::HandlingSoundsOfInstruments>();
    music->isPlayOnAwake = c.playOnAwake;
    // Checks both playing and volume, because silence can come from a stopped source or from one
    // running at volume 0.
    auto audible = [&] { return source->isPlaying() && source->volume() > 0; };
    frame();
    EXPECT_FALSE(audible()) << "silent while empty";
    SceneObject* drum = e.world().createObject("Drum", stand);
    frame();
    EXPECT_EQ(audible(), c.music == 1);
    if (c.music == 1) {
      game::GameManager::Instance(engine::Context::current())->HandlingInstrumentSounds = true;
      frame();
      EXPECT_FALSE(audible()) << "quiet while the panel asks for it";
      // Cleared again so the sound can return, and so the next case does not start with the panel
      // still asking for quiet.
      game::GameManager::Instance(engine::Context::current())->HandlingInstrumentSounds = false;
      frame();
      EXPECT_TRUE(audible());
    }
    drum->setParent(nullptr, true);
    frame();
    EXPECT_FALSE(audible());
    // For example, with music off and `isPlayOnAwake` true the source is still playing here,
    // though nothing can be heard.
    EXPECT_EQ(source->isPlaying(), c.playOnAwake) << "a source that always plays is only muted";
    // The drum has left the stand and is a root object, so destroying the stand would not take it
    // along. Both names are used again in the next case.
    e.world().destroy(stand);
    e.world().destroy(drum);
    frame();
  }
}

TEST_F(AmbientTest, AGarmentOnTheStandStaysCentred) {
  SceneObject* stand = nullptr;
  build([&] {
    stand = e.world().createObject("Stand");
    stand->addComponent<game::ForSettingClothesInCenter>();
  });
  SceneObject* shirt = e.world().createObject("Shirt", stand);
  // An offset of (0.4, -0.2) must be exactly 0 on both axes after one frame, so the garment is set
  // in place and does not glide there.
  shirt->transform().setLocalPosition({0.4f, -0.2f, 0});
  frame();
  EXPECT_EQ(shirt->transform().localPosition().x, 0);
  EXPECT_EQ(shirt->transform().localPosition().y, 0);
}

}  // namespace
