// The settings file is the one file the game writes: whatever it holds, opening it and writing a change
// must keep the file readable, keep keys it cannot use as they were, never lose a broken file, and write
// what the next start reads back whole.
//
// An input "*N\nHEAD|BODY|TAIL" stands for the file HEAD + N times BODY + TAIL (at most 2 MB), so that
// short inputs reach files at and past the size limit and nesting of any depth.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMostExpanded = 2 * 1024 * 1024;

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

std::string expand(const std::string& input) {
  if (input.size() < 2 || input[0] != '*') return input;
  std::size_t nl = input.find('\n');
  if (nl == std::string::npos) return input;
  std::size_t n = 0;
  auto [p, ec] = std::from_chars(input.data() + 1, input.data() + nl, n);
  if (ec != std::errc() || p != input.data() + nl) return input;
  std::string rest = input.substr(nl + 1);
  std::size_t a = rest.find('|'), b = a == std::string::npos ? a : rest.find('|', a + 1);
  if (b == std::string::npos) return input;
  std::string head = rest.substr(0, a), body = rest.substr(a + 1, b - a - 1), tail = rest.substr(b + 1);
  if (body.empty()) return head + tail;
  n = std::min(n, (kMostExpanded - std::min(kMostExpanded, head.size() + tail.size())) / body.size());
  std::string out = head;
  out.reserve(head.size() + n * body.size() + tail.size());
  for (std::size_t i = 0; i < n; ++i) out += body;
  return out + tail;
}

bool said(const std::vector<std::string>& lines, const char* part) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::setLogToStderr(false);
  std::vector<std::string> lines;
  engine::setLogSink([&](std::string_view line) { lines.emplace_back(line); });
  std::error_code ec;
  fs::remove_all(dir(), ec);
  fs::create_directories(dir());
  fs::path file = dir() / "settings.json";
  fs::path aside = dir() / "settings.json.corrupt";
  std::string input = expand(std::string(reinterpret_cast<const char*>(data), size));
  { std::ofstream(file, std::ios::binary) << input; }
  {
    engine::SettingsStore s(file, std::chrono::milliseconds(0));
    s.addInt("RateLaunches", 1);
    s.setInt("Volume", 1);
    s.flush();
  }
  std::string written = read(file);
  if (written.size() > engine::SettingsStore::kMaxFileBytes) __builtin_trap();  // the next start reads it
  nlohmann::json after = nlohmann::json::parse(written, nullptr, false);
  if (!after.is_object() || after["Volume"] != 1) __builtin_trap();  // the write must have landed
  if (fs::exists(aside)) {
    if (read(aside) != input) __builtin_trap();  // a broken file is kept aside whole
  } else {
    // Not put aside: it was a settings file, and every key the store cannot use is written back as it was
    // (unless they would not fit, which is said).
    nlohmann::json before = nlohmann::json::parse(input, nullptr, false);
    if (!before.is_object()) __builtin_trap();
    if (!said(lines, "are left out"))
      for (auto& [k, v] : before.items())
        if (!v.is_number_integer() && k != "Volume" && k != "RateLaunches" && after[k] != v) __builtin_trap();
  }
  // What was written opens again whole, with nothing refused.
  lines.clear();
  {
    engine::SettingsStore again(file, std::chrono::milliseconds(0));
    if (again.getInt("Volume") != 1 || again.getInt("RateLaunches") < 1) __builtin_trap();
  }
  if (said(lines, "start empty")) __builtin_trap();
  engine::setLogSink(nullptr);
  return 0;
}
