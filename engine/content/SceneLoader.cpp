#include "engine/content/SceneLoader.h"

#include <fstream>
#include <sstream>

#include "engine/content/AssetCatalogue.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using json = nlohmann::json;

struct BuildError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

Vec3 readVec3(const json& j, Vec3 fallback, float defaultZ) {
  if (j.is_number()) return {fallback.x, fallback.y, j.get<float>()};
  if (!j.is_array() || j.size() < 2 || j.size() > 3) throw FieldError("expected [x, y] or [x, y, z]");
  for (auto& e : j)
    if (!e.is_number()) throw FieldError("expected numbers in the vector");
  return {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : defaultZ};
}

class Builder : public LoadContext {
 public:
  Builder(Engine& engine, SceneLoader& loader, std::string file)
      : engine_(engine), loader_(loader), file_(std::move(file)) {}

  SceneObject* resolveObject(const std::string& path) override {
    if (path == "." && !roots_.empty()) return roots_.front();
    for (SceneObject* r : roots_) {
      if (path == r->name()) return r;
      std::string prefix = r->name() + "/";
      if (path.rfind(prefix, 0) == 0)
        if (SceneObject* o = r->find(path.substr(prefix.size()))) return o;
    }
    // A template's own children may be named without the root.
    if (isTemplate_ && !roots_.empty())
      if (SceneObject* o = roots_.front()->find(path)) return o;
    // Then anything already in the world (persistent objects, or the scene a template is placed in).
    for (auto& o : engine_.world().objects()) {
      if (!o->alive() || o->parent()) continue;
      if (path == o->name()) return o.get();
      std::string prefix = o->name() + "/";
      if (path.rfind(prefix, 0) == 0)
        if (SceneObject* f = o->find(path.substr(prefix.size()))) return f;
    }
    throw FieldError("no object at path \"" + path + "\"");
  }
  std::shared_ptr<const Prefab> resolvePrefab(const std::string& name) override {
    auto p = loader_.findTemplate(name);
    if (!p) throw FieldError("unknown template \"" + name + "\"");
    return p;
  }
  AssetCatalogue& assets() override { return engine_.assets(); }

  SceneObject* buildObject(const json& j, SceneObject* parent, const std::string& parentPath) {
    if (!j.is_object()) throw BuildError(where(parentPath) + "an object must be a JSON object");
    json merged = j;
    if (auto t = j.find("template"); t != j.end()) {
      if (!t->is_string()) throw BuildError(where(parentPath) + "template: expected a template name");
      auto prefab = loader_.findTemplate(t->get<std::string>());
      if (!prefab) throw BuildError(where(parentPath) + "template: unknown template \"" + t->get<std::string>() + "\"");
      merged = prefab->tree;
      for (auto& [k, v] : j.items())
        if (k != "template") merged[k] = v;
    }
    std::string name = merged.value("name", std::string("Object"));
    if (!merged.contains("name") || !merged["name"].is_string())
      throw BuildError(where(parentPath) + "every object needs a \"name\" text");
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    SceneObject* o = engine_.world().createObject(name, parent);
    created_.push_back(o);
    if (!parent) roots_.push_back(o);
    try {
      for (auto& [key, value] : merged.items()) {
        if (key == "name" || key == "components" || key == "children" || key == "template") continue;
        if (key == "tag") {
          if (!value.is_string()) throw FieldError("expected a text");
          o->setTag(value.get<std::string>());
        } else if (key == "layer") {
          if (!value.is_string()) throw FieldError("expected a layer name");
          int l = engine_.layers().define(value.get<std::string>());
          if (l < 0) throw FieldError("too many layers");
          o->setLayer(l);
        } else if (key == "active") {
          if (!value.is_boolean()) throw FieldError("expected true or false");
          o->setActive(value.get<bool>());
        } else if (key == "position") {
          o->transform().setLocalPosition(readVec3(value, {}, 0));
        } else if (key == "rotation") {
          o->transform().setLocalEulerAngles(readVec3(value, {}, 0));
        } else if (key == "scale") {
          if (value.is_number()) {
            float s = value.get<float>();
            o->transform().setLocalScale({s, s, 1});
          } else {
            o->transform().setLocalScale(readVec3(value, {}, 1));
          }
        } else {
          throw FieldError("unknown key");
        }
      }
    } catch (const FieldError& e) {
      throw BuildError(where(path) + firstBadKey(merged) + e.what());
    }
    if (auto cs = merged.find("components"); cs != merged.end()) {
      if (!cs->is_array()) throw BuildError(where(path) + "components: expected a list");
      for (auto& cj : *cs) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
          throw BuildError(where(path) + "components: each needs a \"type\" text");
        std::string type = cj["type"].get<std::string>();
        const TypeInfo* t = TypeRegistry::global().find(type);
        if (!t || !t->create) throw BuildError(where(path) + "components: unknown component type \"" + type + "\"");
        Component* c = o->addComponent(type);
        pending_.push_back({c, t, &cj, path});
      }
    }
    if (auto ch = merged.find("children"); ch != merged.end()) {
      if (!ch->is_array()) throw BuildError(where(path) + "children: expected a list");
      for (auto& cj : *ch) buildObject(cj, o, path);
    }
    return o;
  }

  void setFields() {
    for (auto& p : pending_) {
      for (auto& [key, value] : p.json->items()) {
        if (key == "type") continue;
        if (key == "enabled") {
          if (!value.is_boolean())
            throw BuildError(where(p.path) + p.type->name + ".enabled: expected true or false");
          p.component->setEnabled(value.get<bool>());
          continue;
        }
        const FieldInfo* f = p.type->field(key);
        if (!f) throw BuildError(where(p.path) + p.type->name + "." + key + ": unknown field");
        try {
          f->set(static_cast<void*>(p.component), value, *this);
        } catch (const FieldError& e) {
          throw BuildError(where(p.path) + p.type->name + "." + key + ": " + e.what());
        } catch (const nlohmann::json::exception& e) {
          throw BuildError(where(p.path) + p.type->name + "." + key + ": " + e.what());
        }
      }
    }
  }

  void discard() {
    for (SceneObject* o : roots_) engine_.world().destroy(o);
    engine_.world().flushDestroyed();
    roots_.clear();
  }

  std::vector<SceneObject*> roots_;
  bool isTemplate_ = false;

 private:
  struct Pending {
    Component* component;
    const TypeInfo* type;
    const nlohmann::json* json;
    std::string path;
  };
  std::string where(const std::string& path) const {
    return file_ + ": " + (path.empty() ? std::string("(top)") : path) + ": ";
  }
  static std::string firstBadKey(const json&) { return ""; }

  Engine& engine_;
  SceneLoader& loader_;
  std::string file_;
  std::vector<SceneObject*> created_;
  std::vector<Pending> pending_;
};

}  // namespace

