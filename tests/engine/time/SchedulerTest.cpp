/*
 * Checks delayed calls, repeating calls and coroutine sequences by stepping an engine in 1/60 s
 * frames and reading the steps a probe component has recorded. Setting the time scale to 0
 * separates scaled waits, which stand still, from real-time waits, which go on. The tests also
 * check that destroying the owner leaves nothing pending in the scheduler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"

namespace {

constexpr float kFrame = 1.0f / 60;

struct TimerProbe : engine::Component {
  std::vector<std::string> steps;
  void Ring() { steps.push_back("ring"); }
  // Ties the name that the tests pass to invoke to the method it runs.
  static void describe(engine::TypeBuilder<TimerProbe>& t) { t.op("Ring", &TimerProbe::Ring); }

  engine::Task sequence() {
    steps.push_back("begin");
    co_await engine::wait(0.5f);
    steps.push_back("scaled");
    co_await engine::waitRealtime(0.5f);
    steps.push_back("realtime");
  }
};

class SchedulerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The registry is shared by the whole process, and a repeated run sets the suite up again, so
    // the type is added just once.
    if (!engine::TypeRegistry::global().find(std::type_index(typeid(TimerProbe))))
      engine::TypeRegistry::global().add<TimerProbe>("SchedulerTestTimerProbe");
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.frame(kFrame);
  }

  engine::Engine e{{.contentDir = {}, .settingsFile = {}, .seed = 1}};
  TimerProbe* probe = e.world().createObject("timer")->addComponent<TimerProbe>();
};

TEST_F(SchedulerTest, DelayedCallsWaitScaledTimeAndFreezeAtTimeScaleZero) {
  probe->invoke("Ring", 0.3f);
  int after = 0;
  e.scheduler().after(probe, 0.5f, [&] { ++after; });
  // 0.3 s is 18 frames. The first of these does not count, so 17 have passed and the call is one
  // frame short.
  frames(18);  // the frame that made them does not count
  EXPECT_TRUE(probe->steps.empty());
  EXPECT_TRUE(probe->isInvoking("Ring"));
  frames(1);
  EXPECT_EQ(probe->steps, std::vector<std::string>{"ring"});

  e.clock().setTimeScale(0);
  frames(120);
  EXPECT_EQ(after, 0);
  e.clock().setTimeScale(1);
  // 18 counted frames before the freeze and 12 now make the 30 of 0.5 s.
  frames(12);
  EXPECT_EQ(after, 1);

  // A repeating call runs every period until cancelled; a gone owner takes its calls with it.
  probe->invokeRepeating("Ring", 0.1f, 0.1f);
  // Thirty counted frames hold five periods of six frames, on top of the one ring from before.
  frames(1 + 30);
  EXPECT_EQ(probe->steps.size(), 1u + 5u);
  probe->cancelInvoke("Ring");
  e.scheduler().after(probe, 0.1f, [&] { ++after; });
  e.world().destroy(probe);
  frames(30);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(e.scheduler().pendingCalls(), 0u);
}

TEST_F(SchedulerTest, SequencesWaitInScaledAndRealTime) {
  probe->startCoroutine(probe->sequence());
  EXPECT_EQ(probe->steps, std::vector<std::string>{"begin"});  // runs at once up to its first wait
  e.clock().setTimeScale(0);
  frames(60);
  EXPECT_EQ(probe->steps.size(), 1u);  // a scaled wait stands still
  e.clock().setTimeScale(1);
  frames(31);
  EXPECT_EQ(probe->steps.back(), "scaled");
  e.clock().setTimeScale(0);  // a real-time wait does not
  frames(30);
  EXPECT_EQ(probe->steps.back(), "realtime");
  EXPECT_EQ(e.scheduler().runningSequences(), 0u);

  // Stopped with its component.
  probe->steps.clear();
  e.clock().setTimeScale(1);
  probe->startCoroutine(probe->sequence());
  frames(10);
  // The probe goes with its object, so from here on the test asks only the scheduler.
  e.world().destroy(&probe->object());
  frames(60);
  EXPECT_EQ(e.scheduler().runningSequences(), 0u);
}

}  // namespace

// A sequence that starts more sequences while it runs (the list of running sequences grows under it).
struct Spawner : engine::Component {
  int finished = 0;
  engine::Task child() {
    co_await engine::waitFrames(1);
    ++finished;
  }
  engine::Task parent() {
    for (int i = 0; i < 64; ++i) startCoroutine(child());
    co_await engine::waitFrames(1);
    for (int i = 0; i < 64; ++i) startCoroutine(child());
    ++finished;
  }
};

TEST_F(SchedulerTest, ASequenceMayStartOthersWhileItRuns) {
  auto* s = e.world().createObject("spawner")->addComponent<Spawner>();
  s->startCoroutine(s->parent());
  frames(4);
  // Two batches of 64 children and the parent itself.
  EXPECT_EQ(s->finished, 129);
  EXPECT_EQ(e.scheduler().runningSequences(), 0u);
}
