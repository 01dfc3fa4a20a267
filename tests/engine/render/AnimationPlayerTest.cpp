/*
 * Plays animation clips from the test content through a real engine and checks what they do to
 * scene objects. A test adds a player to the fixture's object, starts it by name or on start,
 * steps the engine in quarter seconds with run(), then compares the pose, the player's time or the
 * number of event calls with values worked out by hand. The last test covers loading instead: clip
 * files and JSON snippets that must be refused with a helpful message.
 */
#include <gtest/gtest.h>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/Clock.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"

using namespace engine;

namespace {

const char* kContent = KITCHEN_TEST_DATA "/render";

// Receives animation events by operation name, as game components do.
struct EventReceiver : Component {
  int pings = 0;
  float xAtPing = 0;
  void Ping() {
    ++pings;
    xAtPing = transform().localPosition().x;
  }
  // Stands for an operation that goes wrong during an event, so a test can check that the other
  // events still run.
  void Fail() { missing("the list entry this event expected"); }
  // Ties the operation names that clip events use to the methods.
  static void describe(TypeBuilder<EventReceiver>& t) {
    t.op("Ping", &EventReceiver::Ping);
    t.op("Fail", &EventReceiver::Fail);
  }
};

class AnimationPlayerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The type registry is global and outlives the suite, so the flag keeps a repeated set-up from
    // adding the type twice.
    static bool registered = false;
    if (!registered) TypeRegistry::global().add<EventReceiver>("RenderTestEventReceiver");
    registered = true;
  }

  Engine e{{.contentDir = kContent, .settingsFile = {}, .seed = 1}};
  SceneObject* object = e.world().createObject("animated");

  AnimationPlayer* player(std::initializer_list<const char*> clipNames, bool playOnStart = false) {
    auto* p = object->addComponent<AnimationPlayer>();
    for (const char* n : clipNames) p->clips.push_back(e.assets().get<AnimationClip>(n));
    // Set before the first frame runs, so that the start of the component sees it.
    p->playOnStart = playOnStart;
    return p;
  }
  // Whole frames of a quarter second keep the sampled times exact.
  void run(int quarters) {
    for (int i = 0; i < quarters; ++i) e.frame(0.25f);
  }
};

TEST_F(AnimationPlayerTest, SamplesPositionLinearlyAndHoldsTheEndOfAOnceClip) {
  auto* p = player({"move"}, true);
  EXPECT_EQ(p->firstClip()->name, "move");
  // Half a second in, the position is (1, 2), halfway to the end pose (2, 4).
  run(2);
  EXPECT_EQ(p->currentClipName(), "move");
  EXPECT_TRUE(p->isPlaying());
  EXPECT_NEAR(object->transform().localPosition().x, 1, 1e-5);
  EXPECT_NEAR(object->transform().localPosition().y, 2, 1e-5);
  // Brings the total to 1.5 s, beyond the end of the clip, where the last pose must stay.
  run(4);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_NEAR(object->transform().localPosition().x, 2, 1e-5);
  EXPECT_NEAR(object->transform().localPosition().y, 4, 1e-5);
  object->transform().setLocalPosition({9, 9, 0});
  run(1);  // a finished clip no longer writes
  EXPECT_EQ(object->transform().localPosition().x, 9);
}

TEST_F(AnimationPlayerTest, LoopingClipWrapsAround) {
  auto* p = player({"spin"}, true);
  // 1.25 s in a clip of one second wraps to 0.25 s, a quarter of a full turn: 90 degrees.
  run(5);
  EXPECT_TRUE(p->isPlaying());
  EXPECT_NEAR(object->transform().localEulerAngles().z, 90, 1e-3);
  EXPECT_NEAR(p->time(), 0.25f, 1e-5);
}

