// The vegetable-cutting scene, built from its own content file and played through the pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/GameTypes.h"
#include "game/minigames/veg_cutting/CuttingVeg.h"
#include "game/services/MobAdsNetwork.h"
#include "game/shell/BgSoundController.h"
#include "game/shell/LoadingMenuScene.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"
#include "support/GameState.h"

namespace {

namespace fs = std::filesystem;
using game::CuttingVeg;

// Plays the vegetable-cutting scene from its content file: countdown, onion, the tomato's leaf,
// tomato, and the handover to the next scene. A trace listener gathers effect clips and log lines,
// and the tests count these beside the state of the scene's objects. Each test calls load first,
// because it sets the veg pointer that the helpers use. playToOnion and playToTomato then bring
// the scene to the stage a test needs, and waitForKnife stands between cuts, since a tap made
// before the knife is ready does nothing.
constexpr float kFrame = 1.0f / 60;

fs::path contentDir() {
  return fs::path(KITCHEN_TEST_DATA) / ".." / ".." / "content";
}
fs::path sceneFile() {
  return contentDir() / "scenes" / "CuttingVegScene.json";
}

// The new game is set up before the engine is constructed from this value, and the fixed seed
// keeps random choices the same from run to run.
engine::EngineConfig freshConfig() {
  testsupport::newGame();
  return {.contentDir = contentDir(), .seed = 1};
}

class CuttingVegTest : public ::testing::Test {
 protected:
  engine::Engine e{freshConfig()};
  std::vector<std::string> sounds;  // effect clips, in the order they were played
  std::vector<std::string> logs;

  CuttingVegTest() {
    // Registered before a scene is loaded, so sounds and log lines from the loading itself are
    // kept too.
    e.trace().addListener([this](const nlohmann::json& ev) {
      // Only effects are kept; other sound operations, such as stopping or pausing, would upset
      // the counts.
      if (ev["ev"] == "sound" && ev["op"] == "PlayEffect") sounds.push_back(ev["clip"]);
      if (ev["ev"] == "log") logs.push_back(ev["text"]);
    });
  }

  void load(const fs::path& file = sceneFile()) {
    // The scene's name stays the same for any file, so an altered copy runs as the real scene.
    ASSERT_TRUE(e.scenes().loadFile(file, "CuttingVegScene"));
    veg = e.world().findComponent<CuttingVeg>();
    ASSERT_NE(veg, nullptr);
  }

  void frame() { e.frame(kFrame); }
  void advance(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) frame();
  }
  /// Frames until `done` holds; the seconds it took, or -1 after `limit` seconds.
  float until(const std::function<bool()>& done, float limit) {
    // The condition is tested before each frame, so one that already holds gives 0. With a limit
    // of 2 the index runs from 0 to 120, and the last test falls at 2 s.
    for (int i = 0; i <= static_cast<int>(limit * 60); ++i) {
      if (done()) return static_cast<float>(i) / 60;
      frame();
    }
    return -1;
  }

  // Press and release fall in separate frames, so a tap takes two frames and the scene has already
  // moved on a little when it returns.
  void tapAt(engine::Vec2 world) {
    engine::Vec2 screen = e.camera().worldToScreen(world);
    e.input().pushDown(0, screen);
    frame();
    e.input().pushUp(0, screen);
    frame();
  }
  engine::SceneObject& knife() { return *veg->Knife; }
  engine::Collider& knifeCollider() { return knife().requireComponent<engine::BoxCollider>(); }
  /// Where a child taps the knife: its blade, whether or not the knife is listening.
  void tapKnife() { tapAt(knifeCollider().worldCenter()); }
  void tapTomato() { tapAt(veg->Tomato->requireComponent<engine::Collider>().worldCenter()); }