std::optional<SceneFile> SceneLoader::read(const std::filesystem::path& path, const std::string& sceneName,
                                           std::string& error) const {
  std::ifstream in(path);
  if (!in) {
    error = path.string() + ": cannot read the scene file";
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  SceneFile scene;
  scene.name = sceneName;
  scene.file = path.filename().string();
  scene.json = nlohmann::json::parse(ss.str(), nullptr, false);
  if (scene.json.is_discarded()) {
    try {
      (void)nlohmann::json::parse(ss.str());
    } catch (const nlohmann::json::parse_error& e) {
      error = scene.file + ": not valid JSON: " + e.what();
    }
    return std::nullopt;
  }
  if (!scene.json.is_object()) {
    error = scene.file + ": (top): a scene file is a JSON object";
    return std::nullopt;
  }
  if (auto t = scene.json.find("templates"); t != scene.json.end()) {
    if (!t->is_object()) {
      error = scene.file + ": (top): templates: expected an object of name: object";
      return std::nullopt;
    }
    for (auto& [name, tree] : t->items()) {
      auto p = std::make_shared<Prefab>();
      p->name = name;
      p->sourceFile = scene.file;
      p->tree = tree;
      if (!p->tree.is_object()) {
        error = scene.file + ": templates/" + name + ": expected an object";
        return std::nullopt;
      }
      if (!p->tree.contains("name")) p->tree["name"] = name;
      scene.templates[name] = p;
    }
  }
  if (auto o = scene.json.find("objects"); o != scene.json.end() && !o->is_array()) {
    error = scene.file + ": (top): objects: expected a list";
    return std::nullopt;
  }
  return scene;
}

bool SceneLoader::build(const SceneFile& scene, std::vector<SceneObject*>& roots, std::string& error) {
  auto previous = current_;
  current_ = scene.templates;
  Builder b(engine_, *this, scene.file);
  engine_.world().suspendLifecycle();
  try {
    if (auto o = scene.json.find("objects"); o != scene.json.end())
      for (auto& j : *o) b.buildObject(j, nullptr, "");
    b.setFields();
  } catch (const std::exception& e) {
    error = e.what();
    b.discard();
    engine_.world().resumeLifecycle();
    current_ = previous;
    return false;
  }
  roots = b.roots_;
  return true;
}

SceneObject* SceneLoader::instantiate(const Prefab& prefab, SceneObject* parent, const Vec3* position,
                                      const Vec3* euler) {
  Builder b(engine_, *this, prefab.sourceFile + " (template " + prefab.name + ")");
  b.isTemplate_ = true;
  engine_.world().suspendLifecycle();
  SceneObject* root = nullptr;
  try {
    root = b.buildObject(prefab.tree, nullptr, "");
    b.setFields();
  } catch (const std::exception& e) {
    log(e.what());
    b.discard();
    engine_.world().resumeLifecycle();
    return nullptr;
  }
  root->setName(prefab.name + "(Clone)");
  if (parent) root->setParent(parent, false);
  if (position) root->transform().setPosition(*position);
  if (euler) root->transform().setEulerAngles(*euler);
  engine_.world().resumeLifecycle();
  return root;
}

PrefabRef SceneLoader::findTemplate(const std::string& name) {
  if (auto it = current_.find(name); it != current_.end()) return it->second;
  if (auto it = shared_.find(name); it != shared_.end()) return it->second;
  auto path = engine_.assets().root() / "templates" / (name + ".json");
  std::ifstream in(path);
  if (!in) return nullptr;
  std::stringstream ss;
  ss << in.rdbuf();
  auto j = nlohmann::json::parse(ss.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    log("templates/" + name + ".json: not a valid template (a JSON object)");
    return nullptr;
  }
  auto p = std::make_shared<Prefab>();
  p->name = name;
  p->sourceFile = "templates/" + name + ".json";
  p->tree = std::move(j);
  if (!p->tree.contains("name")) p->tree["name"] = name;
  shared_[name] = p;
  return p;
}

}  // namespace engine
