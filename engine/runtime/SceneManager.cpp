#include "engine/runtime/SceneManager.h"

#include <fstream>
#include <sstream>

#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetCatalogue.h"
#include "engine/core/Layers.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SortingLayers.h"
#include "engine/runtime/Engine.h"

namespace engine {

SceneManager::SceneManager(Engine& engine) : engine_(engine), loader_(engine) {}

bool SceneManager::loadBuildList() {
  auto path = engine_.assets().root() / "build.json";
  std::string error;
  if (!SceneLoader::checkFile(path, SceneLoader::kMaxFileBytes, error)) {
    log("build.json: cannot read " + path.string() + " (" + error + ")");
    return false;
  }
  std::ifstream in(path);
  if (!in) {
    log("build.json: cannot read " + path.string());
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  auto j = nlohmann::json::parse(ss.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
    log("build.json: expected {\"scenes\": [...]}");
    return false;
  }
  // A misspelt key would otherwise leave the game without what it names, and silently.
  for (const auto& [key, value] : j.items())
    if (key != "scenes" && key != "layers" && key != "sortingLayers") {
      log("build.json: unknown key \"" + key + "\" (expected \"scenes\", \"layers\", \"sortingLayers\")");
      return false;
    }
  std::vector<BuildEntry> build;
  int n = 0;
  for (auto& s : j["scenes"]) {
    BuildEntry e;
    e.number = n++;
    std::string at = "build.json: scene " + std::to_string(e.number);
    if (s.is_string()) {
      e.name = s.get<std::string>();
      e.file = e.name + ".json";
    } else if (s.is_object() && s.contains("name") && s["name"].is_string()) {
      e.name = s["name"].get<std::string>();
      auto f = s.find("file");
      e.file = f == s.end() ? e.name + ".json" : f->is_string() ? f->get<std::string>() : std::string();
      for (const auto& [key, value] : s.items())
        if (key != "name" && key != "file") {
          log(at + " (\"" + e.name + "\"): unknown key \"" + key + "\" (expected \"name\", \"file\")");
          return false;
        }
    } else {
      log(at + " needs a name");
      return false;
    }
    // Scene files stay inside content/scenes: the name becomes a path.
    if (!AssetCatalogue::isContentName(e.file)) {
      log(at + " (\"" + e.name + "\"): file \"" + e.file + "\" is not a file name inside scenes/");
      return false;
    }
    // A scene asked for by name finds the first entry of that name: a second one could never be entered.
    for (const BuildEntry& before : build)
      if (before.name == e.name) {
        log(at + " (\"" + e.name + "\"): scene " + std::to_string(before.number) + " has the same name");
        return false;
      }
    // A file that is there but cannot be read (a pipe, a device, a folder, one too large) stops the game
    // now, not when a child reaches the scene; a missing one is said when the scene is asked for.
    std::filesystem::path file = engine_.assets().root() / "scenes" / e.file;
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(file, ec)) &&
        !SceneLoader::checkFile(file, SceneLoader::kMaxFileBytes, error)) {
      log(at + " (\"" + e.name + "\"): " + error);
      return false;
    }
    build.push_back(std::move(e));
  }
  build_ = std::move(build);
  if (auto l = j.find("layers"); l != j.end() && l->is_array())
    for (auto& name : *l)
      if (name.is_string()) engine_.layers().define(name.get<std::string>());
  if (auto l = j.find("sortingLayers"); l != j.end()) engine_.render().sortingLayers().add(*l, "build.json");
  return true;
}

const BuildEntry* SceneManager::entry(const std::string& name) const {
  for (auto& e : build_)
    if (e.name == name) return &e;
  return nullptr;
}

const BuildEntry* SceneManager::entry(int number) const {
  for (auto& e : build_)
    if (e.number == number) return &e;
  return nullptr;
}

// Gives -1 before the first scene is loaded, and for a scene loaded from a file under a name the
// list lacks.
int SceneManager::currentNumber() const {
  const BuildEntry* e = entry(currentName_);
  return e ? e->number : -1;
}

void SceneManager::loadScene(const std::string& name) {
  if (!entry(name)) {
    log("scene \"" + name + "\" is not in the build list");
    return;
  }
  // The empty path marks a load by name for applyPending. A later request overwrites an earlier
  // one, so the last one in a frame wins.
  pending_ = PendingLoad{name, {}};
}

