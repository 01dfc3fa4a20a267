/*
 * Works on the engine's content: counts what is wrong in the build, describes the scene format,
 * and reloads a scene as its files change. A failed load returns a bare false, so checkContent and
 * SceneWatcher::poll hold a LogCapture around it and print the last log line as the reason.
 * contentSchema reads the global TypeRegistry instead of scenes, so the types have to be
 * registered before it is called.
 */
#include "app/ContentTools.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/shell/SceneNames.h"

namespace app {
namespace {

constexpr int kFramesPerScene = 3;                // awake, start and a first update of every component
constexpr const char* kStopped = " stopped in ";  // Engine::guard's line for game code that threw

/// Log lines told while it lives.
class LogCapture {
 public:
  // The listener keeps `this`, so the object must stay where it is, hence no copies, and the
  // destructor takes the listener out before `lines` is gone.
  explicit LogCapture(engine::Engine& e) : e_(e) {
    id_ = e_.trace().addListener([this](const nlohmann::json& ev) {
      if (ev.value("ev", "") == "log") lines.push_back(ev.value("text", ""));
    });
  }
  ~LogCapture() { e_.trace().removeListener(id_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::vector<std::string> lines;

 private:
  engine::Engine& e_;
  int id_ = 0;
};

/// Fields of game components that name a scene to go to, by name or by build number. Every one must
/// name a scene of the build: an empty name goes nowhere either (a door to it drew the curtain and left
/// the child behind it).
struct SceneField {
  const char* type;
  const char* field;
  bool byNumber;
};
constexpr SceneField kSceneFields[] = {
    {"BackButtonScript", "goToSceneName", false},
    {"LoadNextScene", "SceneToLoad", true},
    {"DoorScripts", "nextSceneName", false},
};

// Reads each listed field of the live objects' components as JSON and looks its value up in the
// build list. Two doors with the same wrong name count as two problems. A row whose type or field
// the registry does not know is skipped without a message, so renaming a component calls for the
// same change in kSceneFields.
void checkSceneFields(engine::Engine& e, const std::string& scene, int& problems, std::FILE* out) {
  auto& registry = engine::TypeRegistry::global();
  for (auto& o : e.world().objects()) {
    if (!o->alive()) continue;
    for (const SceneField& f : kSceneFields) {
      const engine::TypeInfo* t = registry.find(f.type);
      if (!t || !t->isInstance) continue;
      const engine::FieldInfo* field = t->field(f.field);
      if (!field) continue;
      for (auto& c : o->components()) {
        if (!t->isInstance(*c)) continue;
        nlohmann::json v = field->get(static_cast<void*>(c.get())).value;
        // The JSON type is tested before get<>, which would throw on a string where a number is
        // expected. A wrongly typed value thus counts as not found and is printed by the last
        // branch.
        bool found = f.byNumber ? v.is_number_integer() && e.scenes().entry(v.get<int>())
                                : v.is_string() && e.scenes().entry(v.get<std::string>());
        if (found) continue;
        ++problems;
        if (v.is_string() && v.get<std::string>().empty())
          std::fprintf(out, "scene \"%s\": %s: %s.%s names no scene\n", scene.c_str(), o->name().c_str(),
                       f.type, f.field);
        else
          std::fprintf(out, "scene \"%s\": %s: %s.%s names %s, which is not in the build\n", scene.c_str(),
                       o->name().c_str(), f.type, f.field, v.dump().c_str());
      }
    }
  }
}

}  // namespace

int checkContent(engine::Engine& e, const std::set<std::string>& missingOk, std::FILE* out) {
  int problems = 0;
  auto& scenes = e.scenes();
  for (const engine::BuildEntry& entry : scenes.buildList()) {
    // A new capture for each scene, made before the load, keeps one scene's lines from being
    // blamed on the next.
    LogCapture logs(e);
    bool loaded = scenes.loadNow(entry.name);
    for (int i = 0; loaded && i < kFramesPerScene && !e.quitRequested(); ++i) e.frame(1.0f / 60);
    if (!loaded) {
      ++problems;
      std::fprintf(out, "%s\n",
                   logs.lines.empty() ? ("scene \"" + entry.name + "\" did not load").c_str()
                                      : logs.lines.back().c_str());
      // The world does not hold this scene, so checking fields now would blame it for another's
      // objects.
      continue;
    }
    // Game code that throws in a frame shows up here as Engine::guard's log line, matched by its
    // wording; each such line counts as one problem.
    for (const std::string& line : logs.lines)
      if (line.find(kStopped) != std::string::npos) {
        ++problems;
        std::fprintf(out, "scene \"%s\": %s\n", entry.name.c_str(), line.c_str());
      }
    checkSceneFields(e, entry.name, problems, out);
  }
  // Every shared template is placed once, beside whatever scene ran last.
  for (const std::string& name : scenes.loader().sharedTemplateNames()) {
    LogCapture logs(e);
    engine::SceneObject* made = nullptr;
    try {
      if (auto prefab = scenes.loader().findTemplate(name))
        made = scenes.loader().instantiate(*prefab, nullptr);
    } catch (const std::exception& ex) {
      logs.lines.push_back(ex.what());
    }
    if (made) {
      // No frame runs in this loop, so the flush is called here to clear the object out before the
      // next template is placed.
      e.world().destroy(made);
      e.world().flushDestroyed();
    } else {
      ++problems;
      std::fprintf(out, "template \"%s\": %s\n", name.c_str(),
                   logs.lines.empty() ? "could not be placed" : logs.lines.back().c_str());
    }
  }
  for (const char* name : game::scenes::kAll) {
    if (scenes.entry(name)) continue;
    if (missingOk.count(name)) {
      std::fprintf(out, "note: scene \"%s\" is named by the game but not in the build yet\n", name);
      continue;
    }
    ++problems;
    std::fprintf(out, "scene \"%s\" is named by the game but is not in the build\n", name);
  }
  // The first menu goes on to build scene number 1.
  if (!scenes.entry(1)) {
    ++problems;
    std::fprintf(out, "the build has no scene number 1, where the opening menu leads\n");
  }
  std::fprintf(out, "%zu scenes, %zu templates: %d problem%s\n", scenes.buildList().size(),
               scenes.loader().sharedTemplateNames().size(), problems, problems == 1 ? "" : "s");
  return problems;
}

// Builds the schema bottom-up: a definition for each creatable component type, then the object
// definition that refers to them, then the scene file around it. Joining them by $ref lets an
// object hold children of its own kind to any depth.
std::string contentSchema() {
  using json = nlohmann::json;
  json components = json::array();
  json defs = json::object();
  std::vector<const engine::TypeInfo*> types;
  for (auto& t : engine::TypeRegistry::global().types())
    if (t->create) types.push_back(t.get());
  std::sort(types.begin(), types.end(), [](auto* a, auto* b) { return a->name < b->name; });
  // {"group": "Name"} stands for a named list of object paths, as a list field's value or one of its entries.
  json groupRef = {{"type", "object"},
                   {"properties", {{"group", {{"type", "string"}}}}},
                   {"required", {"group"}},
                   {"additionalProperties", false}};
  for (const engine::TypeInfo* t : types) {
    json props = {{"type", {{"const", t->name}}}, {"enabled", {{"type", "boolean"}}}};
    for (const engine::FieldInfo& f : t->fields) {
      json s = f.schema;
      // A list of strings, for example, ends up accepting ["A", {"group": "G"}] as well as
      // {"group": "G"} alone: the first line widens the entries, the second the list as a whole.
      // `s` is a copy, so the registry's schema is unchanged.
      if (s.value("type", json()) == "array") {
        s["items"] = {{"anyOf", {s.value("items", json::object()), groupRef}}};
        s = {{"anyOf", {s, groupRef}}};
      }
      // The right side is evaluated before s["description"] creates the key, so contains still
      // tells whether there was a text to join with "; ".
      if (f.isStatic)
        s["description"] = s.value("description", std::string()) + (s.contains("description") ? "; " : "") +
                           "static: shared by every instance";
      props[f.name] = s;
    }
    defs[t->name] = {
        {"type", "object"}, {"properties", props}, {"required", {"type"}}, {"additionalProperties", false}};
    components.push_back({{"$ref", "#/$defs/" + t->name}});
  }
  // Accepts 2, [1, 2] or [1, 2, 3]. In nlohmann's brace lists, a list of pairs that start with a
  // string becomes an object and other lists become arrays, so the depth of the braces matters.
  json vector = {{"oneOf",
                  {{{"type", "number"}},
                   {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 2}, {"maxItems", 3}}}}};
  defs["component"] = {{"oneOf", components}};
  json overrides = {
      {"type", "object"},
      {"description",
       "per instance: {\"Child/Path\": {\"Type.field\": value, \"active\": false, \"children\": [...]}}, "
       "\".\" for the instance, null to take that object out"}};
  // An override is an object or null. Its keys are either one of the listed words or a type and a
  // field joined by a single dot, such as "DoorScripts.nextSceneName"; "DoorScripts" alone matches
  // neither.
  overrides["additionalProperties"] = {
      {"type", {"object", "null"}},
      {"propertyNames",
       {{"anyOf",
         {{{"pattern", "^[A-Za-z_][A-Za-z0-9_]*\\.[A-Za-z_][A-Za-z0-9_]*$"}},
          {{"enum", {"name", "tag", "layer", "active", "position", "rotation", "scale", "children"}}}}}}}};
  json groups = {{"type", "object"},
                 {"description", "named lists of object paths, used by fields as {\"group\": \"Name\"}"},
                 {"additionalProperties",
                  {{"type", "array"}, {"items", {{"anyOf", {{{"type", "string"}}, groupRef}}}}}}};
  json objectProps = json::object();
  objectProps["name"] = {{"type", "string"}};
  objectProps["tag"] = {{"type", "string"}};
  objectProps["layer"] = {{"type", "string"}};
  objectProps["active"] = {{"type", "boolean"}};
  objectProps["position"] = vector;
  objectProps["rotation"] = vector;
  objectProps["scale"] = vector;
  objectProps["template"] = {{"type", "string"}, {"description", "a template of this file or of templates/"}};
  objectProps["overrides"] = overrides;
  objectProps["groups"] = groups;
  objectProps["components"] = {{"type", "array"}, {"items", {{"$ref", "#/$defs/component"}}}};
  objectProps["children"] = {{"type", "array"}, {"items", {{"$ref", "#/$defs/object"}}}};
  defs["object"] = {{"type", "object"}, {"properties", objectProps}, {"additionalProperties", false}};
  json schema = {
      {"$schema", "https://json-schema.org/draft/2020-12/schema"},
      {"title", "Little Kitchen scene file"},
      {"type", "object"},
      {"properties",
       {{"version", {{"const", 1}}},
        {"camera",
         {{"type", "object"},
          {"properties",
           {{"position",
             {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 2}, {"maxItems", 2}}},
            {"halfHeight", {{"type", "number"}, {"exclusiveMinimum", 0}}}}},
          {"additionalProperties", false}}},
        {"templates", {{"type", "object"}, {"additionalProperties", {{"$ref", "#/$defs/object"}}}}},
        {"groups", groups},
        {"objects", {{"type", "array"}, {"items", {{"$ref", "#/$defs/object"}}}}}}},
      {"additionalProperties", false},
      {"$defs", defs}};
  return schema.dump(2) + "\n";
}

// seen_ is filled by stamps(), which reads engine_ and scene_, so those two have to stay declared
// before it in the class. Taking the stamps now means the first poll reloads nothing unless a file
// changed since.
SceneWatcher::SceneWatcher(engine::Engine& engine, std::string scene)
    : engine_(engine),
      scene_(std::move(scene)),
      seen_(stamps()),
      next_(std::chrono::steady_clock::now() + kInterval) {}

// Maps each watched file to its time and size. Comparing whole maps also catches a template added
// or removed, since the set of paths differs.
std::map<std::filesystem::path, SceneWatcher::Stamp> SceneWatcher::stamps() const {
  std::map<std::filesystem::path, Stamp> out;
  std::error_code ec;
  auto root = engine_.assets().root();
  auto add = [&](const std::filesystem::path& p) {
    std::error_code e;
    auto time = std::filesystem::last_write_time(p, e);
    // A file that cannot be read gets an empty stamp rather than an exception, so deleting the
    // scene file shows as a change and its return as another.
    auto size = e ? 0 : std::filesystem::file_size(p, e);
    out[p] = {e ? std::filesystem::file_time_type{} : time, e ? 0 : size};
  };
  if (const engine::BuildEntry* entry = engine_.scenes().entry(scene_)) add(root / "scenes" / entry->file);
  // The error_code forms end the walk on a failure, such as a missing templates folder, instead of
  // throwing.
  for (auto it = std::filesystem::recursive_directory_iterator(root / "templates", ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->path().extension() == ".json") add(it->path());
  return out;
}

void SceneWatcher::poll(std::FILE* out) {
  auto now = std::chrono::steady_clock::now();
  if (now < next_) return;
  next_ = now + kInterval;
  auto current = stamps();
  if (current == seen_) return;
  // Stored before the load, so a broken file is reported once; the next try comes with the next
  // change.
  seen_ = std::move(current);
  // Done before the load, so that the scene is not rebuilt from templates kept from an earlier
  // one.
  engine_.scenes().loader().forgetSharedTemplates();
  LogCapture logs(engine_);
  if (engine_.scenes().loadNow(scene_)) {
    std::fprintf(out, "scene \"%s\" reloaded\n", scene_.c_str());
  } else {
    std::fprintf(
        out, "%s (the scene before keeps running)\n",
        logs.lines.empty() ? ("scene \"" + scene_ + "\" did not load").c_str() : logs.lines.back().c_str());
  }
  std::fflush(out);
}

}  // namespace app
