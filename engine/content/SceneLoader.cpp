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
constexpr const char* kTopLevelKeys[] = {"version", "camera", "templates", "groups", "objects"};

// An error whose message already names the file, place and object path. It is a type apart from
// FieldError, which carries no place, so that setFields can pass it on without adding a second
// prefix.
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
  // Shared, so the many copies made by child cost a pointer and keep the text alive for late
  // messages. May be null; where then gives the file alone.
  std::shared_ptr<const std::string> text;
  std::string pointer;

  [[nodiscard]] Origin child(std::string_view key) const { return {file, text, pointerChild(pointer, key)}; }
  [[nodiscard]] Origin child(size_t index) const { return {file, text, pointerChild(pointer, index)}; }
  /// "file:line:column" (or just "file" when the text is not at hand).
  [[nodiscard]] std::string where(bool key = false) const {
    // The text is scanned here, when a message is written. Building without errors costs the
    // pointer strings and no scan.
    if (text)
      if (auto p = locate(*text, pointer, key))
        return file + ":" + std::to_string(p->line) + ":" + std::to_string(p->column);
    return file;
  }
};

class Builder : public LoadContext {
 public:
  Builder(Context& engine, SceneLoader& loader) : engine_(engine), loader_(loader) {}

  // The first match wins, and the search widens step by step: the template instance the component
  // came from, the roots of this build, then the world. A path that leads nowhere throws instead
  // of giving null. With a root "Hero", the path "Hero/Arm" loses its prefix "Hero/" and the rest,
  // "Arm", is looked up below that root.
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
      // Only living top-level objects are compared by name; their descendants are reached through
      // find below.
      if (!o->alive() || o->parent()) continue;
      if (!isTemplate_ && !o->persistent()) continue;
      // The roots of this build are in the world already and were tried above.
      if (std::find(roots_.begin(), roots_.end(), o.get()) != roots_.end()) continue;
      if (path == o->name()) return o.get();
      std::string prefix = o->name() + "/";
      if (path.rfind(prefix, 0) == 0)
        if (SceneObject* f = o->find(path.substr(prefix.size()))) return f;
    }
    throw FieldError("no object at path \"" + path + "\"");
  }
  // Unknown names become a FieldError here, while a broken template file throws from findTemplate.
  // setFields catches both and adds the place.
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
    std::vector<OverrideRecord> records;  // the instance's field overrides, its templates' first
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
      std::vector<std::string> bases{templateName};
      mergedCopy = expandTemplate(*prefab, here, at.child("template"), records, bases);
      overlay(mergedCopy, j, records);
      if (auto ov = j.find("overrides"); ov != j.end())
        reshape(*ov, mergedCopy, here, at.child("overrides"), records);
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
      if (key == "groups" && (!templateName.empty() || (isTemplate_ && !parent)))
        continue;  // a template's own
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
    std::shared_ptr<const json> outerGroups = scopeGroups_;
    if (!templateName.empty() || (isTemplate_ && !parent)) {
      auto g = merged->find("groups");
      scopeGroups_ = g != merged->end() ? std::make_shared<const json>(*g) : nullptr;
      if (scopeGroups_) checkGroups(*scopeGroups_, originOf("groups"), path);
    }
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
        pending_.push_back({c, t, cj, path, scope_, scopeTemplate_, scopeGroups_, csAt.child(i), {}});
      }
    }
    if (auto ch = merged->find("children"); ch != merged->end()) {
      Origin chAt = originOf("children");
      if (!ch->is_array()) fail(chAt, path, "children: expected a list");
      for (size_t i = 0; i < ch->size(); ++i) buildObject((*ch)[i], o, path, chAt.child(i), depth + 1);
    }
    if (!records.empty()) applyOverrides(records, o, path, firstPending);
    scopeGroups_ = outerGroups;
    if (!templateName.empty()) {
      expanding_.pop_back();
      scope_ = outerScope;
      scopeTemplate_ = outerTemplate;
    }
    return o;
  }

  /// A field override waiting for its object to be built: where the object stands in the instance's tree
  /// (child indices, kept up to date as objects are removed), and the "Type.field": value pairs for it.
  struct OverrideRecord {
    std::vector<size_t> index;
    std::string target;  // as written, for messages
    const json* fields;
    Origin at;
  };

  /// The tree of a template, and, for a template based on another ({"template": "Base", ...} as its
  /// tree), the base's tree with the template's keys and overrides on top, the base's own base first.
  json expandTemplate(const Prefab& prefab, const std::string& here, const Origin& at,
                      std::vector<OverrideRecord>& records, std::vector<std::string>& bases) {
    auto t = prefab.tree.find("template");
    if (t == prefab.tree.end()) return prefab.tree;
    Origin own{prefab.sourceFile, prefab.sourceText, prefab.sourcePointer};
    if (!t->is_string()) fail(own.child("template"), here, "template: expected a template name");
    std::string baseName = t->get<std::string>();
    if (std::find(bases.begin(), bases.end(), baseName) != bases.end() ||
        std::find(expanding_.begin(), expanding_.end(), baseName) != expanding_.end())
      fail(own.child("template"), here, "template: template \"" + baseName + "\" contains itself");
    if (bases.size() > static_cast<size_t>(SceneLoader::kMaxObjectDepth))
      fail(at, here,
           "template: based on templates deeper than " + std::to_string(SceneLoader::kMaxObjectDepth) +
               " levels");
    PrefabRef base;
    try {
      base = loader_.findTemplate(baseName);
    } catch (const std::exception& e) {
      fail(own.child("template"), here, std::string("template: ") + e.what());
    }
    if (!base) fail(own.child("template"), here, "template: unknown template \"" + baseName + "\"");
    bases.push_back(baseName);
    json tree = expandTemplate(*base, here, own.child("template"), records, bases);
    overlay(tree, prefab.tree, records);
    if (auto ov = prefab.tree.find("overrides"); ov != prefab.tree.end())
      reshape(*ov, tree, here, own.child("overrides"), records);
    return tree;
  }

  /// An instance's (or a based template's) own keys replace the template's, each as a whole: field overrides
  /// of the template for the components or children replaced go with them.
  static void overlay(json& tree, const json& keys, std::vector<OverrideRecord>& records) {
    for (auto& [k, v] : keys.items()) {
      if (k == "template" || k == "overrides") continue;
      tree[k] = v;
      if (k == "children" || k == "components") {
        bool below = k == "children";
        std::erase_if(records, [&](const OverrideRecord& r) { return r.index.empty() != below; });
      }
    }
  }

  /// The name an object of a tree goes by: its own, or its template's.
  std::string nameOf(const json& node) {
    if (auto n = node.find("name"); n != node.end() && n->is_string()) return n->get<std::string>();
    if (auto t = node.find("template"); t != node.end() && t->is_string()) try {
        if (PrefabRef p = loader_.findTemplate(t->get<std::string>()))
          if (auto n = p->tree.find("name"); n != p->tree.end() && n->is_string())
            return n->get<std::string>();
      } catch (const std::exception&) {
      }
    return {};
  }

  /// The child indices of "a/b" in a tree ("." is its root); nullopt when there is no such object.
  std::optional<std::vector<size_t>> locate(const json& tree, const std::string& path) {
    std::vector<size_t> index;
    if (path == ".") return index;
    const json* node = &tree;
    size_t from = 0;
    while (from <= path.size()) {
      size_t slash = path.find('/', from);
      std::string part = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
      auto ch = node->find("children");
      if (ch == node->end() || !ch->is_array()) return std::nullopt;
      size_t i = 0;
      while (i < ch->size() && !((*ch)[i].is_object() && nameOf((*ch)[i]) == part)) ++i;
      if (i == ch->size()) return std::nullopt;
      index.push_back(i);
      node = &(*ch)[i];
      if (slash == std::string::npos) break;
      from = slash + 1;
    }
    return index;
  }
  static json& nodeAt(json& tree, const std::vector<size_t>& index) {
    json* node = &tree;
    for (size_t i : index) node = &(*node)["children"][i];
    return *node;
  }

  /// The keys of an object an override may set besides its components' fields.
  static bool objectKey(const std::string& key) {
    return key == "name" || key == "tag" || key == "layer" || key == "active" || key == "position" ||
           key == "rotation" || key == "scale";
  }

  /// {"Child/Path": {"Type.field": value, "active": false, "children": [...]} or null} on an instance.
  /// Everything but the components' fields changes the tree before it is built: an object's own keys,
  /// children added after its own, an object taken out (null). Paths name the objects as the template
  /// has them. The fields are kept in `records` for when the components exist.
  void reshape(const json& table, json& tree, const std::string& path, const Origin& at,
               std::vector<OverrideRecord>& records) {
    if (!table.is_object()) fail(at, path, "overrides: expected {\"Child/Path\": {\"Type.field\": value}}");
    struct Entry {
      std::string target;
      std::vector<size_t> index;
      const json* fields;
      Origin at;
    };
    std::vector<Entry> entries;
    for (auto& [target, fields] : table.items()) {
      Origin targetAt = at.child(target);
      auto index = locate(tree, target);
      if (!index) fail(targetAt, path, "overrides: no object \"" + target + "\" in the instance", true);
      if (fields.is_null() && index->empty())
        fail(targetAt, path, "overrides: .: the instance cannot take itself out");
      if (!fields.is_null() && !fields.is_object())
        fail(targetAt, path, "overrides: " + target + ": expected {\"Type.field\": value}");
      entries.push_back({target, *index, &fields, targetAt});
    }
    for (const Entry& e : entries) {
      if (e.fields->is_null()) continue;
      json& node = nodeAt(tree, e.index);
      bool anyField = false;
      for (auto& [key, value] : e.fields->items()) {
        Origin fieldAt = e.at.child(key);
        if (objectKey(key)) {
          node[key] = value;
        } else if (key == "children") {
          if (!value.is_array())
            fail(fieldAt, path, "overrides: " + e.target + ": children: expected a list");
          json& own = node["children"];
          if (!own.is_array()) own = json::array();
          for (auto& c : value) own.push_back(c);
        } else {
          size_t dot = key.find('.');
          if (dot == std::string::npos || dot == 0 || dot + 1 == key.size())
            fail(fieldAt, path, "overrides: " + e.target + ": expected \"Type.field\", found \"" + key + "\"",
                 true);
          anyField = true;
        }
      }
      if (anyField) records.push_back({e.index, e.target, e.fields, e.at});
    }
    // Taken out last, the deepest and the last of its siblings first, so the other indices still hold.
    std::vector<const Entry*> removed;
    for (const Entry& e : entries)
      if (e.fields->is_null()) removed.push_back(&e);
    std::sort(removed.begin(), removed.end(),
              [](const Entry* a, const Entry* b) { return a->index > b->index; });
    for (const Entry* e : removed) {
      std::vector<size_t> parent(e->index.begin(), e->index.end() - 1);
      size_t i = e->index.back();
      json& siblings = nodeAt(tree, parent)["children"];
      siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(i));
      size_t depth = parent.size();
      std::erase_if(records, [&](const OverrideRecord& r) {
        return r.index.size() > depth && std::equal(parent.begin(), parent.end(), r.index.begin()) &&
               r.index[depth] == i;
      });
      for (OverrideRecord& r : records)
        if (r.index.size() > depth && std::equal(parent.begin(), parent.end(), r.index.begin()) &&
            r.index[depth] > i)
          --r.index[depth];
    }
  }

  /// The field overrides, once the instance is built: each value replaces the template's own for the first
  /// component of that type on that object of the instance.
  void applyOverrides(const std::vector<OverrideRecord>& records, SceneObject* root, const std::string& path,
                      size_t firstPending) {
    // The built objects stand in the order of the tree's children, so the indices find them.
    for (const OverrideRecord& r : records) {
      SceneObject* object = root;
      for (size_t i : r.index) {
        object = object && static_cast<size_t>(object->childCount()) > i ? &object->child(static_cast<int>(i))
                                                                         : nullptr;
      }
      if (!object) fail(r.at, path, "overrides: no object \"" + r.target + "\" in the instance", true);
      for (auto& [typeField, value] : r.fields->items()) {
        if (objectKey(typeField) || typeField == "children") continue;
        Origin fieldAt = r.at.child(typeField);
        size_t dot = typeField.find('.');
        std::string type = typeField.substr(0, dot), field = typeField.substr(dot + 1);
        auto p = std::find_if(
            pending_.begin() + static_cast<std::ptrdiff_t>(firstPending), pending_.end(),
            [&](const Pending& c) { return &c.component->object() == object && c.type->name == type; });
        if (p == pending_.end())
          fail(fieldAt, path, "overrides: " + r.target + ": no component " + type + " on that object", true);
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
          f->set(static_cast<void*>(p.component), expandGroups(value, p.groups), *this);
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
  const json* sceneGroups_ = nullptr;  // the scene file's "groups"

  /// "groups": {"Name": [path or {"group": "Other"}, ...]}: checked for its shape where it is written; the
  /// names in it are looked up when a field uses the group.
  void checkGroups(const json& groups, const Origin& at, const std::string& path) {
    if (!groups.is_object()) fail(at, path, "groups: expected {\"Name\": [\"Object/Path\", ...]}");
    for (auto& [name, list] : groups.items()) {
      if (!list.is_array())
        fail(at.child(name), path, "groups: " + name + ": expected a list of object paths");
      for (size_t i = 0; i < list.size(); ++i)
        if (!list[i].is_string() && !groupReference(list[i]))
          fail(at.child(name).child(i), path,
               "groups: " + name + ": entry " + std::to_string(i) +
                   ": expected an object path or {\"group\": \"Name\"}");
    }
  }
  /// The name in {"group": "Name"}, or nullptr for any other value.
  static const json* groupReference(const json& v) {
    if (!v.is_object() || v.size() != 1) return nullptr;
    auto g = v.find("group");
    return g != v.end() && g->is_string() ? &*g : nullptr;
  }
  /// A field's value with every {"group": "Name"} in a list (or as the whole value) replaced by the group's
  /// entries, groups inside groups too: the template's own groups first, then the scene's.
  json expandGroups(const json& value, const std::shared_ptr<const json>& own) {
    bool any = groupReference(value) != nullptr;
    if (value.is_array())
      for (auto& v : value) any = any || groupReference(v) != nullptr;
    if (!any) return value;
    json out = json::array();
    std::vector<std::string> using_;
    // A group inside a group means what it means where the outer one is written: a scene's group never
    // reaches into a template's.
    auto add = [&](auto& self, const json& v, const std::string& where, bool sceneOnly) -> void {
      const json* name = groupReference(v);
      if (!name) {
        out.push_back(v);
        return;
      }
      std::string n = name->get<std::string>();
      const json* list = nullptr;
      if (own && !sceneOnly)
        if (auto g = own->find(n); g != own->end()) list = &*g;
      bool inScene = !list;
      if (!list && sceneGroups_)
        if (auto g = sceneGroups_->find(n); g != sceneGroups_->end()) list = &*g;
      if (!list) throw FieldError(where + "unknown group \"" + n + "\"");
      std::string key = (inScene ? "scene:" : "own:") + n;
      if (std::find(using_.begin(), using_.end(), key) != using_.end())
        throw FieldError(where + "group \"" + n + "\" contains itself");
      using_.push_back(key);
      for (auto& e : *list) self(self, e, where, inScene);
      using_.pop_back();
    };
    if (value.is_array())
      for (size_t i = 0; i < value.size(); ++i)
        add(add, value[i], "entry " + std::to_string(i) + ": ", false);
    else
      add(add, value, "", false);
    return out;
  }

 private:
  struct Pending {
    Component* component;
    const TypeInfo* type;
    nlohmann::json json;  // a copy: the merged template tree it came from is gone by now
    std::string path;
    SceneObject* scope;  // root of the template instance the component came from, if any
    std::string scopeTemplate;
    std::shared_ptr<const nlohmann::json> groups;  // that template's own groups, if any
    Origin at;                                     // the component's object in its text
    std::map<std::string, Origin> overridden;      // fields an instance's overrides set
  };
  // The path for messages written before the template is merged. An instance that leaves its name
  // to the template shows as "?".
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
  std::shared_ptr<const json> scopeGroups_;  // the groups of the template being built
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

// Messages name the file without its folder.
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
                      "templates, groups and objects)",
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
    if (auto g = scene.json.find("groups"); g != scene.json.end()) {
      b.checkGroups(*g, Origin{scene.file, scene.text, "/groups"}, "(top)");
      b.sceneGroups_ = &*g;
    }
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

// Looks in the current scene's templates, then the cache of shared ones, then the templates
// folder. No such file gives nullptr; a bad name or a broken file throws. Only a good file is
// cached, so a missing or broken one is tried again at the next call.
PrefabRef SceneLoader::findTemplate(const std::string& name) {
  if (auto it = current_.find(name); it != current_.end()) return it->second;
  if (auto it = shared_.find(name); it != shared_.end()) return it->second;
  // Checked before the name becomes part of a path.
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
  // By now error holds the message of whichever step failed: reading, parsing or the check for an
  // object.
  if (!j || !j->is_object()) throw std::runtime_error(error);
  auto p = std::make_shared<Prefab>();
  p->name = name;
  p->sourceFile = label;
  // The text can be moved away here because the parsed tree holds its own strings.
  p->sourceText = std::make_shared<const std::string>(std::move(*text));
  p->tree = std::move(*j);
  if (!p->tree.contains("name")) p->tree["name"] = name;
  shared_[name] = p;
  return p;
}

// Errors go to ec instead of being thrown, so a project without a templates folder gives an empty
// list.
std::vector<std::string> SceneLoader::sharedTemplateNames() const {
  std::vector<std::string> names;
  std::error_code ec;
  auto dir = engine_.assets().root() / "templates";
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    auto rel = std::filesystem::relative(it->path(), dir, ec);
    if (ec) continue;
    // Drops the extension and keeps the subfolder, with '/' on all platforms: "ui/button.json" is
    // listed as "ui/button".
    rel.replace_extension();
    names.push_back(rel.generic_string());
  }
  // Directory order is unspecified; sorting makes the list the same on each run.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace engine
