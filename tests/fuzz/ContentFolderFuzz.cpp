// A whole content folder from one input: build.json, a scene file and a shared template, separated by
// lines of "---". Reaches the build list's scene paths, nesting through templates and file sizes: every
// scene of the list must load or be refused with a message, never crash or read outside the folder.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"

namespace {

namespace fs = std::filesystem;

const fs::path& contentDir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("kitchen-fuzz-content-" + std::to_string(::getpid()));
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(contentDir(), ec);
    });
    return d;
  }();
  return dir;
}

void write(const fs::path& file, std::string_view text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::setLogToStderr(false);
  std::error_code ec;
  fs::remove_all(contentDir(), ec);
  fs::create_directories(contentDir() / "scenes");
  fs::create_directories(contentDir() / "templates");
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string_view parts[3];
  for (int i = 0; i < 3; ++i) {
    size_t sep = i < 2 ? input.find("\n---\n") : std::string_view::npos;
    parts[i] = input.substr(0, sep);
    input = sep == std::string_view::npos ? std::string_view() : input.substr(sep + 5);
  }
  write(contentDir() / "build.json", parts[0]);
  write(contentDir() / "scenes" / "Fuzz.json", parts[1]);
  write(contentDir() / "templates" / "T.json", parts[2]);

  engine::Engine e({.contentDir = contentDir(), .settingsFile = {}, .seed = 1});
  if (!e.scenes().loadBuildList()) return 0;
  int loaded = 0;
  for (const auto& entry : e.scenes().buildList()) {
    if (++loaded > 4) break;
    if (e.scenes().loadNow(entry.name)) e.frame(1.0f / 60);
  }
  return 0;
}
