// Scene files are content that people edit by hand: whatever a file holds, loading it must end in a
// built scene or one clear error, never a crash. Each input is written as a scene file of a fresh
// engine, read, built, woken and run for a few frames.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"

namespace {

namespace fs = std::filesystem;

const fs::path& contentDir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("kitchen-fuzz-scene-" + std::to_string(::getpid()));
    fs::create_directories(d / "scenes");
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(contentDir(), ec);
    });
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::setLogToStderr(false);
  fs::path file = contentDir() / "scenes" / "Fuzz.json";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::Engine e({.contentDir = contentDir(), .settingsFile = {}, .seed = 1});
  engine::SceneLoader& loader = e.scenes().loader();
  std::string error;
  auto scene = loader.read(file, "Fuzz", error);
  if (!scene) {
    if (error.empty()) __builtin_trap();  // a refusal must say why
    return 0;
  }
  std::vector<engine::SceneObject*> roots;
  if (!loader.build(*scene, roots, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  e.world().resumeLifecycle();
  for (int i = 0; i < 3; ++i) e.frame(1.0f / 60);
  return 0;
}
