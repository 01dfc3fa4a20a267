/*
 * Checks which audio source each operation of the sound service drives and what a start, pause or
 * stop leaves on it, then how copies of the background music behave when a scene is loaded again.
 * Most tests call the service built in code by the fixture and look at its sources. Where the
 * state of a source cannot tell two behaviours apart, such as resuming and playing again, they
 * look at the trace events or at the requests that reached the headless audio device.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "ShellTestSupport.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/TypeRegistry.h"
#include "engine/runtime/HeadlessAudioBackend.h"

namespace {

using game::SoundManager;

// The service and the clips come from the base fixture, which is complete before these members are
// initialised. The constructor's frame lets the new objects start before a test touches them.
class SoundManagerTest : public ::testing::Test, public shelltest::ShellFixture {
 protected:
  SoundManager* sm = soundManager();
  engine::AudioClipRef fry = clip("FrySound");
  engine::AudioClipRef mix = clip("MixingSound");
  SoundManagerTest() { frame(); }
};

// The slot does not fall back to the first service when the second is destroyed, even though the
// first is still alive. The frame after destroy() lets the removal take effect.
TEST_F(SoundManagerTest, InstanceIsTheNewestAndGoneOnceItsObjectIs) {
  EXPECT_EQ(SoundManager::instance(engine::Context::current()).get(), sm);
  SoundManager* second = soundManager();
  EXPECT_EQ(SoundManager::instance(engine::Context::current()).get(), second);
  e.world().destroy(&second->object());
  frame();
  // Not cleared, but reading it now ends the caller's callback instead of touching freed memory.
  EXPECT_FALSE(SoundManager::instance(engine::Context::current()));
  EXPECT_THROW(SoundManager::instance(engine::Context::current())->PlayEffectStop(), engine::ContentError);
}

// Each loop operation drives exactly its own channel, and every stop leaves that channel without a clip.
TEST_F(SoundManagerTest, LoopOperationsUseTheirChannelAndStopsClearTheClip) {
  struct Case {
    const char* name;
    std::function<void()> start, stop;
    engine::AudioSource* channel;
  };
  // Fry, bowl and fire share one channel, and owl, mixing and bush share another, so such
  // operations cannot sound together. The cases run in turn on one service: a stop that left its
  // clip behind would fail the next case that uses a different channel, which expects all others
  // to be empty.
  const Case cases[] = {
      {"loop", [&] { sm->PlayLoop(fry); }, [&] { sm->StopLoop(); }, sm->loopSource.get()},
      {"other loop", [&] { sm->PlayOtherLoop(fry); }, [&] { sm->StopOtherLoop(); },
       sm->OtherloopSource.get()},
      {"fry", [&] { sm->FrySoundStart(fry); }, [&] { sm->FrySoundStop(); }, sm->fireOtherloopSource.get()},
      {"bowl", [&] { sm->BowlShakeStart(fry); }, [&] { sm->BowlShakeStop(); }, sm->fireOtherloopSource.get()},
      {"fire", [&] { sm->FireOtherLoop(fry); }, [&] { sm->FireStopOtherLoop(); },
       sm->fireOtherloopSource.get()},
      {"owl", [&] { sm->OwlOtherLoop(fry); }, [&] { sm->OwlStopOtherLoop(); }, sm->owlOtherloopSource.get()},
      {"mixing", [&] { sm->MixingSoundStart(fry); }, [&] { sm->MixingSoundStop(); },
       sm->owlOtherloopSource.get()},
      {"bush", [&] { sm->BushSoundStart(fry); }, [&] { sm->BushSoundPauseStop(); },
       sm->owlOtherloopSource.get()},
  };
  engine::AudioSource* all[] = {sm->effectSource.get(), sm->loopSource.get(), sm->OtherloopSource.get(),
                                sm->fireOtherloopSource.get(), sm->owlOtherloopSource.get()};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.start();
    for (engine::AudioSource* a : all) {
      // One comparison covers both directions: the case's own channel must play and the other four
      // must be silent.
      EXPECT_EQ(a->isPlaying(), a == c.channel) << a->object().name();
      if (a != c.channel) {
        EXPECT_EQ(a->clip(), nullptr) << a->object().name();
      }
    }
    EXPECT_EQ(c.channel->clip(), fry);
    c.stop();
    EXPECT_FALSE(c.channel->isPlaying());
    EXPECT_EQ(c.channel->clip(), nullptr);
  }
}

// Neither start is preceded by a stop. The same clip again must not silence the channel, and a
// different clip must take its place and go on playing.
TEST_F(SoundManagerTest, AStartOnAPlayingChannelKeepsItGoingAndANewClipReplacesTheOld) {
  sm->PlayLoop(fry);
  frame();
  sm->PlayLoop(fry);
  EXPECT_TRUE(sm->loopSource->isPlaying());
  sm->PlayLoop(mix);
  EXPECT_EQ(sm->loopSource->clip(), mix);
  EXPECT_TRUE(sm->loopSource->isPlaying());
}

// This is where a pause differs from a stop, which would have set the clip to null.
TEST_F(SoundManagerTest, BowlShakePauseKeepsTheClip) {
  sm->BowlShakeStart(fry);
  sm->BowlShakePause();
  EXPECT_TRUE(sm->fireOtherloopSource->isPaused());
  EXPECT_EQ(sm->fireOtherloopSource->clip(), fry);
}

// The marker is a state and not a running total: 0 before the first pause, 1 while held, 2 once
// resumed. The calls here take it through 0, 1, 2, 2, 1, 2, so a pause after a resume goes back to
// 1 instead of on to 3.
TEST_F(SoundManagerTest, PauseMarkerCountsPauseAndResume) {
  sm->MixingSoundStart(mix);
  EXPECT_EQ(sm->pauseMarker(), 0);
  sm->MixingSoundPause();
  EXPECT_EQ(sm->pauseMarker(), 1);
  EXPECT_FALSE(sm->owlOtherloopSource->isPlaying());
  sm->MixingSoundStart(mix);
  EXPECT_EQ(sm->pauseMarker(), 2);
  EXPECT_TRUE(sm->owlOtherloopSource->isPlaying());
  sm->MixingSoundStart(mix);  // no pause in between
  EXPECT_EQ(sm->pauseMarker(), 2);
  // The brushing trio shares the channel and the marker.
  sm->BushSoundPause();
  EXPECT_EQ(sm->pauseMarker(), 1);
  sm->BushSoundStart(mix);
  EXPECT_EQ(sm->pauseMarker(), 2);
  EXPECT_TRUE(sm->owlOtherloopSource->isPlaying());
}

// A stirring that stops and goes on again carries the loop on from where it was held: the device is asked
// to resume, not to play the clip again from its start. A different clip after a pause starts afresh.
TEST_F(SoundManagerTest, AResumedStirringGoesOnWhereItWasHeld) {
  // The cast is to a reference, so a backend of another type throws here and the test does not go
  // on with a null pointer.
  auto& device = dynamic_cast<engine::HeadlessAudioBackend&>(e.audio().backend());
  auto count = [&](const char* op) {
    int n = 0;
    for (const auto& r : device.requests()) n += r.op == op;
    return n;
  };
  sm->MixingSoundStart(mix);
  frame();
  // Drops the requests of the first start, so the counts below cover only the pause and the start
  // that follows it.
  device.clearRequests();
  sm->MixingSoundPause();
  sm->MixingSoundStart(mix);
  EXPECT_EQ(count("play"), 0);
  EXPECT_EQ(count("resume"), 1);
  EXPECT_TRUE(sm->owlOtherloopSource->isPlaying());
  // The pause goes through the bush operation although mixing started the loop, which works
  // because both use the same channel. The held clip is mix and the new one is fry, so resuming
  // would carry on the wrong sound; one play request is expected and no pause may be left over.
  sm->BushSoundPause();
  device.clearRequests();
  sm->BushSoundStart(fry);
  EXPECT_EQ(count("play"), 1);
  EXPECT_EQ(sm->owlOtherloopSource->clip(), fry);
  EXPECT_TRUE(sm->owlOtherloopSource->isPlaying());
  EXPECT_FALSE(sm->owlOtherloopSource->isPaused());
}

TEST_F(SoundManagerTest, EffectsOverlapOnTheEffectSourceAndStopCutsThem) {
  sm->PlayEffect(sm->buttonClick);
  sm->PlayEffect(sm->PopUpOpen);
  EXPECT_FALSE(sm->loopSource->isPlaying());
  sm->PlayEffectStop();
  EXPECT_FALSE(sm->effectSource->isPlaying());
  auto ops = soundOps();
  // Stops the test here if the count is off, as the lines below index the list.
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_EQ(ops[0], std::make_pair(std::string("PlayEffect"), std::string("buttonClick")));
  EXPECT_EQ(ops[1], std::make_pair(std::string("PlayEffect"), std::string("PopUpOpen")));
  EXPECT_EQ(ops[2], std::make_pair(std::string("PlayEffectStop"), std::string()));
  // The source underneath plays the clips as one-shots on the effect channel.
  int oneShots = 0;
  // Audio events need not carry these keys; value() with a default lets such events pass by
  // without an exception.
  for (auto& ev : events)
    if (ev["ev"] == "audio" && ev.value("op", "") == "oneShot" && ev.value("object", "") == "effectSource")
      ++oneShots;
  EXPECT_EQ(oneShots, 2);
}

// Each round must give two one-shots, a cheer and then hitPSEffect. The set comparison asks that
// all three cheers turn up and nothing else does. With equal odds, thirty rounds would miss one of
// the cheers only about once in 64,000 runs.
TEST_F(SoundManagerTest, CheerUpPlaysOneOfTheListThenTheShimmer) {
  std::set<std::string> seen;
  for (int i = 0; i < 30; ++i) {
    events.clear();
    sm->PlayCheerUp();
    std::vector<std::string> clips;
    for (auto& ev : events)
      if (ev["ev"] == "audio" && ev.value("op", "") == "oneShot") clips.push_back(ev["clip"]);
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[1], "hitPSEffect");
    seen.insert(clips[0]);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"cheer1", "cheer2", "cheer3"}));
}

TEST_F(SoundManagerTest, CheerUpWithAnEmptyListEndsTheCallbackWithoutASound) {
  sm->arrayOfCheerUps.clear();
  events.clear();
  // guard() reports false when the callback was ended by an error. The log must name the empty
  // list, and the loop below shows that the shimmer was not played either, so the error comes
  // before any sound.
  bool ran = e.guard(sm, "test", [&] { sm->PlayCheerUp(); });
  EXPECT_FALSE(ran);
  EXPECT_TRUE(logged("arrayOfCheerUps"));
  for (auto& ev : events) EXPECT_TRUE(ev["ev"] != "sound" && ev["ev"] != "audio") << ev.dump();
}

TEST_F(SoundManagerTest, TheTemplateCarriesFiveSourcesAndEveryClip) {
  auto prefab = e.scenes().loader().findTemplate("SoundManager");
  ASSERT_NE(prefab, nullptr);
  engine::SceneObject* o = e.scenes().loader().instantiate(*prefab, nullptr);
  ASSERT_NE(o, nullptr);
  auto* s = o->getComponent<SoundManager>();
  ASSERT_NE(s, nullptr);
  // No frame has run since instantiate(), so the service takes the instance slot while it is being
  // created.
  EXPECT_EQ(SoundManager::instance(engine::Context::current()).get(), s);
  const engine::TypeInfo* info = engine::TypeRegistry::global().find("SoundManager");
  ASSERT_NE(info, nullptr);
  // Goes through the registered fields, so a clip field added later is checked without a change
  // here. A clip must be named after its field or after the old spelling in the table:
  // WaterPouring has to hold "WaterPauring". Fields with "Source" in their name refer to audio
  // sources and only have to be set.
  for (const auto& f : info->fields) {
    if (f.name == "counter") continue;
    // Five clips keep the spelling their field had before its name was mended.
    static constexpr std::pair<const char*, const char*> kClipSpeltOtherwise[] = {
        {"WorkingComplete", "WoringComplete"},
        {"LettuceSceneTabSound", "LattucSceneTabSound"},
        {"WaterPouring", "WaterPauring"},
        {"BrushSound", "BurushSound"},
        {"CandleOff", "CandleOf"}};
    std::string clip = f.name;
    for (const auto& [field, name] : kClipSpeltOtherwise)
      if (f.name == field) clip = name;
    auto v = f.get(s).value;
    EXPECT_FALSE(v.is_null()) << f.name;
    if (v.is_string()) {
      EXPECT_TRUE(v == clip || f.name.find("Source") != std::string::npos) << f.name;
    }
  }
  EXPECT_EQ(s->arrayOfCheerUps.size(), 3u);
  EXPECT_FALSE(s->effectSource->loop());
  EXPECT_TRUE(s->owlOtherloopSource->loop());
  EXPECT_NE(s->effectSource.get(), s->loopSource.get());
}

// The first copy survives the scene change because it is persistent, so loading Music again brings
// a second one into the same world. That copy has to remove itself without a sound.
TEST(BgSoundControllerTest, LaterCopiesRemoveThemselvesAndTheFirstPlaysOn) {
  shelltest::ShellFixture f;
  f.e.scenes().loadNow("Music");
  f.frame();
  engine::SceneObject* first = f.e.world().find("BgSound");
  ASSERT_NE(first, nullptr);
  auto* music = first->getComponent<engine::AudioSource>();
  ASSERT_TRUE(music->isPlaying());
  EXPECT_TRUE(first->persistent());

  f.events.clear();
  f.e.scenes().loadScene("Music");  // the same scene again: it carries another copy
  f.frame();
  f.frame();
  // The marker belongs to the scene file, so finding it shows the scene is really there; without
  // it, a single BgSound could just mean that nothing was loaded.
  EXPECT_NE(f.e.world().find("Marker"), nullptr);
  int copies = 0;
  // Destroyed objects may still be in the list, so only living ones are counted.
  for (auto& o : f.e.world().objects())
    if (o->alive() && o->name() == "BgSound") ++copies;
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(f.e.world().find("BgSound"), first);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(game::BgSoundController::Instance(engine::Context::current()),
            first->getComponent<game::BgSoundController>());
  // The copy made no sound, and the music did not start again.
  for (auto& ev : f.events) EXPECT_FALSE(ev["ev"] == "audio" && ev.value("op", "") == "play") << ev.dump();
}

}  // namespace