TEST_F(AnimationPlayerTest, SamplesColourSpriteAndActiveOfAChild) {
  SceneObject* child = e.world().createObject("Child", object);
  auto* sr = child->addComponent<SpriteRenderer>();
  auto* p = player({"swap"});
  p->play("swap");
  run(1);  // 0.25 s
  EXPECT_NEAR(sr->color.r, 0.75f, 1e-5);
  EXPECT_NEAR(sr->color.b, 0.25f, 1e-5);
  EXPECT_NEAR(sr->color.a, 0.75f, 1e-5);
  ASSERT_TRUE(sr->sprite);
  EXPECT_EQ(sr->sprite->name, "box");
  EXPECT_TRUE(child->activeSelf());
  run(1);  // 0.5 s: the sprite key takes over exactly at its time
  EXPECT_EQ(sr->sprite->name, "viewbox");
  run(1);  // 0.75 s
  // The player sits on the parent, so it goes on animating the child after switching it off, as
  // the colour below shows.
  EXPECT_FALSE(child->activeSelf());
  // Alpha falls in a straight line: 0.75 at 0.25 s, 0.25 at 0.75 s.
  EXPECT_NEAR(sr->color.a, 0.25f, 1e-5);
}

// Tracks find their objects when the clip starts; a target destroyed while it plays only loses its track.
TEST_F(AnimationPlayerTest, ATrackWhoseChildIsDestroyedWhilePlayingStops) {
  SceneObject* child = e.world().createObject("Child", object);
  child->addComponent<SpriteRenderer>();
  auto* p = player({"swap"});
  p->play("swap");
  run(1);
  // The player still has a track for this child, so the following frames must cope with a target
  // that is gone.
  e.world().destroy(child);
  run(2);  // 0.75 s: still playing, with nothing left to move
  EXPECT_TRUE(p->isPlaying());
  EXPECT_EQ(e.world().find("Child"), nullptr);
}

TEST_F(AnimationPlayerTest, PlayingTheCurrentStateContinuesAndOtherStatesRestart) {
  auto* p = player({"move", "spin"});
  EXPECT_FALSE(p->isPlaying());
  p->play("spin");
  run(1);
  p->play("spin");  // called every frame by game code: must not rewind
  run(1);
  // Two frames of 0.25 s add up; a rewind by the second play() would leave 0.25.
  EXPECT_NEAR(p->time(), 0.5f, 1e-5);

  setLogToStderr(false);
  // An unknown name leaves the current clip as it is.
  p->play("NoSuchState");
  setLogToStderr(true);
  EXPECT_EQ(p->currentClipName(), "spin");

  // Selecting changes the clip without starting it; play() without a name then starts the selected
  // one.
  p->selectClip("move");
  EXPECT_FALSE(p->isPlaying());
  p->play();
  run(1);
  EXPECT_EQ(p->currentClipName(), "move");
  EXPECT_NEAR(p->time(), 0.25f, 1e-5);
  // Unlike play() on the current clip, restart() rewinds: the next frame ends at 0.25 s again, not
  // at 0.5 s.
  p->restart();
  run(1);
  EXPECT_NEAR(p->time(), 0.25f, 1e-5);

  p->clearClip();
  EXPECT_EQ(p->currentClipName(), "");
  EXPECT_FALSE(p->isPlaying());
  // With no clip there is nothing to sample, so the pose reached so far must stay.
  Vec3 before = object->transform().localPosition();
  run(2);
  EXPECT_EQ(object->transform().localPosition(), before);
}

