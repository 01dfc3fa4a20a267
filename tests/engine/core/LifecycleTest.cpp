#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/harness/ScriptProbe.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"

namespace {

constexpr float kFrame = 1 / 60.0f;
std::vector<std::string>* journal = nullptr;

// Writes every hook it gets into the journal, as "name:hook".
class Recorder : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<Recorder>& t) {
    t.op("Tick", &Recorder::Tick);
    t.op("Broken", &Recorder::Broken);
  }
  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void update() override {
    if (logUpdates) note("update");
    if (onUpdate) onUpdate();
    if (failInUpdate) engine::missing("the list has no entry 3");
    afterFailure = true;
  }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override {
    note("onDestroy");
    if (onDestroyed) onDestroyed();
  }
  void Tick() { ++ticks; }
  void Broken() { engine::missing("no object \"Lid\""); }
  engine::Task sequence() {
    for (;;) {
      co_await engine::wait(0.5f);
      ++steps;
    }
  }
  void note(const char* hook) {
    if (journal) journal->push_back(object().name() + ":" + hook);
  }
  std::function<void()> onUpdate, onDestroyed;
  bool logUpdates = true, failInUpdate = false, afterFailure = false;
  int ticks = 0, steps = 0;
};

struct CoreFixture : ::testing::Test {
  CoreFixture() : e(config()) {
    journal = &log;
    engine::setLogToStderr(false);
    e.trace().addListener([this](const nlohmann::json& ev) {
      if (ev["ev"] == "log") lines.push_back(ev["text"].get<std::string>());
    });
  }
  ~CoreFixture() override {
    journal = nullptr;
    engine::setLogToStderr(true);
  }
  static engine::EngineConfig config() {
    engine::ScriptProbe::registerType();  // the test content's scenes use it
    static bool registered = false;
    if (!registered) engine::TypeRegistry::global().add<Recorder>("Recorder");
    registered = true;
    return {.contentDir = KITCHEN_TEST_DATA "/content", .settingsFile = {}, .seed = 1};
  }
  Recorder* make(const char* name, engine::SceneObject* parent = nullptr) {
    return e.world().createObject(name, parent)->addComponent<Recorder>();
  }
  std::vector<std::string> take() { return std::exchange(log, {}); }
  engine::Engine e;
  std::vector<std::string> log, lines;
};

using Journal = std::vector<std::string>;

TEST_F(CoreFixture, LifecycleOrderForComponentsAddedAndShownAtRunTime) {
  Recorder* a = make("a");
  EXPECT_EQ(take(), (Journal{"a:awake", "a:onEnable"}));
  e.frame(kFrame);
  EXPECT_EQ(take(), (Journal{"a:start", "a:update"}));

  // Added during play: it starts before its first update, in the same frame.
  Recorder* b = make("b");
  b->setEnabled(false);
  e.frame(kFrame);
  EXPECT_EQ(take(), (Journal{"b:awake", "b:onEnable", "b:onDisable", "a:update"}));
  b->setEnabled(true);
  e.frame(kFrame);
  EXPECT_EQ(take(), (Journal{"b:onEnable", "b:start", "a:update", "b:update"}));

  // Hiding the parent disables the child's components; showing enables them, without a second start.
  Recorder* child = make("child", &a->object());
  take();
  a->object().setActive(false);
  EXPECT_EQ(take(), (Journal{"a:onDisable", "child:onDisable"}));
  e.frame(kFrame);
  EXPECT_EQ(take(), (Journal{"b:update"}));
  a->object().setActive(true);
  e.frame(kFrame);
  EXPECT_EQ(take(),
            (Journal{"a:onEnable", "child:onEnable", "child:start", "a:update", "b:update", "child:update"}));
  (void)child;

  // An object created inactive wakes only when first shown.
  engine::SceneObject* hidden = e.world().createObject("hidden");
  hidden->setActive(false);
  hidden->addComponent<Recorder>();
  EXPECT_TRUE(take().empty());
  hidden->setActive(true);
  EXPECT_EQ(take(), (Journal{"hidden:awake", "hidden:onEnable"}));
}

