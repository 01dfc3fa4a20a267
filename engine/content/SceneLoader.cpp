#include "engine/content/SceneLoader.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/Context.h"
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
  Builder(Context& engine, SceneLoader& loader, std::string file)
      : engine_(engine), loader_(loader), file_(std::move(file)) {}

  SceneObject* resolveObject(const std::string& path) override {
    // Inside a template, its own objects come first: "." is its root, "Child/Grandchild" or
    // "TemplateName/Child" a descendant, whatever name the instance was given.
    if (scope_) {
      if (path == ".") return scope_;
      if (SceneObject* o = scope_->find(path)) return o;
      std::string own = scopeTemplate_ + "/";
      if (path.rfind(own, 0) == 0)
        if (SceneObject* o = scope_->find(path.substr(own.size()))) return o;
    }
    if (path == "." && !roots_.empty()) return roots_.front();
    for (SceneObject* r : roots_) {
      if (path == r->name()) return r;
      std::string prefix = r->name() + "/";
      if (path.rfind(prefix, 0) == 0)
        if (SceneObject* o = r->find(path.substr(prefix.size()))) return o;
    }
    // A template placed at run time may name its own children without its root.
    if (isTemplate_ && !roots_.empty())
      if (SceneObject* o = roots_.front()->find(path)) return o;
    // Then what is already in the world: a template placed at run time may point into the running scene;
    // a scene file may only point at persistent objects, since the scene it replaces is about to go.
    for (auto& o : engine_.world().objects()) {
      if (!o->alive() || o->parent()) continue;
      if (!isTemplate_ && !o->persistent()) continue;
      if (std::find(roots_.begin(), roots_.end(), o.get()) != roots_.end()) continue;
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
    std::string templateName;
    if (auto t = j.find("template"); t != j.end()) {
      std::string at = childPath(parentPath, j);
      if (!t->is_string()) throw BuildError(where(at) + "template: expected a template name");
      templateName = t->get<std::string>();
      auto prefab = loader_.findTemplate(templateName);
      if (!prefab) throw BuildError(where(at) + "template: unknown template \"" + templateName + "\"");
      if (std::find(expanding_.begin(), expanding_.end(), templateName) != expanding_.end())
        throw BuildError(where(at) + "template: template \"" + templateName + "\" contains itself");
      merged = prefab->tree;
      for (auto& [k, v] : j.items())
        if (k != "template") merged[k] = v;
    }
    if (!merged.contains("name") || !merged["name"].is_string())
      throw BuildError(where(parentPath.empty() ? "(top)" : parentPath + "/?") +
                       "name: every object needs a \"name\" text");
    std::string name = merged["name"].get<std::string>();
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    SceneObject* o = engine_.world().createObject(name, parent);
    created_.push_back(o);
    if (!parent) roots_.push_back(o);
    for (auto& [key, value] : merged.items()) {
      if (key == "name" || key == "components" || key == "children" || key == "template") continue;
      try {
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
      } catch (const FieldError& e) {
        throw BuildError(where(path) + key + ": " + e.what());
      }
    }
    SceneObject* outerScope = scope_;
    std::string outerTemplate = scopeTemplate_;
    if (!templateName.empty()) {
      expanding_.push_back(templateName);
      scope_ = o;
      scopeTemplate_ = templateName;
    }
    if (auto cs = merged.find("components"); cs != merged.end()) {
      if (!cs->is_array()) throw BuildError(where(path) + "components: expected a list");
      for (auto& cj : *cs) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
          throw BuildError(where(path) + "components: each needs a \"type\" text");
        std::string type = cj["type"].get<std::string>();
        const TypeInfo* t = TypeRegistry::global().find(type);
        if (!t || !t->create)
          throw BuildError(where(path) + "components: unknown component type \"" + type + "\"");
        Component* c = o->addComponent(type);
        pending_.push_back({c, t, cj, path, scope_, scopeTemplate_});
      }
    }
    if (auto ch = merged.find("children"); ch != merged.end()) {
      if (!ch->is_array()) throw BuildError(where(path) + "children: expected a list");
      for (auto& cj : *ch) buildObject(cj, o, path);
    }
    if (!templateName.empty()) {
      expanding_.pop_back();
      scope_ = outerScope;
      scopeTemplate_ = outerTemplate;
    }
    return o;
  }

  void setFields() {
    for (auto& p : pending_) {
      for (auto& [key, value] : p.json.items()) {
        if (key == "type") continue;
        if (key == "enabled") {
          if (!value.is_boolean())
            throw BuildError(where(p.path) + p.type->name + ".enabled: expected true or false");
          p.component->setEnabled(value.get<bool>());
          continue;
        }
        const FieldInfo* f = p.type->field(key);
        if (!f) throw BuildError(where(p.path) + p.type->name + "." + key + ": unknown field");
        scope_ = p.scope;
        scopeTemplate_ = p.scopeTemplate;
        try {
          f->set(static_cast<void*>(p.component), value, *this);
        } catch (const FieldError& e) {
          throw BuildError(where(p.path) + p.type->name + "." + key + ": " + e.what());
        } catch (const nlohmann::json::exception& e) {
          throw BuildError(where(p.path) + p.type->name + "." + key + ": " + e.what());
        } catch (const BuildError&) {
          throw;
        } catch (const std::exception& e) {  // a broken asset file named by the field
          throw BuildError(where(p.path) + p.type->name + "." + key + ": " + e.what());
        }
      }
    }
    scope_ = nullptr;
  }

  /// Marks everything built as destroyed. Nothing of it woke; the memory goes at the end of the frame
  /// like any destroyed object (freeing it now could pull objects from under a running update).
  void discard() {
    for (SceneObject* o : roots_) engine_.world().destroy(o);
    roots_.clear();
  }

  std::vector<SceneObject*> roots_;
  bool isTemplate_ = false;

 private:
  struct Pending {
    Component* component;
    const TypeInfo* type;
    nlohmann::json json;  // a copy: the merged template tree it came from is gone by now
    std::string path;
    SceneObject* scope;  // root of the template instance the component came from, if any
    std::string scopeTemplate;
  };
  std::string where(const std::string& path) const {
    return file_ + ": " + (path.empty() ? std::string("(top)") : path) + ": ";
  }
  static std::string childPath(const std::string& parentPath, const json& j) {
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "?";
    return parentPath.empty() ? name : parentPath + "/" + name;
  }

  Context& engine_;
  SceneLoader& loader_;
  std::string file_;
  std::vector<SceneObject*> created_;
  std::vector<Pending> pending_;
  std::vector<std::string> expanding_;  // templates being built, outermost first
  SceneObject* scope_ = nullptr;
  std::string scopeTemplate_;
};

}  // namespace

