// Playthrough scripts: whatever a script holds (nesting, numbers, quotes), parsing and checking its names
// ends in a loaded script or one "line N:" message, never a crash or a stack overflow; a script that
// loads and is short enough is run on the engine's test scenes, and ends in a result, never a crash.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/harness/HarnessTypes.h"
#include "engine/harness/Script.h"
#include "engine/harness/ScriptRunner.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"

namespace {
// Ten seconds of play: long enough to reach every command, short enough for many runs a second.
constexpr long long kMostFramesRun = 600;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::setLogToStderr(false);
  static const bool registered = [] {
    engine::registerHarnessTypes();
    return true;
  }();
  (void)registered;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  int line = 0;
  auto script = engine::Script::parse(text, error, line);
  if (!script && error.rfind("line ", 0) != 0) __builtin_trap();  // a refusal names its line
  if (script && script->worstCaseFrames() > engine::Script::kMaxTotalFrames) __builtin_trap();
  static engine::Engine e({.contentDir = KITCHEN_TEST_DATA "/engine", .settingsFile = {}, .seed = 1});
  static const bool built = e.scenes().loadBuildList();
  (void)built;
  engine::ScriptRunner runner(e);
  engine::ScriptResult r = runner.load(text);
  if (!r.passed() && r.message.empty()) __builtin_trap();
  if (!r.passed() || !script || script->worstCaseFrames() > kMostFramesRun) return 0;
  std::uint64_t before = e.clock().frameCount();
  r = runner.run();
  if (!r.passed() && r.message.empty()) __builtin_trap();
  // The run keeps within what the script can ask for (a scene change at the start may add one).
  if (e.clock().frameCount() - before > static_cast<std::uint64_t>(script->worstCaseFrames()) + 2)
    __builtin_trap();
  return 0;
}