void SceneManager::loadScene(int number) {
  const BuildEntry* e = entry(number);
  if (!e) {
    log("scene number " + std::to_string(number) + " is not in the build list");
    return;
  }
  pending_ = PendingLoad{e->name, {}};
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadSceneAsync(const std::string& name) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->sceneName = name;
  if (!entry(name)) {
    log("scene \"" + name + "\" is not in the build list");
    // An unknown name is reported as done as well as failed, so a caller polling isDone does not
    // wait forever.
    op->failed = op->isDone = true;
    return op;
  }
  async_ = op;
  asyncFrames_ = 0;
  return op;
}

// True means loaded or, when the switch must wait, only queued; a queued load can still fail
// later.
bool SceneManager::loadNow(const std::string& name) {
  const BuildEntry* e = entry(name);
  if (!e) {
    log("scene \"" + name + "\" is not in the build list");
    return false;
  }
  if (mustWait()) {
    pending_ = PendingLoad{e->name, {}};
    return true;
  }
  return switchTo(engine_.assets().root() / "scenes" / e->file, e->name);
}

bool SceneManager::loadFile(const std::filesystem::path& file, const std::string& name) {
  if (mustWait()) {
    pending_ = PendingLoad{name, file};
    return true;
  }
  return switchTo(file, name);
}

// True during a switch or while the world is walking its objects, when replacing them would
// disturb the loop in progress.
bool SceneManager::mustWait() const {
  return switching_ || engine_.world().walking();
}

void SceneManager::applyPending() {
  if (async_) {
    // The new scene is "read in the background" over one frame, then replaces the current one.
    if (++asyncFrames_ >= 2) {
      auto op = std::move(async_);
      async_.reset();
      const BuildEntry* e = entry(op->sceneName);
      bool ok = e && switchTo(engine_.assets().root() / "scenes" / e->file, e->name);
      op->failed = !ok;
      op->progress = 1;
      op->isDone = true;
    } else {
      async_->progress = 0.9f;
    }
  }
  if (pending_) {
    PendingLoad next = std::move(*pending_);
    // Emptied before loading, so that a request made by the new scene's callbacks is kept rather
    // than wiped afterwards.
    pending_.reset();
    if (next.file.empty())
      loadNow(next.name);
    else
      loadFile(next.file, next.name);
  }
}

bool SceneManager::switchTo(const std::filesystem::path& file, const std::string& name) {
  // The old scene's onDestroy and the new one's awake may ask for another scene: it comes next frame.
  switching_ = true;
  // Clears the flag on every way out, early returns and exceptions included; left set, it would
  // make mustWait hold back all later loads.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{switching_};
  std::string error;
  auto scene = loader_.read(file, name, error);
  if (!scene) {
    log("scene \"" + name + "\" not loaded: " + error);
    return false;
  }
  // Build the new scene beside the old one, so a content error keeps the old scene running.
  std::vector<SceneObject*> roots;
  // Collected before build adds the new roots to the same world; afterwards the two scenes could
  // not be told apart. Persistent roots are left out and so survive the switch.
  std::vector<SceneObject*> old;
  for (auto& o : engine_.world().objects())
    if (!o->parent() && !o->persistent() && o->alive()) old.push_back(o.get());
  if (!loader_.build(*scene, roots, error)) {
    log("scene \"" + name + "\" not loaded: " + error);
    return false;
  }
  for (SceneObject* o : old) engine_.world().destroy(o);
  // Flushed now so that the old objects let go of their pictures and sounds before releaseUnused
  // looks for unheld ones.
  engine_.world().flushDestroyed();
  // The old scene's pictures and sounds go unless the new scene (or a persistent object) holds them.
  engine_.assets().releaseUnused();
  engine_.audio().releaseUnused();
  currentName_ = name;
  ++loadCount_;
  auto& cam = scene->json["camera"];
  Camera& camera = engine_.camera();
  // Defaults come first, so a scene with no camera entry, or only part of one, does not inherit
  // the previous scene's view. With only "position": [2, -1], the camera moves there and keeps the
  // design half height.
  camera.setPosition({0, 0});
  camera.setHalfHeight(Camera::kDesignHalfHeight);
  camera.setPans(false);
  if (cam.is_object()) {
    if (cam.contains("position") && cam["position"].is_array() && cam["position"].size() >= 2)
      camera.setPosition({cam["position"][0].get<float>(), cam["position"][1].get<float>()});
    if (cam.contains("halfHeight") && cam["halfHeight"].is_number())
      camera.setHalfHeight(cam["halfHeight"].get<float>());
  }
  if (engine_.trace().listening()) engine_.trace().emit({{"ev", "scene"}, {"name", name}});
  // Listeners run with the new name and camera in place but switching_ still set, so a loadNow
  // from one of them is queued.
  for (auto& fn : loaded_) fn(name);
  engine_.world().resumeLifecycle();
  return true;
}

}  // namespace engine
