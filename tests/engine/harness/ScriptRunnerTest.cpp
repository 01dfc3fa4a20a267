/*
 * Tests the script runner from the outside: short script texts are run against a real engine, and
 * the returned status, line and message are compared with what each test expects, along with the
 * frames run and the state of the world. Scripts reach components through the process-wide type
 * registry, which is filled before the first engine is built. Most tests begin with the fixture's
 * run(), which brings in the build list and a new runner. Tests that change the scene by hand then
 * go on with runText on that same runner, so the objects and components they added are still
 * there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Clock.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/harness/ScriptProbe.h"
#include "engine/harness/ScriptRunner.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"

namespace {

using engine::ScriptResult;
using Status = ScriptResult::Status;

// Records what the script's input looked like from the game's side.
class InputRecorder : public engine::Component {
 public:
  // The names given here are the ones scripts use: fields for `expect value InputRecorder.downs`,
  // ops for `call InputRecorder.Sound`. path is not registered, so tests read it from C++ through
  // the component pointer.
  static void describe(engine::TypeBuilder<InputRecorder>& t) {
    t.field("downs", &InputRecorder::downs);
    t.field("ups", &InputRecorder::ups);
    t.field("backs", &InputRecorder::backs);
    t.op("Sound", &InputRecorder::Sound);
    t.op("Bell", &InputRecorder::Bell);
  }
  void update() override {
    auto& in = engine().input();
    if (in.pointerDown()) ++downs;
    if (in.pointerUp()) ++ups;
    if (in.backKeyDown()) ++backs;
    // Takes one point per frame, the frame of the release included, so path.size() counts the
    // frames of a gesture: a tap leaves 2 points, its press and its release.
    if (in.pointerHeld() || in.pointerUp()) path.push_back(in.pointerPosition());
  }
  // Writes the trace event alone, with no clip or audio source involved; `expect played "Pop"` is
  // satisfied by this event.
  void Sound() { engine().trace().emit({{"ev", "sound"}, {"clip", "Pop"}}); }
  // A one-shot on the object's own audio source, as a switch or a celebration plays its sound.
  void Bell() {
    // The object must already carry an AudioSource when a script calls this, because the result of
    // getComponent is used directly. Tests add one to "Probe" before calling Bell.
    auto bell = std::make_shared<engine::AudioClip>();
    bell->name = "Bell";
    object().getComponent<engine::AudioSource>()->playOneShot(bell);
  }
  int downs = 0, ups = 0, backs = 0;
  std::vector<engine::Vec2> path;
};

// A plain object scripts read through the registry, as the game's global state is read.
struct Globals {
  static void describe(engine::TypeBuilder<Globals>& t) { t.field("Level", &Globals::Level); }
  int Level = 3;
};
// Lives as long as the process, as the registry does, so the address handed out by the addGlobal
// lambda stays valid for every engine built in this binary.
Globals globals;

// The registry is shared by the whole process while config() runs for each fixture, so the flag
// lets the types be added once and turns later calls into no-ops.
void registerTestTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::ScriptProbe::registerType();
  engine::TypeRegistry::global().add<InputRecorder>("InputRecorder");
  engine::TypeRegistry::global().addGlobal<Globals>("RunnerGlobals", [] { return &globals; });
}

// Gives each test its own engine and keeps the log off stderr while the test body runs. Member
// order matters: runner refers to e, and since members are destroyed in reverse order, the runner
// goes first.
struct RunnerFixture : ::testing::Test {
  RunnerFixture() : e(config()) { engine::setLogToStderr(false); }
  ~RunnerFixture() override { engine::setLogToStderr(true); }
  static engine::EngineConfig config() {
    // config() is evaluated in the constructor's initializer list, before e is built, so the types
    // are known by the time the engine loads scenes that use them.
    registerTestTypes();
    return {.contentDir = KITCHEN_TEST_DATA "/content", .settingsFile = {}, .seed = 7};
  }
  // Replaces the runner but keeps the engine, so framesRun() starts again while the world,
  // settings and clock carry on from earlier runs in the same test. Use runner->runText instead to
  // go on with the same runner, for example to keep a hook set on it.
  ScriptResult run(const std::string& text) {
    e.scenes().loadBuildList();
    runner = std::make_unique<engine::ScriptRunner>(e);
    return runner->runText(text);
  }
  engine::ScriptProbe& probe(const char* name) {
    return *e.world().find(name)->getComponent<engine::ScriptProbe>();
  }
  engine::Engine e;
  std::unique_ptr<engine::ScriptRunner> runner;
};

// Load errors are found before anything runs: type, field and operation names are checked against
// the registry, and the frame total is worked out through nested repeats.
TEST_F(RunnerFixture, SyntaxErrorsNameTheLineAndRunNothing) {
  struct Case {
    const char* script;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"wait 1\njump 3\n", 2, "unknown command \"jump\""},
      {"# comment\n\nwait 1x\n", 3, "bad number \"1x\""},
      {"frames -2\n", 1, "bad number \"-2\""},
      {"wait 1e2\n", 1, "bad number \"1e2\""},
      {"frames 1\nend\n", 2, "`end` without a `repeat`"},
      {"repeat 2\n  frames 1\n", 1, "`repeat` without an `end`"},
      {"frames 1\nstart \"First\"\n", 2, "`start` may only be the first command"},
      {"expect log \"unclosed\n", 1, "not closed"},
      {"expect shiny \"Box\"\n", 1, "unknown condition \"shiny\""},
      {"tap 1,x\n", 1, "bad point \"1,x\""},
      {"expect position 1,2 1,2\n", 1, "expected an object"},
      {"await scene \"First\"\n", 1, "bad number \"First\" (seconds)"},
      {"await 2\n", 1, "expected `await CONDITION SECONDS`"},
      {"expect value Nobody.field 1\n", 1, "unknown type \"Nobody\""},
      {"expect value ScriptProbe.nothing 1\n", 1, "no field \"nothing\""},
      {"call ScriptProbe.Dance\n", 1, "no operation \"Dance\""},
      // Durations and counts that would overflow a frame count, or run for ever.
      {"wait 100000000000000000000000000000000\n", 1, "at most 86400 seconds"},
      {"drag \"Box\" 0,0 86400.5\n", 1, "at most 86400 seconds"},
      {"frames 999999999999\n", 1, "frames: at most 5184000"},
      {"repeat 99999999999999999999\nend\n", 1, "bad number"},
      // Within every single limit, nested repeats multiply into a run of ~2^80 frames; calls cost time too.
      {"wait 1\nrepeat 5184000\n  repeat 5184000\n    repeat 5184000\n      frames 1\n    end\n  end\nend\n",
       2, "more than 36288000 frames"},
      {"repeat 5184000\n  repeat 5184000\n    call ScriptProbe.Step\n  end\nend\n", 1,
       "more than 36288000 frames"},
      {"wait 86400\nwait 86400\nwait 86400\nwait 86400\nwait 86400\nwait 86400\nwait 86400\nframes 2\n", 8,
       "more than 36288000 frames"},
  };
  // 20000 levels are far beyond the limit, so the parser has to stop at the first `repeat` too
  // many instead of following the nesting down.
  std::string deep;
  for (int i = 0; i < 20000; ++i) deep += "repeat 1\n";
  for (int i = 0; i < 20000; ++i) deep += "end\n";
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.push_back({deep.c_str(), engine::Script::kMaxRepeatDepth + 1, "`repeat` nested deeper than 64 levels"});
  for (const Case& c : all) {
    // A new runner per case keeps one failed load from affecting the next. The engine is shared,
    // which lets the checks after the loop show that none of the cases ran a frame or loaded a
    // scene.
    engine::ScriptRunner r(e);
    ScriptResult res = r.load(c.script);
    EXPECT_EQ(res.status, Status::ScriptError) << c.script;
    EXPECT_EQ(res.exitCode(), 2) << c.script;
    EXPECT_EQ(res.line, c.line) << c.script;
    EXPECT_NE(res.message.find("script error: line " + std::to_string(c.line) + ": "), std::string::npos)
        << res.message;
    EXPECT_NE(res.message.find(c.message), std::string::npos) << res.message;
    EXPECT_EQ(r.run().status, Status::ScriptError);  // a script that did not load never runs
  }
  EXPECT_EQ(e.clock().frameCount(), 0u);
  EXPECT_TRUE(e.scenes().currentName().empty());
}

// The comment on the `call` line contains quotes of its own. Everything from the # on must be
// dropped before arguments are read, or "first" would be taken as part of the command.
TEST_F(RunnerFixture, CommentsAndQuotedHashesAreKeptApart) {
  ScriptResult r =
      run("start \"First\"   # the first scene\ncall ScriptProbe.Log # logs \"first\"\n"
          "expect log \"first\"\nexpect value ScriptProbe.text \"first\"\n");
  EXPECT_TRUE(r.passed()) << r.message;
}

TEST_F(RunnerFixture, StartsAtBuildSceneZeroUnlessTheScriptSaysOtherwise) {
  EXPECT_TRUE(run("expect scene \"First\"\n").passed());
  EXPECT_TRUE(
      run("start \"Second\"\nexpect scene \"Second\"\nexpect value ScriptProbe.text \"second\"\n").passed());
  // A scene name outside the build list is a mistake in the script, hence ScriptError and not
  // Failed.
  ScriptResult r = run("start \"Nowhere\"\n");
  EXPECT_EQ(r.status, Status::ScriptError);
  EXPECT_NE(r.message.find("not in the build list"), std::string::npos) << r.message;
}

// Here the scene is in the build list but one of its references cannot be resolved. That counts as
// a failure of the game, so the status is Failed, placed on the `start` line that asked for the
// scene.
TEST_F(RunnerFixture, ABrokenFirstSceneFailsTheRun) {
  ScriptResult r = run("start \"BrokenRef\"\nexpect scene \"BrokenRef\"\n");
  EXPECT_EQ(r.status, Status::Failed);
  EXPECT_EQ(r.line, 1);
  EXPECT_NE(r.message.find("no object at path \"Probe\""), std::string::npos) << r.message;
}

TEST_F(RunnerFixture, ExpectFailureSaysWhatWasExpectedAndFound) {
  ScriptResult r = run("frames 3\nexpect value ScriptProbe.frames 4\nframes 100\n");
  EXPECT_EQ(r.status, Status::Failed);
  EXPECT_EQ(r.exitCode(), 1);
  EXPECT_EQ(r.line, 2);
  EXPECT_EQ(
      r.message,
      "expect failed: line 2: expect value ScriptProbe.frames 4: expected ScriptProbe.frames = 4, found "
      "ScriptProbe.frames = 3");
  EXPECT_EQ(runner->framesRun(), 3u);  // the run stopped at the failure
}

// The condition is checked frame by frame, so the run ends on the frame that makes it true: 12
// frames, not the 60 that the limit of 1 s would allow.
TEST_F(RunnerFixture, AwaitRunsUntilTheConditionOrTimesOut) {
  ScriptResult ok = run("await value ScriptProbe.frames 12 1\nexpect value ScriptProbe.frames 12\n");
  EXPECT_TRUE(ok.passed()) << ok.message;
  EXPECT_EQ(runner->framesRun(), 12u);

  // `start` loads the scene afresh, so the probe counts from 0 again. The limit of 0.5 s is 30
  // frames, which is the count both the runner and the probe end on.
  ScriptResult late = run("start \"First\"\nawait value ScriptProbe.frames 100 0.5\n");
  EXPECT_EQ(late.status, Status::Failed);
  EXPECT_EQ(runner->framesRun(), 30u);
  EXPECT_EQ(late.message,
            "expect failed: line 2: await value ScriptProbe.frames 100 0.5: not within 0.5 s: expected "
            "ScriptProbe.frames = 100, found ScriptProbe.frames = 30");
}

TEST_F(RunnerFixture, AnAwaitWithAnEarliestTimeFailsWhatHappensTooSoon) {
  // 12 frames is 0.2 s: within 0.1..1 it passes, within 0.5..1 it came too soon.
  ScriptResult ok = run("await value ScriptProbe.frames 12 0.1..1\n");
  EXPECT_TRUE(ok.passed()) << ok.message;
  ScriptResult soon = run("start \"First\"\nawait value ScriptProbe.frames 12 0.5..1\n");
  EXPECT_EQ(soon.status, Status::Failed);
  EXPECT_EQ(soon.line, 2);
  EXPECT_NE(soon.message.find("too soon: ScriptProbe.frames = 12 after 0.2 s, expected no sooner than 0.5 s"),
            std::string::npos)
      << soon.message;
  // A condition that holds already is too soon for any earliest time.
  EXPECT_EQ(run("await scene \"First\" 0.1..1\n").status, Status::Failed);
  EXPECT_EQ(run("await scene \"First\" 0..1\n").status, Status::Passed);
  // A range needs a number on both sides and an earliest time no later than the latest. These are
  // refused as script errors, although the scene condition itself would hold.
  for (const char* bad :
       {"await scene \"First\" 2..1\n", "await scene \"First\" ..1\n", "await scene \"First\" 1..x\n"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(run(bad).status, Status::ScriptError);
  }
}

TEST_F(RunnerFixture, AValueConditionReadsOneEntryOfAListOrColour) {
  // One frame is run first so that the scene is loaded and "Probe" can be found. The runText calls
  // below carry on in that scene, with the added sprite in place.
  ASSERT_TRUE(run("frames 1\n").passed());
  auto* sprite = e.world().find("Probe")->addComponent<engine::SpriteRenderer>();
  sprite->color = {1, 0.5f, 0, 0.25f};
  EXPECT_TRUE(
      runner->runText("expect value SpriteRenderer.color[3] 0.25\nexpect value SpriteRenderer.color[1] 0.5\n")
          .passed());
  // An index past the four colour entries reads as null and fails the comparison. It is not a
  // script error, since the length of a list is known only while running.
  ScriptResult r = runner->runText("expect value SpriteRenderer.color[7] 1\n");
  EXPECT_EQ(r.status, Status::Failed);
  EXPECT_NE(r.message.find("found SpriteRenderer.color[7] = null"), std::string::npos) << r.message;
}

TEST_F(RunnerFixture, ForgetLetsPlayedAndLogCheckOnlyWhatComesAfter) {
  ASSERT_TRUE(run("frames 1\n").passed());
  e.world().find("Probe")->addComponent<InputRecorder>();
  // An earlier sound no longer stands in for the one the next command should make.
  ScriptResult r = runner->runText(
      "call InputRecorder.Sound\ncall ScriptProbe.Log\nforget played\nforget log\nframes 1\n"
      "expect played \"Pop\"\n");
  EXPECT_EQ(r.status, Status::Failed);
  EXPECT_NE(r.message.find("found no clip played"), std::string::npos) << r.message;
  // The failed script above had already passed its `forget log` line, so the "first" logged before
  // it no longer counts, even for a later script on the same runner.
  EXPECT_EQ(runner->runText("expect log \"first\"\n").status, Status::Failed);
  EXPECT_TRUE(runner
                  ->runText("forget played\ncall InputRecorder.Sound\nexpect played \"Pop\"\n"
                            "call ScriptProbe.Log\nexpect log \"first\"\n")
                  .passed());
  EXPECT_EQ(runner->runText("forget sounds\n").status, Status::ScriptError);
}

// The first loop checks its condition before each pass and stops after 5 of 100. The nested loops
// make 2 x 3 = 6 steps, hence position 6,0, and add 2 frames, hence 7; the calls themselves
// advance no frame. `repeat 0` skips its body, whose `expect` would otherwise fail the run.
TEST_F(RunnerFixture, RepeatStopsBeforeAnIterationOnceItsConditionHoldsAndNests) {
  ScriptResult r =
      run("repeat 100 until value ScriptProbe.frames 5\n  frames 1\nend\nexpect value ScriptProbe.frames 5\n"
          "repeat 2\n  repeat 3\n    call ScriptProbe.Step\n  end\n  frames 1\nend\n"
          "expect position \"Probe\" 6,0\nexpect value ScriptProbe.frames 7\n"
          "repeat 0\n  expect scene \"Nowhere\"\nend\n");
  EXPECT_TRUE(r.passed()) << r.message;
}

// A missing object makes both `active` and `inactive` fail, so `inactive` cannot be used to check
// that something does not exist. An index past the end of a list of targets is treated the same
// way.
TEST_F(RunnerFixture, ConditionsOnMissingObjectsAreFalseNotErrors) {
  for (const char* cond : {"active \"Nobody\"", "inactive \"Nobody\"", "position \"Nobody\" 0,0",
                           "active ScriptProbe.targets[5]"}) {
    ScriptResult r = run(std::string("expect ") + cond + "\n");
    EXPECT_EQ(r.status, Status::Failed) << cond;
    EXPECT_NE(r.message.find("found no such object"), std::string::npos) << r.message;
  }
  // InputRecorder is a registered type, so the script loads; the failure comes at run time because
  // no object in this scene carries one.
  ScriptResult r = run("start \"Second\"\nexpect value InputRecorder.downs 0\n");
  EXPECT_EQ(r.status, Status::Failed);
  EXPECT_NE(r.message.find("found no InputRecorder in the scene"), std::string::npos) << r.message;
}

TEST_F(RunnerFixture, TargetsAndValueSources) {
  // Targets can be named objects, fields holding an object, or entries of a list field. The fourth
  // line gives its own tolerance: 3.004 is 0.004 away from the box at x = 3, inside the 0.005
  // allowed.
  ScriptResult r =
      run("expect active ScriptProbe.target\n"
          "expect inactive ScriptProbe.targets[0]\n"
          "expect position ScriptProbe.targets[1] 3,2\n"
          "expect position \"Box\" 3.004,2 0.005\n"
          "expect inactive \"Hidden\"\n"
          "expect value ScriptProbe.live 1\n"     // a static field
          "expect value RunnerGlobals.Level 3\n"  // a registered global object
          "expect value ScriptProbe.flag false\n"
          "expect value ScriptProbe.value 0.0004\n");  // numbers match within 0.001
  EXPECT_TRUE(r.passed()) << r.message;
  // Text compared with a number counts as a mismatch found while running, so it gives Failed and
  // not a script error.
  ScriptResult wrongKind = run("expect value ScriptProbe.text 1\n");
  EXPECT_EQ(wrongKind.status, Status::Failed);
}

TEST_F(RunnerFixture, MissingPointerTargetIsAScriptError) {
  ScriptResult r = run("frames 1\ntap \"Nobody\"\n");
  EXPECT_EQ(r.status, Status::ScriptError);
  EXPECT_EQ(r.message, "script error: line 2: pointer target \"Nobody\" cannot be found");
}

TEST_F(RunnerFixture, PointerCommandsFeedScreenPixelsOncePerFrame) {
  ASSERT_TRUE(run("frames 1\n").passed());
  auto* rec = e.world().find("Probe")->addComponent<InputRecorder>();
  ASSERT_TRUE(
      runner->runText("tap \"Box\"\ndrag 0,0 \"Box\" 0.5\ndown -1,-1\nmove 1,1 0\nup\nkey back\n").passed());
  // The tap, the drag and the separate `down` with its `up` each make one press and one release,
  // which gives 3 of both.
  EXPECT_EQ(rec->downs, 3);
  EXPECT_EQ(rec->ups, 3);
  EXPECT_EQ(rec->backs, 1);
  engine::Camera& cam = e.camera();
  // tap: 2 frames; drag: down, 30 steps, up; down, 1 step, up.
  ASSERT_EQ(rec->path.size(), 2u + 32u + 3u);
  // The tap fills entries 0 and 1, so the drag starts at entry 2 with its press at 0,0. Its 0.5 s
  // are 30 steps: entry 2 + 15 is halfway to the box at 3,2, which is 1.5,1, and entry 2 + 30 is
  // the box itself. Entry 33 is the release. The midpoint is interpolated, so it is compared with
  // a small margin.
  EXPECT_EQ(rec->path[0], cam.worldToScreen({3, 2}));
  EXPECT_EQ(rec->path[2], cam.worldToScreen({0, 0}));
  engine::Vec2 half = cam.worldToScreen({1.5f, 1});
  EXPECT_NEAR(rec->path[2 + 15].x, half.x, 0.01);
  EXPECT_NEAR(rec->path[2 + 15].y, half.y, 0.01);
  EXPECT_EQ(rec->path[2 + 30], cam.worldToScreen({3, 2}));
  // `move 1,1 0` still takes one step despite its duration of zero, and `up` releases at the place
  // the pointer was last moved to.
  EXPECT_EQ(rec->path.back(), cam.worldToScreen({1, 1}));
}

TEST_F(RunnerFixture, MoveFollowsAMovingTarget) {
  ASSERT_TRUE(run("frames 1\n").passed());
  auto* rec = e.world().find("Probe")->addComponent<InputRecorder>();
  // Box walks one unit right each frame while the pointer chases it.
  struct Walker : engine::Component {
    void update() override { transform().translate({1, 0, 0}); }
  };
  e.world().find("Box")->addComponent<Walker>();
  ASSERT_TRUE(runner->runText("down 0,2\nmove \"Box\" 0.1\n").passed());
  // The last step lands where the box was at that frame, not where it was when the move began.
  EXPECT_GT(rec->path.back().x, e.camera().worldToScreen({3 + 5, 2}).x);
}

TEST_F(RunnerFixture, PlayedLogAndSettingConditions) {
  ASSERT_TRUE(run("frames 1\n").passed());
  e.world().find("Probe")->addComponent<InputRecorder>();
  e.settings().setInt("Volume", 1);
  ScriptResult r = runner->runText(
      "call InputRecorder.Sound\nexpect played \"Pop\"\n"
      "call ScriptProbe.Log\nexpect log \"first\"\n"
      "expect setting \"Volume\" 1\n"
      "expect played \"Pop\"\n");  // consumed by the first `played`
  EXPECT_EQ(r.status, Status::Failed);
  EXPECT_EQ(r.line, 6);
  EXPECT_NE(r.message.find("found no clip played"), std::string::npos) << r.message;
  // A setting that was not stored fails with its own wording instead of being compared as 0.
  EXPECT_EQ(runner->runText("expect setting \"Music\" 1\n").message,
            "expect failed: line 1: expect setting \"Music\" 1: expected setting \"Music\" = 1, found no "
            "such setting");
}

// `played` hears a clip whichever way it starts: asked of the sound manager, or started by a scene object's
// own audio source (its main clip, a one-shot, or playOnAwake as the object shows). Stopping, pausing and
// going on start nothing.
TEST_F(RunnerFixture, PlayedHearsClipsStartedByAnAudioSourceToo) {
  ASSERT_TRUE(run("frames 1\n").passed());
  auto clip = [](const char* name) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = name;
    // At 10 s the clips outlast all the scripts below, so none of them comes to an end by itself
    // while a case is running.
    c->lengthSeconds = 10;
    return engine::AudioClipRef(c);
  };
  engine::SceneObject* probe = e.world().find("Probe");
  probe->addComponent<engine::AudioSource>()->setClip(clip("Lullaby"));
  probe->addComponent<InputRecorder>();
  auto* loop = e.world().find("Box")->addComponent<engine::AudioSource>();
  loop->setClip(clip("AreaLoop"));
  loop->setLoop(true);
  // Box is already active here, so the loop is started by the case that hides the probe's target
  // and shows it again. Its `forget played` stands between the two calls, so what is heard must
  // come from the showing.
  loop->setPlayOnAwake(true);
  struct Case {
    const char* script;
    const char* failure;  // nullptr: passes
  };
  // In the pause case Lullaby is played and then forgotten. Had Pause, UnPause or Stop started it
  // again, the failure would list it beside "Pop", so the exact text is the proof. The last case
  // begins with `forget played` to keep sounds of earlier cases out of its list.
  const Case cases[] = {
      {"call \"Probe\".AudioSource.Play\nexpect played \"Lullaby\"\n", nullptr},
      {"call InputRecorder.Bell\nexpect played \"Bell\"\n", nullptr},
      {"call ScriptProbe.HideTarget\nforget played\ncall ScriptProbe.ShowTarget\nawait played \"AreaLoop\" "
       "0.1\n",
       nullptr},
      {"call \"Probe\".AudioSource.Play\nforget played\ncall \"Probe\".AudioSource.Pause\n"
       "call \"Probe\".AudioSource.UnPause\ncall \"Probe\".AudioSource.Stop\ncall InputRecorder.Sound\n"
       "expect played \"Lullaby\"\n",
       "found only \"Pop\""},
      // Both ways in one list, in the order they played.
      {"forget played\ncall InputRecorder.Sound\ncall InputRecorder.Bell\nexpect played \"Cheer\"\n",
       "found only \"Pop\", \"Bell\""},
  };
  // The cases run in order on one runner and one world, so a sound left unconsumed by one case is
  // still there for the next unless that case forgets it.
  for (const Case& c : cases) {
    ScriptResult r = runner->runText(c.script);
    if (!c.failure) {
      EXPECT_TRUE(r.passed()) << c.script << r.message;
    } else {
      EXPECT_EQ(r.status, Status::Failed) << c.script;
      EXPECT_NE(r.message.find(c.failure), std::string::npos) << r.message;
    }
  }
}

TEST_F(RunnerFixture, QuittingEndsTheRunWithSuccess) {
  ScriptResult r = run("call ScriptProbe.Quit\nwait 5\nexpect scene \"Nowhere\"\n");
  EXPECT_TRUE(r.passed()) << r.message;
  EXPECT_TRUE(r.quit);
  EXPECT_EQ(runner->framesRun(), 0u);
  // Asked for inside a frame: the line's remaining frames do not run.
  engine::Engine fresh(config());
  // The fixture's run() does this for its own engine; an engine built by hand needs it before its
  // first script.
  fresh.scenes().loadBuildList();
  engine::ScriptRunner second(fresh);
  ASSERT_TRUE(second.runText("frames 2\n").passed());
  // The quit falls due 0.1 s, about 6 frames, into a wait of 300. The bound below allows for the 2
  // frames already run plus some slack, and would be far exceeded if the wait ran to its end.
  fresh.world().find("Probe")->getComponent<engine::ScriptProbe>()->invoke("Quit", 0.1f);
  ScriptResult q = second.runText("wait 5\nexpect scene \"Nowhere\"\n");
  EXPECT_TRUE(q.passed() && q.quit) << q.message;
  EXPECT_LT(second.framesRun(), 2u + 10u);
}

TEST_F(RunnerFixture, ClickOnSomethingThatIsNoButtonFails) {
  // An object that exists but is inactive is a failure of the game, while a name that matches
  // nothing is an error in the script, so the two give different statuses.
  ScriptResult hidden = run("click \"Hidden\"\n");
  EXPECT_EQ(hidden.status, Status::Failed);
  EXPECT_NE(hidden.message.find("the object is inactive"), std::string::npos) << hidden.message;
  EXPECT_EQ(run("click \"Nobody\"\n").status, Status::ScriptError);
}

TEST_F(RunnerFixture, NetworkLinesReachTheHook) {
  ASSERT_TRUE(run("frames 1\n").passed());
  std::vector<bool> seen;
  // The hook belongs to this runner, so the scripts below go through runText; run() would put a
  // new runner without the hook in its place. Each line must both change the device's state and
  // call the hook with the new state.
  runner->onNetwork = [&](bool on) { seen.push_back(on); };
  ASSERT_TRUE(runner->runText("network off\n").passed());
  EXPECT_FALSE(e.device().networkReachable());
  ASSERT_TRUE(runner->runText("network on\n").passed());
  EXPECT_TRUE(e.device().networkReachable());
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

}  // namespace

// A call aimed at a named object runs that object's component, not the first of its type in the scene.
TEST_F(RunnerFixture, ACallOnANamedObjectRunsThatObjectsOwnComponent) {
  ASSERT_TRUE(run("frames 1\n").passed());
  engine::SceneObject* other = e.world().createObject("Other");
  // The scene's own probe logs "first", so finding "other" in the log shows that the call reached
  // this component.
  other->addComponent<engine::ScriptProbe>()->text = "other";
  EXPECT_TRUE(runner->runText("call \"Other\".ScriptProbe.Log\nexpect log \"other\"\n").passed());
  // Box has no ScriptProbe. The call has to fail and name the object, not fall back to the probe
  // found elsewhere in the scene.
  ScriptResult r = runner->runText("call \"Box\".ScriptProbe.Log\n");
  EXPECT_EQ(r.status, Status::Failed);
  EXPECT_NE(r.message.find("on \"Box\""), std::string::npos) << r.message;
}
