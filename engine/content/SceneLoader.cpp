#include "engine/content/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/content/JsonLocation.h"
#include "engine/core/AssetCatalogue.h"
#include "engine/core/Context.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using json = nlohmann::json;

constexpr int kSceneFormatVersion = 1;
constexpr const char* kTopLevelKeys[] = {"version", "camera", "templates", "objects"};

struct BuildError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

Vec3 readVec3(const json& j, Vec3 fallback, float defaultZ) {
  if (j.is_number()) return {fallback.x, fallback.y, j.get<float>()};
  if (!j.is_array() || j.size() < 2 || j.size() > 3) throw FieldError("expected [x, y] or [x, y, z]");
  for (auto& e : j)
    if (!e.is_number()) throw FieldError("expected numbers in the vector");
  return {detail::readFloat(j[0]), detail::readFloat(j[1]),
          j.size() == 3 ? detail::readFloat(j[2]) : defaultZ};
}

/// A piece of content text and where in it a value came from, so a message can name line and column.
struct Origin {
  std::string file;
  std::shared_ptr<const std::string> text;
  std::string pointer;

  [[nodiscard]] Origin child(std::string_view key) const { return {file, text, pointerChild(pointer, key)}; }
  [[nodiscard]] Origin child(size_t index) const { return {file, text, pointerChild(pointer, index)}; }
  /// "file:line:column" (or just "file" when the text is not at hand).
  [[nodiscard]] std::string where(bool key = false) const {
    if (text)
      if (auto p = locate(*text, pointer, key))
        return file + ":" + std::to_string(p->line) + ":" + std::to_string(p->column);
    return file;
  }
};

/// "a/b" of the override table: "." is the instance itself.
SceneObject* overrideTarget(SceneObject* root, const std::string& path) {
  return path == "." ? root : root->find(path);
}

class Builder : public LoadContext {
 public:
  Builder(Context& engine, SceneLoader& loader) : engine_(engine), loader_(loader) {}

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

  [[noreturn]] static void fail(const Origin& at, const std::string& path, const std::string& what,
                                bool key = false) {
    throw BuildError(at.where(key) + ": " + (path.empty() ? std::string("(top)") : path) + ": " + what);
  }