  bool indicationShown() { return veg->Indication->activeSelf(); }
  bool waitForKnife(float limit = 2) {
    // Both signs are needed: the collider decides whether a tap is taken, and the indication tells
    // the child to make it.
    return until([&] { return knifeCollider().enabled() && indicationShown(); }, limit) >= 0;
  }
  /// The countdown and the knife's arrival next to the onion.
  void playToOnion() { ASSERT_TRUE(waitForKnife(7)); }
  void cutVegetable() {
    for (int tap = 0; tap < CuttingVeg::kTapsPerVegetable; ++tap) {
      tapKnife();
      // No wait after the last tap, because the knife does not come back to a vegetable that is
      // fully cut.
      if (tap + 1 < CuttingVeg::kTapsPerVegetable) {
        ASSERT_TRUE(waitForKnife()) << "after tap " << tap + 1;
      }
    }
  }
  void playToTomato() {
    playToOnion();
    cutVegetable();
    // The leaf hint marks the start of the tomato's part; the knife cannot serve as the sign, as
    // it stays parked until the leaf is off.
    ASSERT_GE(until([&] { return veg->TomatoLeaveIndication->activeSelf(); }, 2), 0);
    advance(0.6f);  // the tomato has grown in
  }
  int count(const std::string& clip) const {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), clip));
  }
  // An empty reference counts as not shown, so a list with a gap can still be counted.
  static bool shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); }
  static int shownCount(const std::vector<engine::Ref<engine::SceneObject>>& list) {
    int n = 0;
    for (auto& o : list) n += shown(o);
    return n;
  }

  CuttingVeg* veg = nullptr;
};

TEST_F(CuttingVegTest, TheCountdownShowsFourPicturesInOrderAndTheOnionGrowsAfterFourPointFourSeconds) {
  load();
  auto& timer = veg->CountDownTimer->requireComponent<engine::Image>();
  std::vector<std::string> pictures;
  // The condition also does the recording: it runs once before every frame, and comparing with the
  // last name keeps a picture that stays up for many frames from being listed again.
  float took = until(
      [&] {
        std::string name = timer.sprite ? timer.sprite->name : "";
        // A picture counts once it is on screen, not while the timer is shrunk away.
        if (veg->CountDownTimer->transform().localScale().x > 0.5f &&
            (pictures.empty() || pictures.back() != name))
          pictures.push_back(name);
        return veg->Onion->activeSelf();
      },
      6);
  // Counted in frames from the load; the tolerance of 0.1 s is six frames.
  EXPECT_NEAR(took, 4.4f, 0.1f);
  EXPECT_EQ(pictures, (std::vector<std::string>{"countdown3", "countdown2", "countdown1", "countdownGo"}));
  EXPECT_TRUE(veg->OnionPart);
  EXPECT_FALSE(knife().activeSelf());
  // The timer is gone and the onion grows from nothing.
  EXPECT_FLOAT_EQ(veg->CountDownTimer->transform().localScale().x, 0);
  // Still near zero because until stops on the very frame in which the onion is switched on.
  EXPECT_LT(veg->Onion->transform().localScale().x, 0.1f);
}