TEST_F(CoreFixture, UpdatesAtRestFollowEveryChangeInCreationOrder) {
  // The frames in between settle the passes, so each change below meets them at rest.
  auto settle = [&] {
    for (int i = 0; i < 3; ++i) e.frame(kFrame);
    take();
  };
  auto oneFrame = [&] {
    e.frame(kFrame);
    Journal updates;
    for (const std::string& line : take())
      if (line.ends_with(":update")) updates.push_back(line);
    return updates;
  };
  Recorder* a = make("a");
  a->object().addComponent<engine::Component>();  // no update of its own, beside one that has
  Recorder* b = make("b");
  make("c");
  settle();
  EXPECT_EQ(oneFrame(), (Journal{"a:update", "b:update", "c:update"}));

  b->setEnabled(false);
  EXPECT_EQ(oneFrame(), (Journal{"a:update", "c:update"}));
  settle();
  b->setEnabled(true);
  EXPECT_EQ(oneFrame(), (Journal{"a:update", "b:update", "c:update"})) << "back in its place";

  // Hidden and shown again while the lifecycle is held (as while a scene is built): no onDisable
  // or onEnable runs, and the passes follow the object's state all the same.
  e.world().suspendLifecycle();
  a->object().setActive(false);
  EXPECT_EQ(oneFrame(), (Journal{"b:update", "c:update"}));
  settle();
  a->object().setActive(true);
  EXPECT_EQ(oneFrame(), (Journal{"a:update", "b:update", "c:update"}));
  e.world().resumeLifecycle();

  settle();
  e.world().destroy(&b->object());
  EXPECT_EQ(oneFrame(), (Journal{"a:update", "c:update"}));
  make("d");
  EXPECT_EQ(oneFrame(), (Journal{"a:update", "c:update", "d:update"}));
}

TEST_F(CoreFixture, DestructionIsDeferredButReferencesReadGoneAtOnce) {
  Recorder* a = make("a");
  Recorder* b = make("b");
  e.frame(kFrame);
  take();
  engine::Ref<engine::SceneObject> ref(&a->object());
  engine::Ref<Recorder> compRef(b);
  e.world().destroy(&a->object());
  e.world().destroy(b);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(compRef);
  EXPECT_EQ(e.world().find("a"), nullptr);
  EXPECT_THROW((void)ref.checked("a"), engine::ContentError);
  EXPECT_TRUE(take().empty());  // nothing ran yet: destruction happens at the end of the frame
  e.frame(kFrame);
  // Enabled components are disabled before they are destroyed; neither updates in that frame.
  EXPECT_EQ(take(), (Journal{"b:onDisable", "b:onDestroy", "a:onDisable", "a:onDestroy"}));
  EXPECT_EQ(e.world().objectCount(), 1u);  // b's object stays, without its component
}

TEST_F(CoreFixture, DestroyingAChildAndThenItsParentEndsTheChildOnce) {
  Recorder* parent = make("parent");
  Recorder* child = make("child", &parent->object());
  make("grandchild", &child->object());
  e.frame(kFrame);
  take();
  e.world().destroy(&child->object());
  e.world().destroy(&parent->object());
  e.frame(kFrame);
  Journal ends;
  for (auto& line : take())
    if (line.ends_with(":onDestroy")) ends.push_back(line);
  EXPECT_EQ(ends, (Journal{"child:onDestroy", "grandchild:onDestroy", "parent:onDestroy"}));
  EXPECT_EQ(e.world().objectCount(), 0u);
}

