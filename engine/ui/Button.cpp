/*
 * Turns a button's scene-file handlers into live component references and runs them, with the
 * code-added listeners, when a click is due. Loading goes through the codec's read, which fails
 * early with a FieldError, so a loaded binding starts out with a live target and a known
 * operation. At click time invokeClick works on snapshots and passes each binding to runBinding,
 * which looks the operation up again by name and calls it inside the context's guard. TapBinding
 * shares runBinding, so both report failures the same way.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/Context.h"
#include "engine/core/FieldCodecRefs.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {
constexpr const char* kClickMoment = "button click";
}  // namespace

// Checks go from shape to meaning: three text keys and no others, then the object, the type, the
// operation, and last the component on that object. The first failure throws, so no half-filled
// binding is returned.
ButtonBinding FieldCodec<ButtonBinding>::read(const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_object()) detail::wrongType(j, "an object {\"object\", \"component\", \"operation\"}");
  for (const char* key : {"object", "component", "operation"})
    if (!j.contains(key) || !j[key].is_string())
      throw FieldError(std::string("needs a \"") + key + "\" text");
  for (auto& [key, value] : j.items())
    if (key != "object" && key != "component" && key != "operation")
      throw FieldError("unknown key \"" + key + "\"");
  ButtonBinding b;
  b.component = j["component"].get<std::string>();
  b.operation = j["operation"].get<std::string>();
  SceneObject* o = ctx.resolveObject(j["object"].get<std::string>());
  const TypeInfo* type = TypeRegistry::global().find(b.component);
  if (!type || !type->isInstance) throw FieldError("unknown component type \"" + b.component + "\"");
  if (!type->operation(b.operation))
    throw FieldError(b.component + " has no operation \"" + b.operation + "\"");
  // The first live component that matches wins when the object has several. isInstance does the
  // matching, and the names are stored as written.
  for (auto& c : o->components())
    if (c->alive() && type->isInstance(*c)) {
      b.target = Ref<Component>(c.get());
      return b;
    }
  throw FieldError("object \"" + o->path() + "\" has no " + b.component);
}

// A target that has gone is written with a null object, while the component and operation names
// are kept.
FieldValue FieldCodec<ButtonBinding>::write(const ButtonBinding& b) {
  SceneObject* o = objectAt(b, -1);
  return {{{"object", o ? nlohmann::json(o->path()) : nlohmann::json(nullptr)},
           {"component", b.component},
           {"operation", b.operation}},
          o};
}

SceneObject* FieldCodec<ButtonBinding>::objectAt(const ButtonBinding& b, int) {
  Component* c = b.target.get();
  return c ? &c->object() : nullptr;
}

void Button::describe(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable);
  t.field("onClick", &Button::onClick);
  t.field("pressedSprite", &Button::pressedSprite);
  t.field("pressedColor", &Button::pressedColor);
  t.field("disabledColor", &Button::disabledColor);
}

int Button::addListener(std::function<void()> listener) {
  int id = nextListener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void Button::removeListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Button::removeAllListeners() {
  listeners_.clear();
}

void runBinding(const ButtonBinding& b, Component& owner, const char* moment) {
  Component* target = b.target.get();
  // The lookups sit inside the guarded lambda so that a lost target or operation is handled like a
  // handler's own failure. The guard needs a component to name, hence the fallback to the owner.
  owner.context().guard(target ? target : &owner, moment, [&] {
    if (!target) missing("the " + b.component + " bound here (for " + b.operation + ")");
    const TypeInfo* type = TypeRegistry::global().find(b.component);
    const auto* op = type ? type->operation(b.operation) : nullptr;
    if (!op) missing("operation " + b.component + "." + b.operation);
    (*op)(static_cast<void*>(target));
  });
}

void Button::invokeClick() {
  Context& e = context();
  // Copies: a handler may add or remove handlers (or bindings) while the click runs. A listener removed by
  // an earlier one does not run.
  const std::vector<ButtonBinding> bindings = onClick;
  // Ids are copied rather than functions, so each listener is looked up again just before its
  // turn. With listeners 1, 2 and 3, if 1 removes 2 and adds 4, this click runs 1 and 3, and 4
  // waits for the next.
  std::vector<int> ids;
  for (auto& l : listeners_) ids.push_back(l.first);

  for (const ButtonBinding& b : bindings) runBinding(b, *this, kClickMoment);
  for (int id : ids) {
    auto it =
        std::find_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; });
    if (it == listeners_.end()) continue;
    std::function<void()> fn = it->second;  // the listener may remove itself while it runs
    e.guard(this, kClickMoment, fn);
  }
}

}  // namespace engine
