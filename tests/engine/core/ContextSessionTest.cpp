#include <gtest/gtest.h>

#include <string>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"

namespace {

struct Progress {
  int level = 1;
  std::string next;
};

// Reads the session when its object goes, as a live instance does when it clears itself.
struct LeavesAMark : engine::Component {
  int* seen = nullptr;
  void onDestroy() override { *seen = context().session<Progress>().level; }
};

// A part is made from its defaults on first use and is the same object after; each engine has its own,
// and a new session starts over.
TEST(ContextSessionTest, EachEngineAndEachNewSessionStartsFromTheDefaults) {
  engine::Engine a({}), b({});
  Progress& first = a.session<Progress>();
  EXPECT_EQ(first.level, 1);
  first.level = 4;
  first.next = "TrayWashing";
  EXPECT_EQ(&a.session<Progress>(), &first);
  EXPECT_EQ(a.session<Progress>().level, 4);
  EXPECT_EQ(b.session<Progress>().level, 1);

  a.newSession();
  EXPECT_EQ(a.session<Progress>().level, 1);
  EXPECT_TRUE(a.session<Progress>().next.empty());
}

// The scene objects go before the session when an engine ends: their last callbacks still read it.
TEST(ContextSessionTest, TheSessionOutlivesTheSceneObjects) {
  int seen = 0;
  {
    engine::Engine e({});
    e.session<Progress>().level = 3;
    e.world().createObject("Holder")->addComponent<LeavesAMark>()->seen = &seen;
    e.frame(1.0f / 60);
  }
  EXPECT_EQ(seen, 3);
}

}  // namespace
