// The settings file is the one file the game writes: whatever it holds, opening it and writing a change
// must keep the file readable, keep keys it cannot use as they were, and never lose a broken file.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

const fs::path& dir() {
  static const fs::path d = [] {
    fs::path p = fs::temp_directory_path() / ("kitchen-fuzz-settings-" + std::to_string(::getpid()));
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(dir(), ec);
    });
    return p;
  }();
  return d;
}

std::string read(const fs::path& p) {
  std::stringstream s;
  s << std::ifstream(p, std::ios::binary).rdbuf();
  return s.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::setLogToStderr(false);
  std::error_code ec;
  fs::remove_all(dir(), ec);
  fs::create_directories(dir());
  fs::path file = dir() / "settings.json";
  std::string input(reinterpret_cast<const char*>(data), size);
  { std::ofstream(file, std::ios::binary) << input; }
  nlohmann::json before = nlohmann::json::parse(input, nullptr, false);
  {
    engine::SettingsStore s(file, std::chrono::milliseconds(0));
    s.addInt("RateLaunches", 1);
    s.setInt("Volume", 1);
    s.flush();
  }
  nlohmann::json after = nlohmann::json::parse(read(file), nullptr, false);
  if (!after.is_object() || after["Volume"] != 1) __builtin_trap();  // the write must have landed
  if (before.is_object() && input.size() <= engine::SettingsStore::kMaxFileBytes) {
    for (auto& [k, v] : before.items())  // every key the store cannot use is written back as it was
      if (!v.is_number_integer() && k != "Volume" && k != "RateLaunches" && after[k] != v) __builtin_trap();
  } else if (read(dir() / "settings.json.corrupt") != input) {
    __builtin_trap();  // a broken file is kept aside whole
  }
  return 0;
}
