// The bedroom as a child first sees it, and as it opens on arrival from the kitchen, at the three screen
// shapes: no toy, switch, garment or piece of furniture that answers a touch is drawn under the settings
// button (top right) or the character panel's button (bottom left), where a press would open the button
// instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/harness/HarnessTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/TapBinding.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/framework/CellDoorHandler.h"
#include "game/framework/CurtainHandler.h"
#include "game/framework/DoorScripts.h"
#include "game/framework/HingeMachinesObjects.h"
#include "game/framework/Interactable.h"
#include "game/framework/LockerObject.h"
#include "game/framework/ObjectGenerator.h"
#include "game/framework/StateChangerObject.h"
#include "game/framework/SwitcherObject.h"
#include "game/gadgets/PhoneDial.h"
#include "game/gadgets/ToyBalloon.h"
#include "game/state/RoomMemory.h"

namespace {

namespace fs = std::filesystem;
using engine::Rect;
using engine::SceneObject;

struct Shape {
  const char* name;
  int w, h;
};
constexpr Shape kShapes[] = {{"16:9", 1920, 1080}, {"20:9", 2400, 1080}, {"4:3", 1024, 768}};
constexpr const char* kButtons[] = {"SettingOpenButton", "CharacterPanelButton"};

bool answersATouch(const SceneObject& o) {
  return o.getComponent<game::Interactable>() || o.getComponent<game::StateChangerObject>() ||
         o.getComponent<game::SwitcherObject>() || o.getComponent<game::LockerObject>() ||
         o.getComponent<game::CurtainHandler>() || o.getComponent<game::CellDoorHandler>() ||
         o.getComponent<game::ObjectGenerator>() || o.getComponent<game::HingeMachinesObjects>() ||
         o.getComponent<game::DoorScripts>() || o.getComponent<engine::TapBinding>() ||
         o.getComponent<game::PhoneDial>() || o.getComponent<game::ToyBalloon>();
}

// What of `o` is drawn now: its shown pictures and those of everything under it.
std::optional<Rect> drawnBounds(const SceneObject& o) {
  std::optional<Rect> r;
  if (!o.activeInHierarchy()) return r;
  if (auto* s = o.getComponent<engine::SpriteRenderer>();
      s && s->enabled() && s->sprite && s->color.a > 0.01f) {
    Rect b = s->bounds();
    r = r ? Rect{{std::min(r->min.x, b.min.x), std::min(r->min.y, b.min.y)},
                 {std::max(r->max.x, b.max.x), std::max(r->max.y, b.max.y)}}
          : b;
  }
  for (int i = 0; i < o.childCount(); ++i)
    if (std::optional<Rect> c = drawnBounds(o.child(i)))
      r = r ? Rect{{std::min(r->min.x, c->min.x), std::min(r->min.y, c->min.y)},
                   {std::max(r->max.x, c->max.x), std::max(r->max.y, c->max.y)}}
            : *c;
  return r;
}

bool overlaps(const Rect& a, const Rect& b) {
  return std::min(a.max.x, b.max.x) > std::max(a.min.x, b.min.x) &&
         std::min(a.max.y, b.max.y) > std::max(a.min.y, b.min.y);
}

std::string describe(const Rect& r) {
  std::ostringstream os;
  os << "(" << r.min.x << ", " << r.min.y << ")-(" << r.max.x << ", " << r.max.y << ")";
  return os.str();
}

class BedRoomButtonsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    game::registerGameTypes();
    engine::registerHarnessTypes();
  }
  // A fresh engine for each view, so that no view finds the room as the one before left it.
  std::unique_ptr<engine::Engine> engine_;
  engine::Engine& e() { return *engine_; }

  void open(const Shape& s, bool fromKitchen) {
    engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{
        .contentDir = fs::path(KITCHEN_TEST_DATA) / ".." / ".." / "content", .settingsFile = {}, .seed = 1});
    engine::Engine& e = this->e();
    ASSERT_TRUE(e.scenes().loadBuildList());
    e.camera().setScreenSize(s.w, s.h);
    if (fromKitchen) game::RoomMemory::leavingThroughDoor(e, "KitchenRoom");
    ASSERT_TRUE(e.scenes().loadNow("BedRoom"));
    // Long enough for the buttons to fly in and the room's opening moves to settle.
    for (int i = 0; i < 180; ++i) e.frame(1.0f / 60);
  }

  // Every thing of the room that answers a touch whose picture meets a button, as "thing under button".
  std::vector<std::string> coveredThings() {
    engine::Engine& e = this->e();
    std::vector<std::pair<std::string, Rect>> buttons;
    for (const char* name : kButtons) {
      SceneObject* b = e.world().find(name);
      EXPECT_NE(b, nullptr) << name;
      if (!b) continue;
      std::optional<Rect> screen = e.ui().screenRect(*b);
      EXPECT_TRUE(screen) << name;
      if (!screen) continue;
      buttons.emplace_back(
          name, Rect{e.camera().screenToWorld(screen->min), e.camera().screenToWorld(screen->max)});
    }
    std::vector<std::string> found;
    SceneObject* room = e.world().find("Room");
    EXPECT_NE(room, nullptr);
    if (!room) return found;
    std::vector<const SceneObject*> todo{room};
    while (!todo.empty()) {
      const SceneObject* o = todo.back();
      todo.pop_back();
      for (int i = 0; i < o->childCount(); ++i) todo.push_back(&o->child(i));
      if (!answersATouch(*o)) continue;
      std::optional<Rect> drawn = drawnBounds(*o);
      if (!drawn) continue;
      for (const auto& [name, rect] : buttons)
        if (overlaps(*drawn, rect))
          found.push_back("\"" + o->name() + "\" " + describe(*drawn) + " under \"" + name + "\" " +
                          describe(rect));
    }
    return found;
  }
};

TEST_F(BedRoomButtonsTest, NothingToPlayWithLiesUnderAButtonAtTheStartOrOnArrival) {
  for (const Shape& s : kShapes)
    for (bool fromKitchen : {false, true}) {
      SCOPED_TRACE(std::string(s.name) + (fromKitchen ? ", on arrival from the kitchen" : ", at the start"));
      open(s, fromKitchen);
      for (const std::string& f : coveredThings()) ADD_FAILURE() << f;
    }
}

}  // namespace