  SceneObject* buildObject(const json& j, SceneObject* parent, const std::string& parentPath,
                           const Origin& at, int depth) {
    if (!j.is_object()) fail(at, parentPath, "an object must be a JSON object");
    if (depth > SceneLoader::kMaxObjectDepth)
      fail(at, parentPath,
           "objects nested deeper than " + std::to_string(SceneLoader::kMaxObjectDepth) + " levels");
    // Each key remembers the text it came from: the instance's own keys, or the template's.
    const json* merged = &j;
    json mergedCopy;
    Origin templateAt;
    std::string templateName;
    if (auto t = j.find("template"); t != j.end()) {
      std::string here = childPath(parentPath, j);
      if (!t->is_string()) fail(at.child("template"), here, "template: expected a template name");
      templateName = t->get<std::string>();
      PrefabRef prefab;
      try {
        prefab = loader_.findTemplate(templateName);
      } catch (const std::exception& e) {
        fail(at.child("template"), here, std::string("template: ") + e.what());
      }
      if (!prefab) fail(at.child("template"), here, "template: unknown template \"" + templateName + "\"");
      if (std::find(expanding_.begin(), expanding_.end(), templateName) != expanding_.end())
        fail(at.child("template"), here, "template: template \"" + templateName + "\" contains itself");
      mergedCopy = prefab->tree;
      for (auto& [k, v] : j.items())
        if (k != "template" && k != "overrides") mergedCopy[k] = v;
      merged = &mergedCopy;
      templateAt = {prefab->sourceFile, prefab->sourceText, prefab->sourcePointer};
    }
    auto originOf = [&](const std::string& key) {
      return templateName.empty() || j.contains(key) ? at.child(key) : templateAt.child(key);
    };
    if (!merged->contains("name") || !(*merged)["name"].is_string())
      fail(at, parentPath.empty() ? "(top)" : parentPath + "/?", "name: every object needs a \"name\" text");
    std::string name = (*merged)["name"].get<std::string>();
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    SceneObject* o = engine_.world().createObject(name, parent);
    created_.push_back(o);
    if (!parent) roots_.push_back(o);
    for (auto& [key, value] : merged->items()) {
      if (key == "name" || key == "components" || key == "children" || key == "template" ||
          key == "overrides")
        continue;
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
            float s = detail::readFloat(value);
            o->transform().setLocalScale({s, s, 1});
          } else {
            o->transform().setLocalScale(readVec3(value, {}, 1));
          }
        } else {
          throw FieldError("unknown key");
        }
      } catch (const FieldError& e) {
        fail(originOf(key), path, key + ": " + e.what(), std::string_view(e.what()) == "unknown key");
      }
    }
    if (j.contains("overrides") && templateName.empty())
      fail(at.child("overrides"), path, "overrides: only an instance of a template has overrides", true);
    SceneObject* outerScope = scope_;
    std::string outerTemplate = scopeTemplate_;
    if (!templateName.empty()) {
      expanding_.push_back(templateName);
      scope_ = o;
      scopeTemplate_ = templateName;
    }
    size_t firstPending = pending_.size();
    if (auto cs = merged->find("components"); cs != merged->end()) {
      Origin csAt = originOf("components");
      if (!cs->is_array()) fail(csAt, path, "components: expected a list");
      for (size_t i = 0; i < cs->size(); ++i) {
        const json& cj = (*cs)[i];
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
          fail(csAt.child(i), path, "components: each needs a \"type\" text");
        std::string type = cj["type"].get<std::string>();
        const TypeInfo* t = TypeRegistry::global().find(type);
        if (!t || !t->create)
          fail(csAt.child(i).child("type"), path, "components: unknown component type \"" + type + "\"");
        Component* c = o->addComponent(type);
        pending_.push_back({c, t, cj, path, scope_, scopeTemplate_, csAt.child(i), {}});
      }
    }
    if (auto ch = merged->find("children"); ch != merged->end()) {
      Origin chAt = originOf("children");
      if (!ch->is_array()) fail(chAt, path, "children: expected a list");
      for (size_t i = 0; i < ch->size(); ++i) buildObject((*ch)[i], o, path, chAt.child(i), depth + 1);
    }
    if (auto ov = j.find("overrides"); ov != j.end())
      applyOverrides(*ov, o, path, at.child("overrides"), firstPending);
    if (!templateName.empty()) {
      expanding_.pop_back();
      scope_ = outerScope;
      scopeTemplate_ = outerTemplate;
    }
    return o;
  }

  /// {"Child/Path": {"Type.field": value}} on an instance: each value replaces the template's own for
  /// the first component of that type on that object of the instance.
  void applyOverrides(const json& table, SceneObject* root, const std::string& path, const Origin& at,
                      size_t firstPending) {
    if (!table.is_object()) fail(at, path, "overrides: expected {\"Child/Path\": {\"Type.field\": value}}");
    for (auto& [target, fields] : table.items()) {
      Origin targetAt = at.child(target);
      SceneObject* object = overrideTarget(root, target);
      if (!object) fail(targetAt, path, "overrides: no object \"" + target + "\" in the instance", true);
      if (!fields.is_object())
        fail(targetAt, path, "overrides: " + target + ": expected {\"Type.field\": value}");
      for (auto& [typeField, value] : fields.items()) {
        Origin fieldAt = targetAt.child(typeField);
        size_t dot = typeField.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == typeField.size())
          fail(fieldAt, path,
               "overrides: " + target + ": expected \"Type.field\", found \"" + typeField + "\"", true);
        std::string type = typeField.substr(0, dot), field = typeField.substr(dot + 1);
        auto p = std::find_if(
            pending_.begin() + static_cast<std::ptrdiff_t>(firstPending), pending_.end(),
            [&](const Pending& c) { return &c.component->object() == object && c.type->name == type; });
        if (p == pending_.end())
          fail(fieldAt, path, "overrides: " + target + ": no component " + type + " on that object", true);
        p->json[field] = value;
        p->overridden[field] = fieldAt;
      }
    }
  }

  void setFields() {
    for (auto& p : pending_) {
      for (auto& [key, value] : p.json.items()) {
        if (key == "type") continue;
        Origin at = p.overridden.count(key) ? p.overridden.at(key) : p.at.child(key);
        if (key == "enabled") {
          if (!value.is_boolean()) fail(at, p.path, p.type->name + ".enabled: expected true or false");
          p.component->setEnabled(value.get<bool>());
          continue;
        }
        const FieldInfo* f = p.type->field(key);
        if (!f) fail(at, p.path, p.type->name + "." + key + ": unknown field", true);
        scope_ = p.scope;
        scopeTemplate_ = p.scopeTemplate;
        try {
          f->set(static_cast<void*>(p.component), value, *this);
        } catch (const BuildError&) {
          throw;
        } catch (const std::exception& e) {  // wrong values, and broken asset files named by the field
          fail(at, p.path, p.type->name + "." + key + ": " + e.what());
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
    Origin at;                                 // the component's object in its text
    std::map<std::string, Origin> overridden;  // fields an instance's overrides set
  };
  static std::string childPath(const std::string& parentPath, const json& j) {
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "?";
    return parentPath.empty() ? name : parentPath + "/" + name;
  }

  Context& engine_;
  SceneLoader& loader_;
  std::vector<SceneObject*> created_;
  std::vector<Pending> pending_;
  std::vector<std::string> expanding_;  // templates being built, outermost first
  SceneObject* scope_ = nullptr;
  std::string scopeTemplate_;
};

/// Parses content JSON, refusing nesting deeper than kMaxNesting before the tree gets that deep (deep
/// trees cost stack to copy and to build). Errors name line and column.
std::optional<json> parseContent(std::string_view text, const std::string& label, std::string& error) {
  struct TooDeep {};
  try {
    auto guard = [](int depth, json::parse_event_t, json&) {
      if (depth > SceneLoader::kMaxNesting) throw TooDeep{};
      return true;
    };
    return json::parse(text, guard);
  } catch (const json::parse_error& e) {  // parse errors, and numbers too big to hold
    TextPosition p = positionAt(text, e.byte > 0 ? e.byte - 1 : 0);
    error = label + ":" + std::to_string(p.line) + ":" + std::to_string(p.column) +
            ": not valid JSON: " + e.what();
  } catch (const json::exception& e) {
    error = label + ": not valid JSON: " + e.what();
  } catch (const TooDeep&) {
    std::string at = label;
    if (auto offset = offsetDeeperThan(text, SceneLoader::kMaxNesting)) {
      TextPosition p = positionAt(text, *offset);
      at += ":" + std::to_string(p.line) + ":" + std::to_string(p.column);
    }
    error =
        at + ": (top): nested deeper than " + std::to_string(SceneLoader::kMaxNesting) + " levels of JSON";
  }
  return std::nullopt;
}

/// The text of a content file: a regular file (not a device, a pipe or a folder) of at most `limit` bytes.
std::optional<std::string> readContentFile(const std::filesystem::path& path, std::uintmax_t limit,
                                           std::string& error) {
  if (!SceneLoader::checkFile(path, limit, error)) return std::nullopt;
  std::error_code ec;
  std::uintmax_t size = std::filesystem::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path.string() + ": cannot read the file";
    return std::nullopt;
  }
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

}  // namespace

bool SceneLoader::checkFile(const std::filesystem::path& path, std::uintmax_t limit, std::string& error) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    error = path.string() + ": cannot read the file";
    return false;
  }
  if (!std::filesystem::is_regular_file(status)) {
    error = path.string() + ": not a regular file";
    return false;
  }
  std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > limit) {
    error = path.string() + ": larger than " + std::to_string(limit / (1024 * 1024)) + " MB";
    return false;
  }
  return true;
}