// Game code may ask for a scene at once from any callback; the objects the frame is still walking (the
// rest of this update pass, the old scene's destruction) must outlive the walk, so the load waits for
// the end of the frame. Under AddressSanitizer a load done on the spot is a use after free.
TEST_F(CoreFixture, SceneLoadsAskedForInsideTheFrameWaitForItsEnd) {
  ASSERT_TRUE(e.scenes().loadBuildList());
  struct Case {
    const char* what;
    std::function<void(CoreFixture&, Recorder& first, Recorder& second)> ask;
  };
  const std::vector<Case> cases = {
      {"loadNow from an update",
       [](CoreFixture& f, Recorder& first, Recorder&) {
         first.onUpdate = [&f] { f.e.scenes().loadNow("Second"); };
       }},
      {"loadFile from an update",
       [](CoreFixture& f, Recorder& first, Recorder&) {
         first.onUpdate = [&f] {
           f.e.scenes().loadFile(KITCHEN_TEST_DATA "/content/scenes/Second.json", "Second");
         };
       }},
      {"loadNow from the old scene's onDestroy during a scene change",
       [](CoreFixture& f, Recorder& first, Recorder&) {
         first.onUpdate = [&f, &first] {
           first.onUpdate = nullptr;
           f.e.scenes().loadScene("Persist");
         };
         first.onDestroyed = [&f] { f.e.scenes().loadNow("Second"); };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(e.scenes().loadNow("First"));
    Recorder* first = make("first");
    Recorder* second = make("second");
    e.frame(kFrame);
    take();
    c.ask(*this, *first, *second);
    e.frame(kFrame);
    Journal log = take();
    // The frame's update pass went on with the object after the one that asked.
    EXPECT_NE(std::find(log.begin(), log.end(), "second:update"), log.end());
    for (int i = 0; i < 2 && e.scenes().currentName() != "Second"; ++i) e.frame(kFrame);
    EXPECT_EQ(e.scenes().currentName(), "Second");
    EXPECT_EQ(e.world().find("first"), nullptr);
  }
}

TEST_F(CoreFixture, PersistentObjectsSurviveSceneLoadsAndLaterCopiesGo) {
  // The game's pattern: the first copy keeps itself alive, later copies (from the scene reloaded) go.
  struct Keeper : engine::Component {
    void awake() override {
      for (auto& o : engine().world().objects())
        if (o.get() != &object() && o->alive() && o->persistent() && o->name() == object().name()) {
          engine().world().destroy(&object());
          return;
        }
      engine().world().markPersistent(&object());
    }
  };
  ASSERT_TRUE(e.scenes().loadBuildList());
  ASSERT_TRUE(e.scenes().loadNow("Persist"));
  engine::SceneObject* first = e.world().find("Keeper");
  first->addComponent<Keeper>();
  engine::Ref<engine::SceneObject> keep(first);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(e.scenes().loadNow("Persist"));
    // The reloaded scene's own copy gets the component the way a scene file would give it.
    for (auto& o : e.world().objects())
      if (o->alive() && o->name() == "Keeper" && o.get() != first) o->addComponent<Keeper>();
    e.frame(kFrame);
  }
  EXPECT_TRUE(keep);
  int keepers = 0;
  for (auto& o : e.world().objects()) keepers += o->alive() && o->name() == "Keeper";
  EXPECT_EQ(keepers, 1);
  EXPECT_EQ(e.world().find("Keeper"), first);
  ASSERT_TRUE(e.scenes().loadNow("Second"));
  EXPECT_TRUE(keep);
  EXPECT_EQ(e.world().find("Local"), nullptr);
}

TEST_F(CoreFixture, AContentErrorEndsOnlyThatCallbackWithOneLogLine) {
  Recorder* a = make("a");
  Recorder* b = make("b");
  a->logUpdates = b->logUpdates = false;
  a->failInUpdate = true;
  e.frame(kFrame);
  EXPECT_FALSE(a->afterFailure);
  EXPECT_TRUE(b->afterFailure);  // the next component still updated
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Recorder on \"a\" stopped in update: the list has no entry 3");
  EXPECT_TRUE(a->callOperation("Broken"));
  EXPECT_EQ(lines.back(), "Recorder on \"a\" stopped in Broken: no object \"Lid\"");
  EXPECT_FALSE(a->callOperation("Nothing"));
  EXPECT_EQ(lines.size(), 3u);
}

TEST_F(CoreFixture, TimeScaleZeroFreezesDelayedCallsAndSequences) {
  Recorder* a = make("a");
  a->logUpdates = false;
  a->invoke("Tick", 0.5f);
  a->startCoroutine(a->sequence());
  e.clock().setTimeScale(0);
  for (int i = 0; i < 120; ++i) e.frame(kFrame);
  EXPECT_EQ(a->ticks, 0);
  EXPECT_EQ(a->steps, 0);
  EXPECT_TRUE(a->isInvoking("Tick"));
  e.clock().setTimeScale(1);
  for (int i = 0; i < 32; ++i) e.frame(kFrame);
  EXPECT_EQ(a->ticks, 1);
  EXPECT_EQ(a->steps, 1);
  // A delayed call ends with its component.
  a->invoke("Tick", 0.1f);
  e.world().destroy(a);
  for (int i = 0; i < 30; ++i) e.frame(kFrame);
  EXPECT_EQ(e.scheduler().pendingCalls(), 0u);
  EXPECT_EQ(e.scheduler().runningSequences(), 0u);
}

}  // namespace
