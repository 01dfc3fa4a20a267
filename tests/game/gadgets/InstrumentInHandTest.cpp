// An instrument played in a character's hand: its sound follows what the hand holds, and only the
// instrument it is for makes it sound.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/platform/SettingsStore.h"
#include "game/framework/RoomTestSupport.h"
#include "game/gadgets/HandlingSoundsOfInstruments.h"

namespace {

using roomtest::SceneObject;

// Checks that a source which loops from the start is made heard or silent through its volume,
// depending on which object is the child of the watched hand.
class InstrumentInHandTest : public roomtest::RoomFixture {};

TEST_F(InstrumentInHandTest, OnlyTheNamedInstrumentInTheWatchedHandSoundsIt) {
  SceneObject *hand = nullptr, *guitar = nullptr, *apple = nullptr, *elsewhere = nullptr;
  engine::AudioSource* source = nullptr;
  e.settings().setInt("Music", 1);
  build([&] {
    hand = e.world().createObject("HandPoint");
    elsewhere = e.world().createObject("Table");
    guitar = e.world().createObject("Guitar", elsewhere);
    apple = e.world().createObject("Apple", elsewhere);
    SceneObject* sound = e.world().createObject("GuitarSound");
    source = sound->addComponent<engine::AudioSource>();
    source->setClip(clip("gardenTapRunning"));
    source->setLoop(true);
    source->play();
    auto* music = sound->addComponent<game::HandlingSoundsOfInstruments>();
    music->watched = hand;
    // This is matched with the object's name, so it has to stay the same as the "Guitar" created
    // above.
    music->onlyFor = "Guitar";
  });
  EXPECT_EQ(source->volume(), 0);
  apple->setParent(hand, false);
  frames(2);
  EXPECT_EQ(source->volume(), 0) << "an apple in the hand is no guitar";
  // The apple goes back to the table first, so the hand holds one thing at a time and the rise in
  // volume can come only from the guitar.
  apple->setParent(elsewhere, false);
  guitar->setParent(hand, false);
  frames(2);
  EXPECT_EQ(source->volume(), 1);
  guitar->setParent(elsewhere, false);
  frames(2);
  EXPECT_EQ(source->volume(), 0);
}

TEST_F(InstrumentInHandTest, BeforeTheSettingsPanelHasSetMusicItCountsAsOn) {
  // A first run that goes straight to a room has no "Music" yet: a drum in the hand still sounds.
  ASSERT_EQ(e.settings().getInt("Music", -1), -1);
  SceneObject *hand = nullptr, *drum = nullptr;
  engine::AudioSource* source = nullptr;
  build([&] {
    hand = e.world().createObject("HandPoint");
    drum = e.world().createObject("Baja");
    SceneObject* sound = e.world().createObject("BajaSound");
    source = sound->addComponent<engine::AudioSource>();
    source->setClip(clip("kitchenDrumBeat"));
    source->setLoop(true);
    source->play();
    auto* music = sound->addComponent<game::HandlingSoundsOfInstruments>();
    music->watched = hand;
    music->onlyFor = "Baja";
  });
  drum->setParent(hand, false);
  frames(2);
  EXPECT_EQ(source->volume(), 1);
}

}  // namespace
