// A room's memory is read back from the settings file, which anything may have written: whatever it
// holds, putting it back must end in the room as it was left or the room as it starts, never in a room
// restored by halves, and never crash. What was put back is remembered again as it was given.
//
// An input "@PATCH" stands for the memory of a small room after a child played in it, with the JSON merge
// patch PATCH applied, so that short inputs reach every check behind the version and the room's shape.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/harness/ScriptProbe.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/GameTypes.h"
#include "game/state/RoomMemory.h"

namespace {

constexpr const char* kRoom = "FuzzRoom";

struct Room {
  engine::SceneObject *root, *table, *plate, *apple, *ball;
  engine::ScriptProbe* probe;
  explicit Room(engine::Engine& e) {
    engine::World& w = e.world();
    w.suspendLifecycle();
    root = w.createObject("Room");
    table = w.createObject("Table", root);
    plate = w.createObject("Plate", table);
    apple = w.createObject("Apple", root);
    apple->addComponent<engine::SpriteRenderer>()->sortingOrder = 10;
    ball = w.createObject("Ball", root);
    w.createObject("Ball", root)->setActive(false);
    probe = w.createObject("Probe", root)->addComponent<engine::ScriptProbe>();
    probe->target = ball;
    w.resumeLifecycle();
  }
  void clear(engine::Engine& e) {
    e.world().destroy(root);
    e.world().flushDestroyed();
  }
};

engine::Engine& theEngine() {
  static std::unique_ptr<engine::Engine> e = [] {
    game::registerGameTypes();
    engine::ScriptProbe::registerType();
    engine::setLogToStderr(false);
    return std::make_unique<engine::Engine>(engine::EngineConfig{.seed = 1});
  }();
  return *e;
}

nlohmann::json objectsOf(const game::RoomSnapshot& s) {
  return s.differences()["objects"];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Engine& e = theEngine();
  std::string input(reinterpret_cast<const char*>(data), size);
  if (!input.empty() && input[0] == '@') {
    Room played(e);
    auto base = game::RoomSnapshot::take(e.world(), kRoom);
    played.apple->setParent(played.plate, false);
    played.apple->getComponent<engine::SpriteRenderer>()->sortingOrder = 3;
    played.ball->transform().setLocalPosition({2, 1, 0});
    played.probe->target = played.plate;
    nlohmann::json doc = base->differences();
    played.clear(e);
    nlohmann::json patch = nlohmann::json::parse(input.substr(1), nullptr, false);
    if (patch.is_discarded()) return 0;
    doc.merge_patch(patch);
    input = doc.dump();
  }
  Room room(e);
  auto snapshot = game::RoomSnapshot::take(e.world(), kRoom);
  std::optional<std::string> problem = snapshot->restore(input);
  nlohmann::json after = objectsOf(*snapshot);
  e.world().flushDestroyed();
  if (problem) {
    if (problem->empty()) __builtin_trap();  // a refusal always says why
    if (!after.empty()) __builtin_trap();    // refused: the room is as it starts
    room.clear(e);
    return 0;
  }
  const std::string again = snapshot->differences().dump();
  room.clear(e);
  // What was put back is remembered as it stands, and that memory puts the same room back.
  Room second(e);
  auto other = game::RoomSnapshot::take(e.world(), kRoom);
  if (other->restore(again)) __builtin_trap();
  if (objectsOf(*other) != nlohmann::json::parse(again)["objects"]) __builtin_trap();
  second.clear(e);
  return 0;
}