std::optional<SceneFile> SceneLoader::read(const std::filesystem::path& path, const std::string& sceneName,
                                           std::string& error) const {
  auto text = readContentFile(path, kMaxFileBytes, error);
  if (!text) return std::nullopt;
  return parse(*text, sceneName, path.filename().string(), error);
}

std::optional<SceneFile> SceneLoader::parse(std::string_view text, const std::string& sceneName,
                                            const std::string& fileLabel, std::string& error) const {
  SceneFile scene;
  scene.name = sceneName;
  scene.file = fileLabel;
  scene.text = std::make_shared<const std::string>(text);
  auto parsed = parseContent(text, scene.file, error);
  if (!parsed) return std::nullopt;
  scene.json = std::move(*parsed);
  Origin top{scene.file, scene.text, ""};
  auto fail = [&](const Origin& at, const std::string& what, bool key = false) {
    error = at.where(key) + ": " + what;
    return std::nullopt;
  };
  if (!scene.json.is_object()) return fail(top, "(top): a scene file is a JSON object");
  for (auto& [key, value] : scene.json.items())
    if (std::find(std::begin(kTopLevelKeys), std::end(kTopLevelKeys), key) == std::end(kTopLevelKeys))
      return fail(top.child(key),
                  "(top): " + key +
                      ": unknown key (a scene file has version, camera, "
                      "templates and objects)",
                  true);
  if (auto v = scene.json.find("version"); v != scene.json.end())
    if (!v->is_number_integer() || v->get<long long>() != kSceneFormatVersion)
      return fail(top.child("version"), "(top): version: this game reads scene files of version " +
                                            std::to_string(kSceneFormatVersion) + ", found " + v->dump());
  if (auto t = scene.json.find("templates"); t != scene.json.end()) {
    if (!t->is_object())
      return fail(top.child("templates"), "(top): templates: expected an object of name: object");
    for (auto& [name, tree] : t->items()) {
      if (!AssetCatalogue::isContentName(name))
        return fail(top.child("templates").child(name), "templates/" + name + ": not a template name", true);
      auto p = std::make_shared<Prefab>();
      p->name = name;
      p->sourceFile = scene.file;
      p->sourceText = scene.text;
      p->sourcePointer = pointerChild(pointerChild("", "templates"), name);
      p->tree = tree;
      if (!p->tree.is_object())
        return fail(top.child("templates").child(name), "templates/" + name + ": expected an object");
      if (!p->tree.contains("name")) p->tree["name"] = name;
      scene.templates[name] = p;
    }
  }
  if (auto o = scene.json.find("objects"); o != scene.json.end() && !o->is_array())
    return fail(top.child("objects"), "(top): objects: expected a list");
  // The scene manager reads the camera after the scene is built: check it here, while it can still fail.
  if (auto cam = scene.json.find("camera"); cam != scene.json.end()) {
    std::string bad;
    auto finite = [](const json& n) {
      return n.is_number() && std::isfinite(n.get<double>()) && std::fabs(n.get<double>()) < 1e6;
    };
    if (!cam->is_object()) {
      bad = "expected {\"position\": [x, y], \"halfHeight\": h}";
    } else {
      if (auto p = cam->find("position"); p != cam->end())
        if (!p->is_array() || p->size() != 2 || !finite((*p)[0]) || !finite((*p)[1]))
          bad = "position: expected [x, y]";
      if (auto h = cam->find("halfHeight"); h != cam->end())
        if (!finite(*h) || h->get<double>() <= 0) bad = "halfHeight: expected a number above 0";
    }
    if (!bad.empty()) return fail(top.child("camera"), "(top): camera: " + bad);
  }
  return scene;
}

