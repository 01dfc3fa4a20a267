#pragma once
// Plays a chain-2 scene file through the pointer: a fresh engine over the game's content, presses and
// moves at world points, and the sound trace.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/shell/ShellTestSupport.h"

namespace chain2test {

class SceneDriver {
 public:
  engine::Engine e{shelltest::freshConfig()};
  std::vector<nlohmann::json> events;

  explicit SceneDriver(const std::string& scene) {
    engine::setLogToStderr(false);
    e.trace().addListener([this](const nlohmann::json& ev) { events.push_back(ev); });
    loaded = e.scenes().loadFile(shelltest::contentDir() + "/scenes/" + scene + ".json", scene);
    frame();
  }
  ~SceneDriver() { engine::setLogToStderr(true); }

  bool loaded = false;

  void frame() { e.frame(1.0f / 60); }
  void advance(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) frame();
  }
  engine::Vec2 screen(engine::Vec2 world) { return e.camera().worldToScreen(world); }
  void press(engine::Vec2 world) {
    e.input().pushDown(0, screen(world));
    frame();
  }
  void moveTo(engine::Vec2 world) {
    e.input().pushMove(0, screen(world));
    frame();
  }
  void release(engine::Vec2 world) {
    e.input().pushUp(0, screen(world));
    frame();
  }
  /// Down on `from`, a straight move to `to` over `frames` frames; the finger stays down.
  void pressAndMove(engine::Vec2 from, engine::Vec2 to, int frames = 20) {
    press(from);
    moveAlong(from, to, frames);
  }
  /// A straight move of the finger that is down from `from` to `to` over `frames` frames.
  void moveAlong(engine::Vec2 from, engine::Vec2 to, int frames = 20) {
    for (int i = 1; i <= frames; ++i) moveTo(from + (to - from) * (static_cast<float>(i) / frames));
  }
  /// One frame of a stroke back and forth between a and b, `sweep` frames each way.
  void strokeStep(engine::Vec2 a, engine::Vec2 b, int& i, int sweep = 12) {
    int phase = i++ % (2 * sweep);
    float t = static_cast<float>(phase < sweep ? phase : 2 * sweep - phase) / sweep;
    moveTo(a + (b - a) * t);
  }

  /// The sound service's operations from event `from` on: (operation, clip or "").
  [[nodiscard]] std::vector<std::pair<std::string, std::string>> soundOps(size_t from = 0) const {
    std::vector<std::pair<std::string, std::string>> out;
    for (size_t i = from; i < events.size(); ++i)
      if (events[i]["ev"] == "sound")
        out.emplace_back(events[i]["op"], events[i]["clip"].is_string() ? events[i]["clip"] : "");
    return out;
  }
  [[nodiscard]] bool played(const std::string& op, const std::string& clip, size_t from = 0) const {
    for (auto& s : soundOps(from))
      if (s.first == op && s.second == clip) return true;
    return false;
  }
};

}  // namespace chain2test
