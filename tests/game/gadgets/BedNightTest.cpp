// The bed at night: someone asleep on it dims the room and swaps the background music for the lullaby,
// and waking, leaving the bed or leaving the room brings the music back.
#include <gtest/gtest.h>

#include "game/framework/CharacterLife.h"
#include "game/framework/RoomTestSupport.h"
#include "game/gadgets/HandlingBedIssue.h"
#include "game/shell/BgSoundController.h"

namespace {

using roomtest::SceneObject;
using roomtest::Vec3;

// Builds a room with background music playing and a sleeper already on the bed's pillow, then
// takes the bed through sleep, waking, being switched off and losing its sleeper. The tests change
// the scene, let time pass and read the outcome from the two audio sources and the shade's alpha.
// makeBed has to run inside the build callback, as it sets the pointers used afterwards.
class BedNightTest : public roomtest::RoomFixture {
 protected:
  game::HandlingBedIssue* bed = nullptr;
  SceneObject* pillow = nullptr;
  engine::AudioSource* music = nullptr;
  engine::AudioSource* song = nullptr;
  game::CharacterLife* sleeper = nullptr;

  void makeBed() {
    SceneObject* bgm = e.world().createObject("BgSound");
    bgm->addComponent<game::BgSoundController>();
    music = bgm->addComponent<engine::AudioSource>();
    music->setClip(clip("bgMusic"));
    music->setLoop(true);
    // The music must already be playing once the room is built, or there would be nothing for the
    // night to pause.
    music->setPlayOnAwake(true);
    game::PlacingObjectData* a = area("BedArea", {0, -2, 0}, 1);
    bed = a->object().addComponent<game::HandlingBedIssue>();
    pillow = a->arrayOfPoints[0].get();
    bed->myChild = pillow;
    SceneObject* night = e.world().createObject("Night", &a->object());
    bed->night = night->addComponent<engine::SpriteRenderer>();
    bed->night->sprite = sprite("dimmer");
    song = night->addComponent<engine::AudioSource>();
    song->setClip(clip("characterLullaby"));
    song->setLoop(true);
    bed->lullaby = song;
    // The sleeper is a child of the same object the bed watches as myChild, so falling asleep is
    // enough to start the night.
    SceneObject* lily = e.world().createObject("Lily", pillow);
    lily->addComponent<game::CharacterManager>()->isInCharacterBar = false;
    sleeper = lily->addComponent<game::CharacterLife>();
  }
};

TEST_F(BedNightTest, ASleeperSwapsTheMusicForTheLullabyUntilItWakes) {
  build([&] { makeBed(); });
  ASSERT_TRUE(music->isPlaying());
  EXPECT_FALSE(song->isPlaying()) << "no lullaby by day";
  sleeper->FallAsleep();
  advance(1);
  EXPECT_TRUE(bed->isNight);
  EXPECT_TRUE(music->isPaused());
  EXPECT_TRUE(song->isPlaying());
  EXPECT_NEAR(bed->night->color.a, game::HandlingBedIssue::kNightAlpha, 0.01f);
  sleeper->WakeUp();
  advance(1);
  EXPECT_FALSE(bed->isNight);
  EXPECT_FALSE(music->isPaused());
  EXPECT_FALSE(song->isPlaying());
  EXPECT_FALSE(bed->night->enabled()) << "faded out, the shade is drawn no more";
}

TEST_F(BedNightTest, WithTheMusicOffTheNightIsQuiet) {
  // Stored before the room is built, so the setting is there when the bed starts up.
  e.settings().setInt("Music", 0);
  build([&] { makeBed(); });
  sleeper->FallAsleep();
  advance(1);
  EXPECT_TRUE(bed->isNight);
  EXPECT_FALSE(song->isPlaying()) << "the lullaby is music too";
}

TEST_F(BedNightTest, LeavingTheRoomAtNightGivesTheMusicBack) {
  build([&] { makeBed(); });
  sleeper->FallAsleep();
  advance(0.5f);
  ASSERT_TRUE(music->isPaused());
  // No frame runs before the check: switching the bed off must itself resume the music.
  bed->object().setActive(false);
  EXPECT_FALSE(music->isPaused());
  // And the one taken off the bed asleep (carried away) ends the night as well.
  bed->object().setActive(true);
  advance(0.5f);
  ASSERT_TRUE(bed->isNight);
  // The sleeper is detached without being woken, so the emptied pillow has to end the night.
  sleeper->object().setParent(nullptr, true);
  advance(0.5f);
  EXPECT_FALSE(bed->isNight);
  EXPECT_FALSE(music->isPaused());
}

}  // namespace