std::optional<SceneFile> SceneLoader::read(const std::filesystem::path& path, const std::string& sceneName,
                                           std::string& error) const {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path.string() + ": cannot read the scene file";
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return parse(ss.str(), sceneName, path.filename().string(), error);
}

std::optional<SceneFile> SceneLoader::parse(std::string_view text, const std::string& sceneName,
                                            const std::string& fileLabel, std::string& error) const {
  SceneFile scene;
  scene.name = sceneName;
  scene.file = fileLabel;
  try {
    scene.json = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {  // parse errors, and numbers too big to hold
    error = scene.file + ": not valid JSON: " + e.what();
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
  // The scene manager reads the camera after the scene is built: check it here, while it can still fail.
  if (auto cam = scene.json.find("camera"); cam != scene.json.end()) {
    std::string bad;
    if (!cam->is_object()) {
      bad = "expected {\"position\": [x, y], \"halfHeight\": h}";
    } else {
      if (auto p = cam->find("position"); p != cam->end())
        if (!p->is_array() || p->size() != 2 || !(*p)[0].is_number() || !(*p)[1].is_number())
          bad = "position: expected [x, y]";
      if (auto h = cam->find("halfHeight"); h != cam->end())
        if (!h->is_number() || h->get<double>() <= 0) bad = "halfHeight: expected a number above 0";
    }
    if (!bad.empty()) {
      error = scene.file + ": (top): camera: " + bad;
      return std::nullopt;
    }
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
