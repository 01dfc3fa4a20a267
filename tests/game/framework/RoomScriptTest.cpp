// The script language's room conditions: a named object's component field, and "under".
#include <gtest/gtest.h>

#include "engine/harness/ScriptRunner.h"
#include "game/framework/RoomTestSupport.h"

namespace {

using roomtest::RoomFixture;
using roomtest::SceneObject;

// Each test builds a room in code, plays a short script on it through `run`, and judges the
// returned status and message. The runner is new for every call, but the engine and its room are
// shared, so later scripts in a test see what earlier ones left.
class RoomScriptTest : public RoomFixture {
 protected:
  engine::ScriptResult run(const std::string& text) {
    e.scenes().setBuildList({});  // the script plays on in the room built here, loading no scene
    engine::ScriptRunner runner(e);
    return runner.runText(text);
  }
};

TEST_F(RoomScriptTest, ANamedObjectsFieldAndUnderWorkInConditionsAndAsTargets) {
  game::PlacingObjectData* plate = nullptr;
  build([&] {
    plate = area("Plate", {3, 0, 0}, 1);
    // With a parent given, the position is local, so Pear sits exactly on the plate's point.
    // `ChildOfPAO` is set by hand because no drop takes place here.
    item("Pear", {0, 0, 0}, 0, plate->arrayOfPoints[0].get())->ChildOfPAO = true;
    item("Plum", {-3, 0, 0});
  });
  // A single point gets the local x 0 - (1 - 1) * 0.5 = 0, so `arrayOfPoints[0]` shares the
  // plate's world position 3,0.
  engine::ScriptResult ok =
      run("expect value \"Pear\".Interactable.ChildOfPAO true\n"
          "expect value \"Plum\".Interactable.ChildOfPAO false\n"
          "expect under \"Pear\" \"Plate\"\n"
          "await under \"Pear\" \"Plate\" 0.1\n"
          "expect position \"Plate\".PlacingObjectData.arrayOfPoints[0] 3,0\n"
          "expect active \"Plate\".PlacingObjectData.objectForReference_SP\n");
  EXPECT_TRUE(ok.passed()) << ok.message;

  engine::ScriptResult notUnder = run("expect under \"Plum\" \"Plate\"\n");
  EXPECT_EQ(notUnder.status, engine::ScriptResult::Status::Failed);
  EXPECT_NE(notUnder.message.find("expected \"Plum\" under \"Plate\", found it a root object"),
            std::string::npos)
      << notUnder.message;
  engine::ScriptResult itself = run("expect under \"Plate\" \"Plate\"\n");
  EXPECT_EQ(itself.status, engine::ScriptResult::Status::Failed) << "an object is not under itself";
  engine::ScriptResult noComponent = run("expect value \"Plum\".PlacingObjectData.isAutoGet false\n");
  EXPECT_NE(noComponent.message.find("no PlacingObjectData on \"Plum\""), std::string::npos)
      << noComponent.message;
  // A condition that is merely untrue gives `Failed`; an unknown field or a target without a field
  // gives `ScriptError`.
  engine::ScriptResult typo = run("expect value \"Plum\".Interactable.NoSuchField 1\n");
  EXPECT_EQ(typo.status, engine::ScriptResult::Status::ScriptError) << typo.message;
  engine::ScriptResult bad = run("expect value \"Plum\".Interactable 1\n");
  EXPECT_EQ(bad.status, engine::ScriptResult::Status::ScriptError) << bad.message;
}

}  // namespace
