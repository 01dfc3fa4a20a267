// The room check (RoomCheck.h) over every room of the build: each scene with a drag engine is one test, so
// rooms added later are checked without touching this file. And the check's own test: a room with an area
// whose collider was drawn smaller than its picture fails it, with the map of the misses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "engine/harness/HarnessTypes.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/GameTypes.h"
#include "game/framework/RoomCheck.h"
#include "game/framework/RoomTestSupport.h"

namespace {

namespace fs = std::filesystem;
const fs::path kContent = fs::path(KITCHEN_TEST_DATA) / ".." / ".." / "content";

std::string readAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The scenes of the build that carry a drag engine: the rooms.
std::vector<std::string> rooms() {
  std::vector<std::string> names;
  nlohmann::json build = nlohmann::json::parse(readAll(kContent / "build.json"), nullptr, false);
  if (!build.is_object() || !build.contains("scenes")) return names;
  for (const auto& entry : build["scenes"]) {
    std::string name = entry.is_string() ? entry.get<std::string>() : entry.value("name", "");
    if (!name.empty() &&
        readAll(kContent / "scenes" / (name + ".json")).find("\"ItemMover\"") != std::string::npos)
      names.push_back(name);
  }
  return names;
}

class RoomCheckTest : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() {
    game::registerGameTypes();
    engine::registerHarnessTypes();
  }
};

TEST_P(RoomCheckTest, EveryDropInTheRoomEndsWhereTheChildLetItGo) {
  engine::Engine e({.contentDir = kContent, .settingsFile = {}, .seed = 1});
  ASSERT_TRUE(e.scenes().loadBuildList());
  e.camera().setScreenSize(1920, 1080);
  ASSERT_TRUE(e.scenes().loadNow(GetParam()));
  for (int i = 0; i < 30; ++i) e.frame(1.0f / 60);
  roomcheck::RoomCheck check(e);
  check.run();
  EXPECT_GT(check.tries, 0) << "nothing was let go in the room";
  std::cout << GetParam() << ": " << check.tries << " things let go, " << check.doorPresses
            << " presses on doors\n";
  for (const std::string& f : check.failures) ADD_FAILURE() << f;
  if (!check.maps.empty())
    std::cout << "Misses per area ('.' in, 'x' missed, top row first):\n" << check.maps;
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomCheckTest, ::testing::ValuesIn(rooms()),
                         [](const auto& info) { return info.param; });

class RoomCheckSelfTest : public roomtest::RoomFixture {};
using roomtest::SceneObject;

TEST_F(RoomCheckSelfTest, AnAreaDrawnSmallerThanItsPictureFailsWithAMapOfItsMisses) {
  game::PlacingObjectData* bowl = nullptr;
  game::PlacingObjectData* tray = nullptr;
  build([&] {
    ground("Floor", {0, -3, 0}, 40);
    // The bowl's trigger covers a quarter of its picture; the tray's covers all of it (and the item's
    // pivot offset below its middle).
    bowl = area("Bowl", {-6, 0, 0}, 0, {0.3f, 0.3f});
    tray = area("Tray", {6, 0, 0}, 0, {8, 8});
    game::Interactable* pear = item("Pear", {0, -3, 0});
    listArea(pear, bowl);
    listArea(pear, tray);
  });
  roomcheck::RoomCheck check(e);
  check.checkAreas();
  ASSERT_EQ(check.failures.size(), 1u) << check.maps;
  EXPECT_NE(check.failures[0].find("area \"Bowl\""), std::string::npos) << check.failures[0];
  EXPECT_NE(check.maps.find('x'), std::string::npos) << check.maps;
  // Every try put the pear back where it stood.
  EXPECT_EQ(e.world().find("Pear")->parent(), nullptr);
  check.failures.clear();
  check.checkGrounds();
  check.checkFloor();
  EXPECT_TRUE(check.failures.empty()) << check.failures.front();
  (void)tray;
}

TEST_F(RoomCheckSelfTest, AThingPlacedBehindACoverIsReportedHidden) {
  build([&] {
    ground("Floor", {0, -3, 0}, 40);
    game::PlacingObjectData* box = area("ToyBox", {0, 0, 0}, 0, {8, 8}, 1);
    SceneObject* cover = e.world().createObject("Cover");
    cover->transform().setPosition({0, 0, 0});
    auto* s = cover->addComponent<engine::SpriteRenderer>();
    s->sprite = sprite("roomKitchenWall");  // drawn over all of the box
    s->sortingOrder = 50;
    listArea(item("Ball", {0, -3, 0}), box);
  });
  roomcheck::RoomCheck check(e);
  check.checkAreas();
  ASSERT_FALSE(check.failures.empty());
  EXPECT_NE(check.failures[0].find("\"Ball\" let go over the middle of \"ToyBox\" is hidden"),
            std::string::npos)
      << check.failures[0];
  EXPECT_NE(check.failures[0].find("covered by \"Cover\""), std::string::npos) << check.failures[0];
}

}  // namespace
