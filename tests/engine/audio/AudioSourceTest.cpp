/*
 * Drives audio sources on a real engine whose audio backend is the headless device, and checks
 * what each source asks of that device. Control runs from a source through its channel to the
 * device's request log, which the tests read back beside the source's own state. Time passes only
 * through the fixture's frame helper, so clip lengths become exact frame counts. The later tests
 * cover the trace, a change of backend and the cap on kept requests.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetCatalogue.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/HeadlessAudioBackend.h"

namespace {

using engine::AudioClip;
using engine::AudioClipRef;
using engine::AudioSource;
using engine::HeadlessAudioBackend;

// Only the name and length are filled in: the tests tell clips apart by name and time them by
// length.
AudioClipRef makeClip(const char* name, float seconds) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->lengthSeconds = seconds;
  return c;
}

class AudioSourceTest : public ::testing::Test {
 protected:
  engine::Engine e{{.seed = 1}};
  AudioClipRef music = makeClip("music", 1.0f);  // 60 frames
  AudioClipRef click = makeClip("click", 0.1f);  // 6 frames

  // Looks up the current backend at each call; the reference cast throws std::bad_cast if that
  // backend is not the headless one.
  HeadlessAudioBackend& device() { return dynamic_cast<HeadlessAudioBackend&>(e.audio().backend()); }
  // Every call creates a new object, so keep the returned reference instead of calling again for
  // the same speaker.
  AudioSource& source(const char* name = "Speaker") {
    return *e.world().createObject(name)->addComponent<AudioSource>();
  }
  // A step is 1/60 s, which makes the 0.1 s click last 6 steps and the 1 s music 60.
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.frame(1.0f / 60);
  }
  int count(const char* op) {
    int n = 0;
    for (auto& r : device().requests()) n += r.op == op;
    return n;
  }
};

TEST_F(AudioSourceTest, PlayReplacesTheClipOnTheSourcesOwnChannel) {
  AudioSource& a = source("A");
  AudioSource& b = source("B");
  a.setClip(music);
  a.play();
  a.setClip(click);  // a different clip stops the one playing
  EXPECT_FALSE(a.isPlaying());
  a.play();
  // Playing again while the clip runs sends another request, so the log reads music, click, click
  // on A, then music on B: four plays.
  a.play();
  b.setClip(music);
  b.play();
  EXPECT_EQ(device().openChannels(), 2);
  std::vector<engine::AudioRequest> plays;
  for (auto& r : device().requests())
    if (r.op == "play") plays.push_back(r);
  ASSERT_EQ(plays.size(), 4u);
  EXPECT_EQ(plays[2].clip, "click");
  EXPECT_EQ(plays[0].channel, plays[2].channel);
  EXPECT_NE(plays[3].channel, plays[2].channel);
  EXPECT_TRUE(a.isPlaying());
  frames(6);
  EXPECT_FALSE(a.isPlaying()) << "a 0.1 s clip ends after 6 frames";
  EXPECT_TRUE(b.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopClearsEverything) {
  AudioSource& s = source();
  s.setClip(music);
  s.setLoop(true);
  s.play();
  s.playOneShot(click, 0.5f);
  s.playOneShot(click);
  s.playOneShot(nullptr);  // logged, nothing played
  // The null clip adds no request, so the count stays at the two real one-shots.
  EXPECT_EQ(count("oneShot"), 2);
  EXPECT_FLOAT_EQ(device().requests().back().volume, 1.0f);
  auto ch = device().requests().back().channel;
  EXPECT_EQ(device().oneShotsPlaying(ch), 2);
  EXPECT_TRUE(s.isPlaying()) << "one-shots do not replace the main clip";
  frames(6);
  EXPECT_EQ(device().oneShotsPlaying(ch), 0);
  s.playOneShot(click);
  s.stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(device().oneShotsPlaying(ch), 0);
}

TEST_F(AudioSourceTest, PauseHoldsTheClipUntilResumed) {
  AudioSource& s = source();
  s.setClip(click);
  s.play();
  frames(3);
  s.pause();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.isPaused());
  // Far longer than the whole clip, so time counted during the pause would end it. Played frames
  // add up as 3 + 2 + 1 = 6.
  frames(30);
  EXPECT_FALSE(s.isPlaying());
  s.resume();
  EXPECT_TRUE(s.isPlaying());
  frames(2);
  EXPECT_TRUE(s.isPlaying()) << "three of six frames were left";
  frames(1);
  EXPECT_FALSE(s.isPlaying());
  s.unPause();  // not paused: nothing
  EXPECT_EQ(count("resume"), 1);
}

TEST_F(AudioSourceTest, LoopPlaysOnAndChangesApplyLive) {
  AudioSource& s = source();
  s.setClip(click);
  s.setLoop(true);
  s.play();
  // More than sixteen lengths of the 6-frame click, so only looping can keep it playing.
  frames(100);
  EXPECT_TRUE(s.isPlaying());
  s.setVolume(2.5f);
  EXPECT_FLOAT_EQ(s.volume(), 1.0f);
  s.setVolume(-1);
  EXPECT_FLOAT_EQ(s.volume(), 0.0f);
  auto ch = device().requests().back().channel;
  EXPECT_FLOAT_EQ(device().volume(ch), 0.0f);
  s.setVolume(0.4f);
  s.setMute(true);
  // Mute reaches the device as volume 0 while the source remembers 0.4 for the unmute.
  EXPECT_FLOAT_EQ(device().volume(ch), 0.0f);
  s.setMute(false);
  EXPECT_FLOAT_EQ(device().volume(ch), 0.4f);
  s.setLoop(false);
  EXPECT_EQ(device().requests().back().op, "loop");
  // One full clip length is enough to reach the end from wherever the loop stood.
  frames(6);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
  engine::SceneObject* o = e.world().createObject("BgSound");
  // Switched off before the component is added, so nothing can start until the clip and loop flag
  // are set.
  o->setActive(false);
  auto* s = o->addComponent<AudioSource>();
  s->setClip(music);
  s->setLoop(true);
  EXPECT_FALSE(s->isPlaying());
  o->setActive(true);
  EXPECT_TRUE(s->isPlaying());
  o->setActive(false);
  EXPECT_FALSE(s->isPlaying());
  s->setPlayOnAwake(false);
  o->setActive(true);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlaysAreTracedAndChannelsCloseWithTheirSource) {
  std::vector<nlohmann::json> sounds;
  e.trace().addListener([&](const nlohmann::json& ev) {
    if (ev["ev"] == "audio") sounds.push_back(ev);
  });
  engine::SceneObject* o = e.world().createObject("Speaker");
  auto* s = o->addComponent<AudioSource>();
  s->setClip(music);
  s->setVolume(0.5f);
  s->play();
  s->playOneShot(click, 0.5f);
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0]["op"], "play");
  EXPECT_EQ(sounds[0]["clip"], "music");
  EXPECT_EQ(sounds[0]["object"], "Speaker");
  EXPECT_EQ(sounds[1]["op"], "oneShot");
  // The source's volume times the one-shot's own: 0.5 * 0.5 = 0.25.
  EXPECT_DOUBLE_EQ(sounds[1]["volume"].get<double>(), 0.25);
  e.world().destroy(o);
  frames(1);
  EXPECT_EQ(device().openChannels(), 0);
}

TEST_F(AudioSourceTest, ANewBackendTakesOverPlayingSources) {
  AudioSource& s = source();
  s.setClip(music);
  s.setLoop(true);
  s.setVolume(0.3f);
  s.play();
  auto next = std::make_unique<HeadlessAudioBackend>();
  // Kept because the move below hands ownership to the audio system.
  HeadlessAudioBackend* raw = next.get();
  e.audio().setBackend(std::move(next));
  EXPECT_EQ(&e.audio().backend(), raw);
  EXPECT_TRUE(s.isPlaying());
  const auto& last = raw->requests().back();
  EXPECT_EQ(last.op, "play");
  EXPECT_EQ(last.clip, "music");
  EXPECT_TRUE(last.loop);
  EXPECT_FLOAT_EQ(last.volume, 0.3f);
}

TEST_F(AudioSourceTest, TheHeadlessDeviceForgetsOldRequestsSoLongRunsDoNotGrow) {
  // A scene hop opens channels, plays and closes them: hours of hops once kept every request.
  for (int hop = 0; hop < 2000; ++hop) {
    auto* o = e.world().createObject("Speaker");
    AudioSource* s = o->addComponent<AudioSource>();
    s->setClip(click);
    s->play();
    frames(1);
    e.world().destroy(o);
    // The frame after the destroy lets the source go and its channel close before the next hop.
    frames(1);
  }
  EXPECT_LE(device().requests().size(), HeadlessAudioBackend::kKeptRequests);
  EXPECT_EQ(device().openChannels(), 0);
  // The newest request must survive the trimming; the oldest are the ones dropped.
  EXPECT_EQ(device().requests().back().op, "close");
}

}  // namespace