TEST_F(CuttingVegTest, FourKnifeTapsCutFiveSlicesAndTheFourthRevealsTheLastTwoPieces) {
  load();
  playToOnion();
  EXPECT_NEAR(knife().transform().position().x, 0.73f, 0.01f);

  // Where the knife waits after taps one to three, starting from 0.73. The steps are uneven (0.32,
  // 0.44, 0.38), so each stop is listed.
  const std::vector<float> nextKnifeX{0.41f, -0.03f, -0.41f};
  for (int tap = 1; tap <= 3; ++tap) {
    tapKnife();
    // Checked straight after the tap: the disabled collider is what makes the second tap below
    // have no effect.
    EXPECT_FALSE(knifeCollider().enabled());
    EXPECT_FALSE(indicationShown());
    tapKnife();  // a second tap while the step runs is ignored
    ASSERT_TRUE(waitForKnife());
    EXPECT_EQ(veg->KnifeButtoncounter, tap + 1);
    EXPECT_EQ(shownCount(veg->CutOnionList), tap);
    EXPECT_TRUE(shown(veg->CutOnionList[tap - 1]));
    // One piece leaves this list for each slice shown: after tap 2 there are two slices and three
    // pieces left.
    EXPECT_EQ(veg->onionList.size(), 5u - tap);
    EXPECT_NEAR(knife().transform().position().x, nextKnifeX[tap - 1], 0.001f);
    EXPECT_NEAR(knife().transform().position().y, -2.2f, 0.001f);
    EXPECT_NEAR(veg->Indication->transform().position().x, nextKnifeX[tap - 1], 0.001f);
  }
  EXPECT_FALSE(veg->Onion->activeSelf());

  tapKnife();
  advance(0.85f);  // press and release of the knife
  // Three slices were showing before this tap, so the fourth accounts for two at once.
  EXPECT_EQ(shownCount(veg->CutOnionList), 5);
  EXPECT_TRUE(veg->onionList.empty());
  // Seven taps were made, but the three that came while a step was running made no sound.
  EXPECT_EQ(count("VegCuttingSound"), 4);

  // The knife steps aside, the chopped onion slides away and the tomato grows in.
  ASSERT_GE(until([&] { return veg->Tomato->activeSelf(); }, 1.5f), 0);
  EXPECT_TRUE(veg->TomatoPart);
  EXPECT_FALSE(veg->OnionPart);
  // The count starts again for the tomato, so the same four taps apply to it.
  EXPECT_EQ(veg->KnifeButtoncounter, 1);
  EXPECT_NEAR(knife().transform().localPosition().x, -4.6f, 0.001f);
  EXPECT_NEAR(knife().transform().localPosition().y, -1.9f, 0.001f);
  EXPECT_NEAR(veg->CutOnionParent->transform().localPosition().x, -16.46f, 0.001f);
  EXPECT_TRUE(veg->TomatoLeaveIndication->activeSelf());
  EXPECT_TRUE(veg->Tomato->requireComponent<engine::Collider>().enabled());
  advance(0.6f);
  EXPECT_FLOAT_EQ(veg->Tomato->transform().localScale().x, 1);
}

TEST_F(CuttingVegTest, TheKnifeDoesNothingUntilTheLeafIsPulledOff) {
  load();
  playToTomato();
  // The onion's chops are already in the list, so only a rise above this number would betray a
  // cut.
  const int chops = count("VegCuttingSound");
  tapAt(knife().transform().position().xy());  // the parked knife's handle
  // The blade is tapped as well as the handle, since the collider's centre and the knife's own
  // position are different points.
  tapKnife();
  advance(1);
  EXPECT_EQ(count("VegCuttingSound"), chops);
  EXPECT_TRUE(veg->Tomato->activeSelf());
  EXPECT_EQ(veg->KnifeButtoncounter, 1);
  EXPECT_EQ(veg->TomatoList.size(), 5u);
  EXPECT_NEAR(knife().transform().localPosition().x, -4.6f, 0.001f);

  tapTomato();
  EXPECT_EQ(count("buttonClick"), 1);
  EXPECT_FALSE(veg->TomatoLeaveIndication->activeSelf());
  advance(0.55f);
  auto& leaf = veg->Tomato->child(0);
  EXPECT_NEAR(leaf.transform().localPosition().y, 1.63f, 0.001f);
  EXPECT_NEAR(leaf.requireComponent<engine::SpriteRenderer>().color.a, 0, 0.001f);
  ASSERT_TRUE(waitForKnife(1));
  EXPECT_NEAR(knife().transform().localPosition().x, 0.84f, 0.001f);
  EXPECT_NEAR(knife().transform().localPosition().y, -2.2f, 0.001f);
  EXPECT_NEAR(veg->Indication->transform().position().x, 0.84f, 0.001f);
}