TEST_F(AnimationPlayerTest, DisabledPlayerAndTimeScaleZeroHoldThePose) {
  auto* p = player({"spin"}, true);
  run(1);
  // Time passing while the player is disabled is not caught up later: the clip goes on from 0.25
  // s.
  p->setEnabled(false);
  run(2);
  EXPECT_NEAR(p->time(), 0.25f, 1e-5);
  p->setEnabled(true);  // resumes where it was
  run(1);
  EXPECT_NEAR(p->time(), 0.5f, 1e-5);

  e.clock().setTimeScale(0);
  run(3);
  EXPECT_NEAR(p->time(), 0.5f, 1e-5);
  // Half of the one-second turn, held while scaled time stands still.
  EXPECT_NEAR(object->transform().localEulerAngles().z, 180, 1e-3);
  e.clock().setTimeScale(1);
  // Zero speed stops this player alone, while the engine's clock runs on.
  p->speed = 0;
  run(1);
  EXPECT_NEAR(p->time(), 0.5f, 1e-5);
  p->speed = 2;
  run(1);
  // At double speed a quarter second adds 0.5 s: 0.5 + 0.5 reaches the clip's end at 1 s and wraps
  // to 0.
  EXPECT_NEAR(p->time(), 0.0f, 1e-5);
}

TEST_F(AnimationPlayerTest, EventsCallOperationsAtTheCallbackBoundary) {
  auto* receiver = object->addComponent<EventReceiver>();
  auto* p = player({"pour"});
  p->play("pour");
  setLogToStderr(false);
  run(4);
  setLogToStderr(true);
  // "Fail" ends only its own call; the events after it still run, the last one after the end pose.
  EXPECT_EQ(receiver->pings, 2);
  // The position seen inside the last call is that of the end pose, so the pose was applied before
  // the event ran.
  EXPECT_NEAR(receiver->xAtPing, 5, 1e-5);
  EXPECT_FALSE(p->isPlaying());
}

TEST_F(AnimationPlayerTest, LoopingEventsFireOncePerCycle) {
  auto* receiver = object->addComponent<EventReceiver>();
  player({"tick"}, true);
  run(5);  // 1.25 s: cycles start at 0, 0.5 and 1.0
  // The third cycle is only half done at 1.25 s, but its event has already fired.
  EXPECT_EQ(receiver->pings, 3);
}

TEST(AnimationClip, BrokenClipFileGivesAClearError) {
  Engine e({.contentDir = kContent, .settingsFile = {}, .seed = 1});
  // A clip that does not exist gives null, while one that exists but cannot be read throws.
  EXPECT_EQ(e.assets().get<AnimationClip>("no_such_clip"), nullptr);
  try {
    (void)e.assets().get<AnimationClip>("broken");
    ADD_FAILURE() << "a broken clip loaded";
  } catch (const std::runtime_error& err) {
    std::string what = err.what();
    EXPECT_NE(what.find("broken.json"), std::string::npos) << what;
    // The message has to lead an author to the spot: the file, the track and the key, counted from
    // 0.
    EXPECT_NE(what.find("track 0: key 1"), std::string::npos) << what;
  }
  struct Case {
    const char* json;
    // A piece of text that the error message must contain.
    const char* reason;
  };
  const Case cases[] = {
      {R"({"tracks": [{"property": "wobble", "keys": [{"time": 0, "value": 1}]}]})", "unknown property"},
      {R"({"tracks": [{"property": "sprite", "keys": [{"time": 0, "value": "nope"}]}]})", "unknown sprite"},
      {R"({"tracks": [{"property": "position", "keys": [{"time": 0, "value": [1]}]}]})", "[x, y]"},
      {R"({"tracks": [{"property": "scale", "keys": [{"time": 0, "value": [1, 1]}, {"time": 1, "value": [1, 1, 1]}]}]})",
       "2 numbers"},
      {R"({"events": [{"time": 1}]})", "operation"},
      {R"({"loop": "yes"})", "loop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      AnimationClip::fromJson("x", nlohmann::json::parse(c.json), e.assets());
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& err) {
      EXPECT_NE(std::string(err.what()).find(c.reason), std::string::npos) << err.what();
    }
  }
  // No length is given, so the event at 2 s sets it.
  auto clip = AnimationClip::fromJson(
      "x", nlohmann::json::parse(R"({"events": [{"time": 2, "operation": "A"}]})"), e.assets());
  EXPECT_FLOAT_EQ(clip->length, 2);  // defaults to the latest time
}

}  // namespace
