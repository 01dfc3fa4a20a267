// Playthrough scripts: whatever a script holds (nesting, numbers, quotes), parsing and checking its names
// ends in a loaded script or one "line N:" message, never a crash or a stack overflow.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/harness/HarnessTypes.h"
#include "engine/harness/Script.h"
#include "engine/harness/ScriptRunner.h"
#include "engine/runtime/Engine.h"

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
  static engine::Engine e({.contentDir = {}, .settingsFile = {}, .seed = 1});
  engine::ScriptRunner runner(e);
  engine::ScriptResult r = runner.load(text);
  if (!r.passed() && r.message.empty()) __builtin_trap();
  return 0;
}