TEST_F(CuttingVegTest, TappingTheTomatoAgainReplaysTheLeafAndTheKnifeMove) {
  load();
  playToTomato();
  tapTomato();
  ASSERT_TRUE(waitForKnife(1.5f));

  tapTomato();
  EXPECT_EQ(count("buttonClick"), 2);
  // The name has to match the scheduled call's spelling exactly. It is pending again although the
  // knife had already arrived, which shows that the tap restarted the sequence.
  EXPECT_TRUE(veg->isInvoking("TomattoCuttingItemEnable"));
  advance(0.6f);
  EXPECT_FALSE(veg->isInvoking("TomattoCuttingItemEnable"));
  advance(0.5f);
  // The same place as after a single tap: the replay moves to fixed positions and does not add a
  // second shift.
  EXPECT_NEAR(knife().transform().localPosition().x, 0.84f, 0.001f);
  EXPECT_NEAR(knife().transform().localPosition().y, -2.2f, 0.001f);
  EXPECT_NEAR(veg->Tomato->child(0).transform().localPosition().y, 1.63f, 0.001f);

  // The tomato is still cut as usual afterwards.
  tapKnife();
  EXPECT_FALSE(veg->Tomato->activeSelf());
  ASSERT_TRUE(waitForKnife());
  EXPECT_EQ(veg->KnifeButtoncounter, 2);
  // The first step of the tomato's cut, from 0.84 to 0.46; the replay has not disturbed the
  // positions that follow.
  EXPECT_NEAR(knife().transform().position().x, 0.46f, 0.001f);
}

TEST_F(CuttingVegTest, TheTomatoIsCutTooThenThePlayButtonHandsOverToLettuceWashing) {
  load();
  playToTomato();
  tapTomato();
  ASSERT_TRUE(waitForKnife(1.5f));
  cutVegetable();
  advance(0.85f);
  EXPECT_EQ(shownCount(veg->CutTomatoList), 5);
  EXPECT_TRUE(veg->TomatoList.empty());
  // Four from the onion and four from the tomato, as the list covers the whole run.
  EXPECT_EQ(count("VegCuttingSound"), 8);

  ASSERT_GE(until([&] { return veg->PlayButton->activeSelf(); }, 2), 0);
  EXPECT_EQ(count("WoringComplete"), 1);
  EXPECT_TRUE(veg->Particle1->isPlaying());
  EXPECT_NEAR(veg->CutTomatoParent->transform().localPosition().x, -16.46f, 0.001f);
  EXPECT_NEAR(knife().transform().localPosition().x, -18, 0.001f);
  EXPECT_FALSE(knifeCollider().enabled());
  EXPECT_FALSE(indicationShown());

  veg->playButtonFunction();
  // One click from pulling the leaf off and one from this button.
  EXPECT_EQ(count("buttonClick"), 2);
  // The next scene's name is still empty at 0.25 s and set by 0.35 s, so the handover is delayed
  // and not made within the call.
  advance(0.25f);
  EXPECT_TRUE(game::LoadingMenuScene::sceneName(engine::Context::current()).empty());
  advance(0.1f);
  EXPECT_EQ(game::LoadingMenuScene::sceneName(engine::Context::current()), "WashingLatus");
}

// Content with a short list stops the scene at that step with a log line naming the list; nothing crashes.
TEST_F(CuttingVegTest, AShortListStopsTheSceneWithALogLine) {
  nlohmann::json scene = nlohmann::json::parse(std::ifstream(sceneFile()));
  // Removes the fifth slice. The first three taps need only entries 0 to 2, so the scene runs
  // normally until the fourth, which reveals entries 3 and 4.
  for (auto& o : scene["objects"])
    if (o.value("name", "") == "Manager") o["components"][0]["CutOnionList"].erase(4);
  fs::path file = fs::temp_directory_path() / "CuttingVegShortList.json";
  std::ofstream(file) << scene.dump();
  load(file);
  playToOnion();
  cutVegetable();
  advance(2);
  bool named = false;
  // Looks for part of a line, so text around the message does not matter; the list's name and the
  // index do.
  for (auto& line : logs) named = named || line.find("CutOnionList has no entry 4") != std::string::npos;
  EXPECT_TRUE(named);
  // The scene stays in the onion's part: the step that would bring the tomato in is never reached.
  EXPECT_FALSE(veg->Tomato->activeSelf());
  EXPECT_FALSE(veg->TomatoPart);
  fs::remove(file);
}

}  // namespace