bool SceneLoader::build(const SceneFile& scene, std::vector<SceneObject*>& roots, std::string& error) {
  auto previous = current_;
  current_ = scene.templates;
  Builder b(engine_, *this);
  engine_.world().suspendLifecycle();
  try {
    Origin objects{scene.file, scene.text, "/objects"};
    if (auto o = scene.json.find("objects"); o != scene.json.end())
      for (size_t i = 0; i < o->size(); ++i) b.buildObject((*o)[i], nullptr, "", objects.child(i), 1);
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
  Builder b(engine_, *this);
  b.isTemplate_ = true;
  engine_.world().suspendLifecycle();
  SceneObject* root = nullptr;
  try {
    root = b.buildObject(prefab.tree, nullptr, "",
                         {prefab.sourceFile, prefab.sourceText, prefab.sourcePointer}, 1);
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
  if (!AssetCatalogue::isContentName(name))
    throw std::runtime_error("template name \"" + name + "\" is not a content name");
  auto path = engine_.assets().root() / "templates" / (name + ".json");
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return nullptr;
  std::string label = "templates/" + name + ".json";
  std::string error;
  auto text = readContentFile(path, kMaxFileBytes, error);
  std::optional<json> j;
  if (text) j = parseContent(*text, label, error);
  if (j && !j->is_object()) error = label + ": (top): a template file is one JSON object";
  if (!j || !j->is_object()) throw std::runtime_error(error);
  auto p = std::make_shared<Prefab>();
  p->name = name;
  p->sourceFile = label;
  p->sourceText = std::make_shared<const std::string>(std::move(*text));
  p->tree = std::move(*j);
  if (!p->tree.contains("name")) p->tree["name"] = name;
  shared_[name] = p;
  return p;
}

std::vector<std::string> SceneLoader::sharedTemplateNames() const {
  std::vector<std::string> names;
  std::error_code ec;
  auto dir = engine_.assets().root() / "templates";
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    auto rel = std::filesystem::relative(it->path(), dir, ec);
    if (ec) continue;
    rel.replace_extension();
    names.push_back(rel.generic_string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace engine
