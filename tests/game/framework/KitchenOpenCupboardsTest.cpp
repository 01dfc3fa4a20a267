// The kitchen's fridge and cupboards open onto shelves a child puts things on: with every door open, the
// room check lets the room's things go over those shelves too (shut, their shelves take nothing and the
// check passes them by).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/harness/HarnessTypes.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/GameTypes.h"
#include "game/framework/LockerObject.h"
#include "game/framework/RoomCheck.h"

namespace {

const std::filesystem::path kKitchenContent =
    std::filesystem::path(KITCHEN_TEST_DATA) / ".." / ".." / "content";

TEST(KitchenOpenCupboardsTest, EveryDropOnTheOpenFridgesAndCupboardsShelvesStaysThere) {
  game::registerGameTypes();
  engine::registerHarnessTypes();
  engine::Engine e({.contentDir = kKitchenContent, .settingsFile = {}, .seed = 1});
  ASSERT_TRUE(e.scenes().loadBuildList());
  e.camera().setScreenSize(1920, 1080);
  ASSERT_TRUE(e.scenes().loadNow("KitchenRoom"));
  for (int i = 0; i < 30; ++i) e.frame(1.0f / 60);
  int opened = 0;
  for (game::LockerObject* door : e.world().findComponents<game::LockerObject>()) {
    const std::string& name = door->object().name();
    if (name != "FridgeDoor" && name.rfind("Cupboard", 0) != 0) continue;
    door->setCurrentState(game::lockerState::open);
    ++opened;
  }
  EXPECT_EQ(opened, 7) << "the fridge and six cupboards";
  for (int i = 0; i < 90; ++i) e.frame(1.0f / 60);
  roomcheck::RoomCheck check(e);
  check.checkAreas();
  for (const std::string& f : check.failures) ADD_FAILURE() << f;
  if (!check.maps.empty()) std::cout << check.maps;
}

}  // namespace
