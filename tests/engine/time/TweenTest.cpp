/*
 * Drives tweens through an engine in fixed 1/60 s frames and reads the result back from
 * transforms, plain component values and callback counters. The fixture owns the engine, one
 * object and a list of log lines, so a test can also check what was logged. A tween counts time
 * from the frame after its creation; tests therefore use runNew after making tweens and run once
 * they are going. Expected values are mostly worked out for linear easing, where the distance
 * covered equals the share of the duration.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "engine/time/TweenManager.h"

using engine::Color;
using engine::Ease;
using engine::LoopType;
using engine::RotateMode;
using engine::SceneObject;
using engine::Tween;
using engine::Vec3;
namespace tween = engine::tween;

namespace {

constexpr float kFrame = 1.0f / 60;

/// A component with plain values for getter/setter tweens, and a home for completion callbacks.
struct Probe : engine::Component {
  float value = 0;
  Vec3 vec;
  Color colour = Color::white();
};

class TweenTest : public ::testing::Test {
 protected:
  TweenTest() {
    // Trace events whose "ev" is "log" are copied into logs. This works with stderr output
    // switched off too, which the failure tests rely on.
    e.trace().addListener([this](const nlohmann::json& j) {
      if (j.value("ev", "") == "log") logs.push_back(j.value("text", ""));
    });
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) e.frame(kFrame);
  }
  // The cast cuts off fractions, so 0.5 is added to round to the nearest frame: 0.3 s gives 18
  // even if the float product falls just short.
  void run(float seconds) { frames(static_cast<int>(seconds * 60 + 0.5f)); }
  /// For tweens made just now, between frames: a tween counts from the frame after the one that made it,
  /// so the next frame does not count yet.
  void runNew(float seconds) { frames(1 + static_cast<int>(seconds * 60 + 0.5f)); }

  engine::TweenManager& tweens() { return e.tweens(); }

  engine::Engine e{{.contentDir = {}, .settingsFile = {}, .seed = 1}};
  // Built from e, so it has to be declared after it.
  SceneObject* obj = e.world().createObject("knife");
  std::vector<std::string> logs;
};

void expectVec(Vec3 got, Vec3 want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

TEST_F(TweenTest, LocalMoveIsLinearWhenAskedAndEndsExactlyOnTheTarget) {
  obj->transform().setLocalPosition({1, 1, 0});
  int completed = 0;
  tween::moveLocal(*obj, {3.72f, -2.63f, 0}, 0.8f).ease(Ease::Linear).onComplete([&] { ++completed; });
  frames(1);  // the creating frame: nothing moves yet
  expectVec(obj->transform().localPosition(), {1, 1, 0});
  // 0.8 s is 48 frames, so 24 counted frames are half way and the 48th is the one that completes.
  frames(24);
  expectVec(obj->transform().localPosition(), {(1 + 3.72f) / 2, (1 - 2.63f) / 2, 0});
  frames(23);
  EXPECT_EQ(completed, 0);
  frames(1);
  EXPECT_EQ(completed, 1);
  // Compared without tolerance: the last step has to write the target itself, not an interpolated
  // value that is nearly equal.
  EXPECT_EQ(obj->transform().localPosition(), Vec3(3.72f, -2.63f, 0));
  EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, DefaultEasingIsQuadraticEaseOut) {
  tween::moveLocalX(*obj, 10, 1);
  // Quadratic ease-out at half time is 1 - 0.5^2 = 0.75, hence 7.5 of 10.
  runNew(0.5f);
  EXPECT_NEAR(obj->transform().localPosition().x, 7.5f, 1e-3f);
}

TEST_F(TweenTest, WorldMovesAndSingleAxesUnderAParent) {
  SceneObject* parent = e.world().createObject("parent");
  parent->transform().setLocalPosition({10, 0, 0});
  parent->transform().setLocalScale({2, 2, 1});
  obj->setParent(parent, false);
  SceneObject* other = e.world().createObject("other", parent);

  // The parent sits at x 10 with scale 2, so world (14, 4) is local ((14 - 10) / 2, 4 / 2) = (2,
  // 2).
  tween::move(*obj, {14, 4, 0}, 1).ease(Ease::Linear);
  tween::moveX(*other, 12, 1).ease(Ease::Linear);
  tween::moveLocalY(*other, 3, 1).ease(Ease::Linear);  // at the same time: each keeps to its own axis
  runNew(1);
  expectVec(obj->transform().position(), {14, 4, 0});
  expectVec(obj->transform().localPosition(), {2, 2, 0});
  EXPECT_NEAR(other->transform().position().x, 12, 1e-4f);
  EXPECT_NEAR(other->transform().localPosition().y, 3, 1e-4f);
}

TEST_F(TweenTest, RotationTakesTheShortestWayByDefault) {
  obj->transform().setLocalEulerAngles({0, 0, 350});
  // The short way from 350 to 10 is +20, so the angle passes 360 at half time. At the end it must
  // read 10 as asked, not 370.
  tween::rotateLocal(*obj, {0, 0, 10}, 1).ease(Ease::Linear);
  runNew(0.5f);
  EXPECT_NEAR(obj->transform().localEulerAngles().z, 360, 1e-3f);  // through 0, not back through 180
  run(0.5f);
  EXPECT_EQ(obj->transform().localEulerAngles().z, 10);

  SceneObject* door = e.world().createObject("door");
  tween::rotate(*door, {0, -90, 0}, 1).ease(Ease::Linear);
  runNew(1.0f);
  expectVec(door->transform().eulerAngles(), {0, -90, 0});
}

TEST_F(TweenTest, BeyondThreeSixtyMakesFullTurnsAndRestartsWithoutEnd) {
  tween::rotate(*obj, {0, 0, 360}, 1, RotateMode::Beyond360).ease(Ease::Linear).loops(-1);
  runNew(0.5f);
  EXPECT_NEAR(obj->transform().eulerAngles().z, 180, 1e-3f);
  // 1.25 s in total is one whole turn plus a quarter of the next, so 90 degrees.
  run(0.75f);
  EXPECT_NEAR(obj->transform().eulerAngles().z, 90, 1e-3f);  // second turn, again from 0
  run(10);
  EXPECT_TRUE(tweens().isTweening(*obj));

  // After a full turn the angle reads 360; turning to 360 again is another full turn, not a standstill.
  SceneObject* patty = e.world().createObject("patty");
  tween::rotateLocal(*patty, {0, 0, 360}, 0.3f, RotateMode::Beyond360).ease(Ease::Linear);
  runNew(0.3f);
  EXPECT_EQ(patty->transform().localEulerAngles().z, 360);
  // The mode may be passed as an argument or set by rotateMode afterwards; this object uses both
  // in turn.
  tween::rotateLocal(*patty, {0, 0, 360}, 0.3f).rotateMode(RotateMode::Beyond360).ease(Ease::Linear);
  // Half of the second turn reads 180, so the tween ran from 0 towards 360 again although the
  // angle stood at 360.
  runNew(0.15f);
  EXPECT_NEAR(patty->transform().localEulerAngles().z, 180, 1e-3f);
}

TEST_F(TweenTest, ScalesVectorAndUniform) {
  tween::scale(*obj, {0.768f, 0.768f, 0}, 0.8f).ease(Ease::Linear);
  SceneObject* btn = e.world().createObject("btn");
  // A single number sets the three axes alike, z included, while the vector above takes z down to
  // 0.
  tween::scale(*btn, 1.1f, 0.5f).ease(Ease::Linear);
  runNew(0.8f);
  EXPECT_EQ(obj->transform().localScale(), Vec3(0.768f, 0.768f, 0));
  EXPECT_EQ(btn->transform().localScale(), Vec3(1.1f, 1.1f, 1.1f));
}

TEST_F(TweenTest, GetterSetterPairsForFloatVectorAndColour) {
  Probe* p = obj->addComponent<Probe>();
  tween::to(
      p, [p] { return p->value; }, [p](float v) { p->value = v; }, 0.5f, 2)
      .ease(Ease::Linear);
  tween::to(
      p, [p] { return p->vec; }, [p](Vec3 v) { p->vec = v; }, Vec3(2, 4, 6), 1)
      .ease(Ease::Linear);
  tween::to(
      p, [p] { return p->colour; }, [p](Color c) { p->colour = c; }, Color{1, 0, 0, 0}, 1)
      .ease(Ease::Linear);
  runNew(0.5f);
  // The float tween lasts 2 s, so after 0.5 s it is a quarter of the way: 0.5 * 0.25 = 0.125. The
  // other two last 1 s and are halfway.
  EXPECT_NEAR(p->value, 0.125f, 1e-4f);
  expectVec(p->vec, {1, 2, 3});
  EXPECT_NEAR(p->colour.g, 0.5f, 1e-4f);
  EXPECT_NEAR(p->colour.a, 0.5f, 1e-4f);
  run(1.5f);
  EXPECT_EQ(p->value, 0.5f);
  EXPECT_EQ(p->colour, (Color{1, 0, 0, 0}));

  // Empty getters or setters, or a gone owner, make no tween.
  EXPECT_FALSE(tween::to(
                   p, {}, [](float) {}, 1.0f, 1)
                   .isActive());
  EXPECT_FALSE(tween::to(
                   nullptr, [] { return 0.0f; }, [](float) {}, 1.0f, 1)
                   .isActive());
}

TEST_F(TweenTest, FromTweensStartAtTheGivenValueAtOnce) {
  obj->transform().setLocalPosition({5, 0, 0});
  // from() without a value swaps the ends: the object jumps to -5 and travels to 5, where it stood
  // before.
  tween::moveLocal(*obj, {-5, 0, 0}, 1).from().ease(Ease::Linear);
  EXPECT_EQ(obj->transform().localPosition(), Vec3(-5, 0, 0));  // applied at once, before any frame

  Probe* p = obj->addComponent<Probe>();
  auto fade = tween::to(
                  p, [p] { return p->colour.a; }, [p](float a) { p->colour.a = a; }, 0.0f, 1)
                  .from(1.0f)
                  .ease(Ease::Linear);
  p->colour.a = 0.3f;        // what it was before does not matter: the from value was applied already
  fade.from(Vec3(1, 2, 3));  // wrong kind: logged and ignored
  SceneObject* pop = e.world().createObject("pop");
  tween::scale(*pop, Vec3(1, 1, 0), 1).from(0.0f).ease(Ease::Linear);  // a float serves a scale
  EXPECT_EQ(pop->transform().localScale(), Vec3(0, 0, 0));

  runNew(0.5f);
  expectVec(obj->transform().localPosition(), {0, 0, 0});
  EXPECT_NEAR(p->colour.a, 0.5f, 1e-4f);
  expectVec(pop->transform().localScale(), {0.5f, 0.5f, 0});
  run(0.5f);
  EXPECT_EQ(obj->transform().localPosition(), Vec3(5, 0, 0));
  EXPECT_EQ(p->colour.a, 0.0f);
  // The one line is the refused Vec3; the float given to the scale tween is accepted without a
  // message.
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("does not fit"), std::string::npos);
}

TEST_F(TweenTest, FiniteLoopsCountWholeCyclesThenComplete) {
  struct Case {
    LoopType type;
    int loops;
    float midOfLastLoop;  // x halfway through the last loop
    float end;
  };
  const Case cases[] = {
      {LoopType::Restart, 3, 5, 10},
      {LoopType::Yoyo, 2, 5, 0},   // there and back
      {LoopType::Yoyo, 3, 5, 10},  // there, back, there
  };
  for (const Case& c : cases) {
    // A failure message shows the case as one number: the loop type times ten plus the loop count.
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
    SceneObject* o = e.world().createObject("looper");
    int completed = 0;
    Tween t = tween::moveLocalX(*o, 10, 1).ease(Ease::Linear).loops(c.loops, c.type).onComplete([&] {
      ++completed;
    });
    // Stops half a loop before the end, with loops - 1 whole loops behind it. With two yoyo loops
    // this is on the way back, and x is 5 there too.
    runNew(c.loops - 0.5f);
    EXPECT_NEAR(o->transform().localPosition().x, c.midOfLastLoop, 1e-3f);
    EXPECT_EQ(t.completedLoops(), c.loops - 1);
    EXPECT_EQ(completed, 0);
    frames(30);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(o->transform().localPosition().x, c.end);
    EXPECT_FALSE(t.isActive());
    // Two further seconds show that a finished tween does not call back again.
    frames(120);
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  int completed = 0;
  tween::moveLocalX(*obj, 10, 1).ease(Ease::Linear).loops(-1, LoopType::Yoyo).onComplete([&] {
    ++completed;
  });
  SceneObject* spin = e.world().createObject("spin");
  tween::moveLocalX(*spin, 10, 1).ease(Ease::Linear).loops(-1);
  runNew(1.25f);
  EXPECT_NEAR(obj->transform().localPosition().x, 7.5f, 1e-3f);   // on the way back
  EXPECT_NEAR(spin->transform().localPosition().x, 2.5f, 1e-3f);  // started again
  // At 2.25 s the yoyo is a quarter into its third loop, which goes out again, so x is 2.5.
  run(1);
  EXPECT_NEAR(obj->transform().localPosition().x, 2.5f, 1e-3f);
  run(100);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(tweens().activeCount(), 2u);
  // A long stall jumps whole loops at once instead of spinning through them.
  e.frame(1000.25f);
  // 102.25 s plus the stall is 1102.5 s, which is halfway through a loop. The wider tolerance
  // allows for float error in the long sum.
  EXPECT_NEAR(spin->transform().localPosition().x, 5, 1e-2f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsReadWhenTheTweenStarts) {
  obj->transform().setLocalPosition({0, 0, 0});
  int completed = 0;
  tween::moveLocalX(*obj, 10, 1).ease(Ease::Linear).delay(0.5f).onComplete([&] { ++completed; });
  runNew(0.25f);
  obj->transform().setLocalPosition({4, 0, 0});  // moved by someone else during the delay
  // The delay ends here, and the start is read as 4. Half of the remaining 6 then leads to x 7.
  run(0.25f);
  EXPECT_NEAR(obj->transform().localPosition().x, 4, 1e-3f);
  run(0.5f);
  EXPECT_NEAR(obj->transform().localPosition().x, 7, 1e-3f);
  run(0.5f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, CompletionsRunInCreationOrderAndTheirNewTweensStartNextFrame) {
  std::vector<std::string> order;
  SceneObject* b = e.world().createObject("b");
  SceneObject* c = e.world().createObject("c");
  tween::moveLocalX(*obj, 1, 0.5f).onComplete([&] {
    order.push_back("first");
    // A chained step, as the game writes them: the next tween starts where this one ended.
    tween::moveLocalX(*c, 60, 1).ease(Ease::Linear).onComplete([&] { order.push_back("chained"); });
  });
  tween::moveLocalX(*b, 1, 0.5f).onComplete([&] { order.push_back("second"); });
  runNew(0.5f);
  ASSERT_EQ(order, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(c->transform().localPosition().x, 0);  // not advanced in the frame that made it
  // One counted frame of sixty, so x is 60 / 60 = 1.
  frames(1);
  EXPECT_NEAR(c->transform().localPosition().x, 1, 1e-3f);
  frames(59);
  EXPECT_EQ(order.back(), "chained");
}

TEST_F(TweenTest, TweenAndDelayedCallOfTheSameLengthFinishInTheSameFrame) {
  uint64_t tweenFrame = 0, callFrame = 0;
  tween::moveLocalX(*obj, 1, 0.3f).onComplete([&] { tweenFrame = e.clock().frameCount(); });
  e.scheduler().after(obj, 0.3f, [&] { callFrame = e.clock().frameCount(); });
  runNew(0.3f);
  // Both variables start at 0, so this shows that the callback ran before the two are compared.
  EXPECT_NE(tweenFrame, 0u);
  EXPECT_EQ(tweenFrame, callFrame);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensButNotUnscaledOnes) {
  SceneObject* menu = e.world().createObject("menu");
  tween::moveLocalX(*obj, 10, 1).ease(Ease::Linear);
  tween::moveLocalX(*menu, 10, 1).ease(Ease::Linear).unscaled();
  runNew(0.5f);
  e.clock().setTimeScale(0);
  // A second of real frames: the unscaled tween needs 30 of them to finish, the scaled one stays
  // at its half.
  frames(60);
  EXPECT_NEAR(obj->transform().localPosition().x, 5, 1e-3f);
  EXPECT_EQ(menu->transform().localPosition().x, 10);
  e.clock().setTimeScale(1);
  frames(30);
  EXPECT_EQ(obj->transform().localPosition().x, 10);

  // A zero-length tween also waits for time to run.
  e.clock().setTimeScale(0);
  int completed = 0;
  tween::moveLocalX(*obj, 3, 0).onComplete([&] { ++completed; });
  frames(5);
  EXPECT_EQ(completed, 0);
  e.clock().setTimeScale(1);
  // The creating frame has already gone by among the frozen ones, so the first frame with running
  // time completes the tween.
  frames(1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(obj->transform().localPosition().x, 3);
}

TEST_F(TweenTest, AGoneTargetOrCallerEndsTheTweenSilently) {
  int completed = 0;
  Tween t = tween::moveLocalX(*obj, 10, 1).onComplete([&] { ++completed; });
  Probe* owner = e.world().createObject("controller")->addComponent<Probe>();
  SceneObject* bowl = e.world().createObject("bowl");
  // Passing an owner ties the tween to it as well: the bowl lives on, yet its movement stops when
  // owner is destroyed.
  tween::moveLocalX(*bowl, 10, 1).onComplete(owner, [&] { ++completed; });
  runNew(0.5f);
  e.world().destroy(obj);
  e.world().destroy(owner);
  EXPECT_FALSE(t.isActive());  // at once, though the object is freed only at the end of the frame
  float bowlX = bowl->transform().localPosition().x;
  run(2);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(bowl->transform().localPosition().x, bowlX);
  EXPECT_EQ(tweens().activeCount(), 0u);
  EXPECT_TRUE(logs.empty());
  // Calls on the dead handle are harmless.
  t.ease(Ease::Linear).delay(1).loops(3).from(1.0f).kill(true);
  EXPECT_EQ(t.id(), 0u);

  // An object whose destruction was asked for (still in memory until the frame ends) takes no new tween.
  SceneObject* doomed = e.world().createObject("doomed");
  e.world().destroy(doomed);
  EXPECT_FALSE(tween::moveLocalX(*doomed, 1, 1).isActive());
  EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, PauseResumeAndKillTheTweensOfOneObject) {
  SceneObject* other = e.world().createObject("other");
  Probe* sprite = obj->addComponent<Probe>();
  tween::moveLocalX(*obj, 10, 1).ease(Ease::Linear);
  tween::to(
      sprite, [sprite] { return sprite->value; }, [sprite](float v) { sprite->value = v; }, 1.0f, 1)
      .ease(Ease::Linear);
  tween::moveLocalX(*other, 10, 1).ease(Ease::Linear);
  runNew(0.25f);
  tweens().pause(*obj);  // the object's own tweens and those of its components
  EXPECT_TRUE(tweens().isTweening(*obj));
  frames(30);
  EXPECT_NEAR(obj->transform().localPosition().x, 2.5f, 1e-3f);
  EXPECT_NEAR(sprite->value, 0.25f, 1e-3f);
  // Fifteen counted frames before the pause and thirty during it make 45 of 60, so 7.5.
  EXPECT_NEAR(other->transform().localPosition().x, 7.5f, 1e-3f);
  tweens().resume(*obj);
  frames(15);
  EXPECT_NEAR(obj->transform().localPosition().x, 5, 1e-3f);

  // Killing the component's tweens leaves the object's own.
  EXPECT_EQ(tweens().kill(*sprite), 1);
  EXPECT_TRUE(tweens().isTweening(*obj));
  EXPECT_FALSE(tweens().isTweening(*sprite));
  // The component's tween is already gone, so one is left to count.
  EXPECT_EQ(tweens().kill(*obj), 1);
  EXPECT_FALSE(tweens().isTweening(*obj));
  frames(60);
  EXPECT_NEAR(obj->transform().localPosition().x, 5, 1e-3f);
  EXPECT_EQ(other->transform().localPosition().x, 10);
}

TEST_F(TweenTest, KillingWithCompleteJumpsToTheEndAndRunsTheCallback) {
  std::vector<std::string> done;
  tween::moveLocalX(*obj, 10, 1).onComplete([&] { done.push_back("move"); });
  tween::scale(*obj, 2.0f, 1).loops(2, LoopType::Yoyo).onComplete([&] { done.push_back("scale"); });
  tween::rotate(*obj, {0, 0, 90}, 1).loops(-1).onComplete([&] { done.push_back("spin"); });
  Tween delayed = tween::moveLocalY(*obj, 4, 1).delay(5).onComplete([&] { done.push_back("delayed"); });
  runNew(0.25f);
  delayed.kill(true);  // not started yet: it still lands on its end
  EXPECT_EQ(obj->transform().localPosition().y, 4);
  // The endless rotation counts among the three killed, though its callback is not run.
  EXPECT_EQ(tweens().kill(*obj, true), 3);
  EXPECT_EQ(done, (std::vector<std::string>{"delayed", "move", "scale"}));  // endless loops never complete
  EXPECT_EQ(obj->transform().localPosition().x, 10);
  EXPECT_EQ(obj->transform().localScale(), Vec3(1, 1, 1));  // a there-and-back ends where it began
  EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, KillAllStopsEverythingEvenFromACallback) {
  SceneObject* other = e.world().createObject("other");
  int later = 0;
  // This callback runs while the frame's tweens are still being worked through, and the next one,
  // due in the same frame, must no longer complete.
  tween::moveLocalX(*obj, 1, 0.5f).onComplete([&] { e.tweens().killAll(); });
  tween::moveLocalX(*other, 1, 0.5f).onComplete([&] { ++later; });  // same frame, after the killer
  tween::moveLocalY(*other, 1, 2).onComplete([&] { ++later; });
  runNew(0.5f);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(tweens().activeCount(), 0u);
  run(2);
  EXPECT_EQ(later, 0);
  // The manager works on after it.
  tween::moveLocalX(*obj, 7, 0.5f);
  runNew(0.5f);
  EXPECT_EQ(obj->transform().localPosition().x, 7);
}

TEST_F(TweenTest, AFailingCompletionIsLoggedAndTheOthersGoOn) {
  engine::setLogToStderr(false);
  Probe* controller = e.world().createObject("Manager")->addComponent<Probe>();
  SceneObject* other = e.world().createObject("other");
  int ran = 0;
  // The callback fails on purpose; the error must not stop the tween that completes in the same
  // frame or the one half a second later.
  tween::moveLocalX(*obj, 1, 0.5f).onComplete(controller, [] {
    engine::missing("missing object \"Blade\"");
  });
  tween::moveLocalX(*other, 1, 0.5f).onComplete([&] { ++ran; });
  tween::moveLocalY(*other, 1, 1).onComplete([&] { ++ran; });
  runNew(1);
  engine::setLogToStderr(true);
  EXPECT_EQ(ran, 2);
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("tween completion"), std::string::npos);
  EXPECT_NE(logs[0].find("Blade"), std::string::npos);

  // A setter that fails ends its own tween only.
  engine::setLogToStderr(false);
  Probe* p = obj->addComponent<Probe>();
  int calls = 0;
  tween::to(
      p, [] { return 0.0f; }, [&](float) { ++calls, engine::missing("missing fill image"); }, 1.0f, 1);
  tween::moveLocalX(*other, 5, 0.5f);
  runNew(1);
  engine::setLogToStderr(true);
  // One call: the failure in the first write ends the tween, so the setter is not tried again on
  // the following frames.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(other->transform().localPosition().x, 5);
  // Counts both failures, the completion before and the setter now.
  EXPECT_EQ(logs.size(), 2u);
}

TEST_F(TweenTest, HandlesNeverDangle) {
  Tween t = tween::moveLocalX(*obj, 1, 0.5f);
  EXPECT_NE(t.id(), 0u);
  EXPECT_TRUE(t.isPlaying());
  t.pause();
  EXPECT_TRUE(t.isActive());
  // A paused tween still exists, so it is active but not playing.
  EXPECT_FALSE(t.isPlaying());
  t.resume();
  runNew(0.5f);
  EXPECT_FALSE(t.isActive());
  t.kill();
  // Adding a callback to a finished tween must drop it, not run it at once.
  t.onComplete([] { FAIL(); });
  Tween empty;
  empty.ease(Ease::Linear).kill(true);
  EXPECT_FALSE(empty.isActive());

  Tween survivor;
  {
    engine::Engine other({.contentDir = {}, .settingsFile = {}, .seed = 1});
    SceneObject* o = other.world().createObject("o");
    survivor = tween::moveLocalX(*o, 1, 1);
    EXPECT_TRUE(survivor.isActive());
    EXPECT_EQ(other.tweens().activeCount(), 1u);
    EXPECT_EQ(e.tweens().activeCount(), 0u);  // made in the engine that owns the object
  }
  // The other engine went out of scope and took the tween with it; the handle must report that
  // without reaching into the destroyed engine.
  EXPECT_FALSE(survivor.isActive());
  survivor.kill(true);
}

}  // namespace
