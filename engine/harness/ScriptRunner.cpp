/*
 * Plays a parsed script against an engine by walking its command list and recursing into the
 * bodies of nested commands. load() parses the text and checks names against the type registry,
 * then run() picks the first scene and executes; run() refuses to start without a loaded script.
 * Errors, failed expectations and a quitting game unwind from any depth by throwing Stop, which
 * load() and run() turn back into a result. Pointer and key commands queue input and then run
 * frames, so the engine handles them as it would a player's. A trace listener gathers log lines
 * and started clips in the background, and evaluate() reads them when a condition asks.
 */
#include "engine/harness/ScriptRunner.h"
#include "engine/harness/HarnessTypes.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Trace.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/harness/ScriptProbe.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Verdict of one evaluate() call. The two texts are phrases made to follow "expected" and "found"
// in a failure message. `found` may stay empty when the condition holds, so use it only after a
// failure.
struct ScriptRunner::Outcome {
  bool holds = false;
  std::string expected;
  std::string found;
};

// Thrown as an exception, also for a quitting game, whose result counts as passed. It does not
// derive from std::exception, so a handler for that type on the way up will not intercept it.
struct ScriptRunner::Stop {
  ScriptResult result;
};

namespace {

constexpr int kPointerId = 0;
// Absolute and inclusive. A float field widens to double with its rounding error (0.1f becomes
// about 0.100000001), so comparing it exactly with a script's 0.1 would fail.
constexpr double kValueTolerance = 0.001;

// Default stream formatting keeps six significant digits: 0.5 gives "0.5", 1234567 gives
// "1.23457e+06". Good enough for messages, not for comparing values.
std::string num(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
std::string pointText(Vec2 p) {
  return num(p.x) + "," + num(p.y);
}
std::string quote(const std::string& s) {
  return "\"" + s + "\"";
}

// A clip starts playing when the game's sound manager is asked to play it ("sound") or when any audio
// source starts it, as its main clip or as a one-shot ("audio": a celebration's cheer, a switch, an
// area's loop). A stop names no clip and plays nothing.
bool startsClip(const nlohmann::json& ev, const nlohmann::json& kind) {
  auto clip = ev.find("clip");
  // The type test must come first: get_ref throws on a value that is not a string.
  if (clip == ev.end() || !clip->is_string() || clip->get_ref<const std::string&>().empty()) return false;
  if (kind == "sound") return true;
  if (kind != "audio") return false;
  auto op = ev.find("op");
  // An audio event without an op counts as starting nothing.
  return op != ev.end() && (*op == "play" || *op == "oneShot");
}

}  // namespace

int ScriptResult::exitCode() const {
  switch (status) {
    case Status::Passed:
      return 0;
    case Status::Failed:
      return 1;
    case Status::ScriptError:
      return 2;
  }
  // Reached only if status holds a value outside the enumeration; it is then treated as a script
  // error.
  return 2;
}

ScriptRunner::ScriptRunner(Engine& engine) : engine_(engine) {
  registerHarnessTypes();
  // The listener captures `this`, so the runner must stay at one address (copying is deleted) and
  // must unregister before it dies.
  traceListener_ = engine_.trace().addListener([this](const nlohmann::json& ev) {
    auto kind = ev.find("ev");
    if (kind == ev.end() || !kind->is_string()) return;
    if (*kind == "log") {
      if (auto t = ev.find("text"); t != ev.end() && t->is_string()) {
        lastLog_ = t->get<std::string>();
        logLines_.insert(lastLog_);
        // Repeated lines count too, unlike in logLines_, so a rise in this number shows that
        // something was logged even if the text is an old one.
        ++logCount_;
      }
    } else if (startsClip(ev, *kind)) {
      std::string clip = ev["clip"].get<std::string>();
      // Keeps the order of first starts and drops repeats, so the list grows with the number of
      // different clips, not with playing time.
      if (std::find(playedSince_.begin(), playedSince_.end(), clip) == playedSince_.end())
        playedSince_.push_back(std::move(clip));
    }
  });
}

ScriptRunner::~ScriptRunner() {
  // Reaches into the engine, which therefore has to outlive the runner.
  engine_.trace().removeListener(traceListener_);
}

ScriptResult ScriptRunner::load(std::string_view text, const std::filesystem::path& file) {
  std::string error;
  int line = 0;
  // Overwrites any script loaded earlier, so after a failed parse the previous one is gone as
  // well.
  script_ = Script::parse(text, error, line, file);
  if (!script_) return {ScriptResult::Status::ScriptError, line, "script error: " + error};
  try {
    checkNames(script_->commands());
  } catch (Stop& s) {
    // A script with a bad name is dropped, so a later run() reports that none was loaded instead
    // of failing halfway through.
    script_.reset();
    return s.result;
  }
  return {};
}

ScriptResult ScriptRunner::runText(std::string_view text, const std::filesystem::path& file) {
  ScriptResult r = load(text, file);
  return r.passed() ? run() : r;
}

// Nothing gathered earlier is reset: frame count, log lines, clips and pointer position carry over
// into a second run.
ScriptResult ScriptRunner::run() {
  if (!script_) return {ScriptResult::Status::ScriptError, 0, "script error: no script was loaded"};
  try {
    loadFirstScene();
    execute(script_->commands());
  } catch (Stop& s) {
    return s.result;
  }
  return {};
}

// ---- checks before the run ----

void ScriptRunner::checkField(const ScriptFieldPath& f, const ScriptCommand& c) {
  // Only the type and field names are checked. Object names and array indexes depend on the scene,
  // so they are resolved when the command runs.
  const TypeInfo* t = TypeRegistry::global().find(f.type);
  if (!t) scriptError(c, "unknown type \"" + f.type + "\"");
  if (!t->field(f.field)) scriptError(c, "type \"" + f.type + "\" has no field \"" + f.field + "\"");
}

void ScriptRunner::checkNames(const std::vector<ScriptCommand>& commands) {
  for (const ScriptCommand& c : commands) {
    for (const ScriptTarget* t : {&c.target, &c.target2})
      if (t->kind == ScriptTarget::Kind::Field && !t->source.empty()) checkField(t->field, c);
    if (c.kind == ScriptCommand::Kind::Call) {
      const TypeInfo* t = TypeRegistry::global().find(c.operation.type);
      // A registered type that cannot be created is refused here too, as it does not count as a
      // component type.
      if (!t || !t->create) scriptError(c, "unknown component type \"" + c.operation.type + "\"");
      if (!t->operation(c.operation.field))
        scriptError(c, "type \"" + c.operation.type + "\" has no operation \"" + c.operation.field + "\"");
    }
    if (c.condition) {
      const ScriptCondition& k = *c.condition;
      if (k.kind == ScriptCondition::Kind::Value) checkField(k.field, c);
      for (const ScriptTarget* t : {&k.target, &k.target2})
        if (t->kind == ScriptTarget::Kind::Field && !t->source.empty()) checkField(t->field, c);
    }
    // Descends into nested commands, so a misspelled name deep in a repeat is reported before the
    // first frame.
    checkNames(c.body);
  }
}

// ---- running ----

void ScriptRunner::loadFirstScene() {
  SceneManager& scenes = engine_.scenes();
  const auto& commands = script_->commands();
  std::string name;
  const ScriptCommand* start = nullptr;
  // Only the very first command can choose the scene; execute() does nothing for this kind.
  if (!commands.empty() && commands.front().kind == ScriptCommand::Kind::Start) {
    start = &commands.front();
    name = start->text;
    // A name outside the build list is a mistake in the script (exit code 2), while a listed scene
    // that fails to load below is a failed run (exit code 1).
    if (!scenes.entry(name)) scriptError(*start, "scene " + quote(name) + " is not in the build list");
  } else if (scenes.currentName().empty() && scenes.entry(0)) {
    name = scenes.entry(0)->name;
  } else {
    return;
  }
  // Tells whether loading logged anything. If the count goes from 4 to 6, lastLog_ was written
  // during the load and serves as the reason; if it stays at 4, lastLog_ is older and must not be
  // quoted.
  std::uint64_t logsBefore = logCount_;
  if (!scenes.loadNow(name)) {
    std::string why = logCount_ > logsBefore ? lastLog_ : "no reason given";
    throw Stop{{ScriptResult::Status::Failed, start ? start->line : 0,
                "expect failed: " + (start ? start->where : std::string("line 0")) + ": start " +
                    quote(name) + ": expected the scene to load, found: " + why}};
  }
}

void ScriptRunner::execute(const std::vector<ScriptCommand>& commands) {
  for (const ScriptCommand& c : commands) {
    execute(c);
    // Checked after each command as well as after each frame, because a command such as a call can
    // request quitting without running a frame.
    stopIfQuitting();
  }
}

// Leaves the status at its default, so quitting ends the run as passed. Throwing also ends any
// enclosing waits and repeats at once.
void ScriptRunner::stopIfQuitting() {
  if (!engine_.quitRequested()) return;
  ScriptResult r;
  r.quit = true;
  throw Stop{r};
}

// The frame in which the game asks to quit is still counted and still reported to afterFrame,
// since the quit check comes last.
void ScriptRunner::frame() {
  engine_.frame(kFrameSeconds);
  ++frames_;
  if (afterFrame) afterFrame();
  // A quitting game runs no more frames: the current line ends here.
  stopIfQuitting();
}

void ScriptRunner::runFrames(long long n) {
  for (long long i = 0; i < n; ++i) frame();
}

// Rounds to the nearest frame: 0.5 s gives 30, 0.01 s gives 1, 0.008 s gives 0. Truncating would
// lose frames, because the float kFrameSeconds is slightly above 1/60: 1 s divided by it is about
// 59.999997, which would become 59.
long long ScriptRunner::framesFor(double seconds) {
  return static_cast<long long>(std::llround(seconds / kFrameSeconds));
}

void ScriptRunner::execute(const ScriptCommand& c) {
  using K = ScriptCommand::Kind;
  switch (c.kind) {
    case K::Start:
      break;  // done by loadFirstScene
    case K::Wait:
      runFrames(framesFor(c.seconds));
      break;
    case K::Frames:
      runFrames(c.count);
      break;
    case K::Down:
      pointerDown(c.target, c);
      break;
    case K::Move:
      pointerMove(c.target, c.seconds, c);
      break;
    case K::Up:
      pointerUp();
      break;
    // Takes two frames, one with the press and one with the release.
    case K::Tap:
      pointerDown(c.target, c);
      pointerUp();
      break;
    // Runs one frame for the press, at least one for the movement and one for the release: a drag
    // of 0.5 s takes 1 + 30 + 1 = 32 frames. The second target is looked up only once the movement
    // starts.
    case K::Drag:
      pointerDown(c.target, c);
      pointerMove(c.target2, c.seconds, c);
      pointerUp();
      break;
    // Asks the interface system directly, without moving the pointer. A missing object is a script
    // error, whereas an inactive object or a refused click is a failed expectation.
    case K::Click: {
      SceneObject* o = findObject(c.target);
      if (!o) scriptError(c, "no object " + c.target.source + " to click");
      std::string error;
      if (!o->activeInHierarchy()) {
        error = "the object is inactive";
      } else if (engine_.ui().click(*o, error)) {
        // Gives the game one frame to react before the next command looks at the result.
        frame();
        break;
      } else if (error.empty()) {
        error = "the click was refused";
      }
      // Reached only when the click did not happen, as the successful branch leaves the switch.
      failExpect(c, "expected an active, interactable button on " + c.target.source + ", found: " + error);
    }
    case K::Call: {
      Component* comp = nullptr;
      if (c.operation.object.empty()) {
        comp = firstComponent(c.operation.type);
      } else if (SceneObject* o = engine_.world().find(c.operation.object)) {
        // The named object's own component, as conditions read it: never another object's of that type.
        const TypeInfo* t = TypeRegistry::global().find(c.operation.type);
        for (auto& each : o->components())
          if (each->alive() && t && t->isInstance && t->isInstance(*each)) {
            comp = each.get();
            break;
          }
      }
      if (!comp)
        failExpect(c,
                   "expected a " + c.operation.type +
                       (c.operation.object.empty() ? " in the scene" : " on \"" + c.operation.object + "\"") +
                       ", found none");
      // No frame runs here, so whatever the operation starts over time advances only with later
      // commands that run frames.
      comp->callOperation(c.operation.field);
      break;
    }
    case K::Key:
      // Press and release get a frame each. Input takes one back-key change per frame, so a
      // release pushed together with the press would wait in the queue for the following frame.
      engine_.input().pushBackKey(true);
      frame();
      engine_.input().pushBackKey(false);
      frame();
      break;
    case K::Network:
      engine_.device().setNetworkReachable(c.on);
      if (onNetwork) onNetwork(c.on);
      break;
    // Looks once at the present state and runs no frame.
    case K::Expect: {
      Outcome o = evaluate(*c.condition);
      if (!o.holds) failExpect(c, "expected " + o.expected + ", found " + o.found);
      break;
    }
    // The condition is tested before the first frame and again after each one, so with 2 s it gets
    // up to 121 looks over 120 frames. The loop must stop at the first success and keep that
    // outcome: a `played` condition clears its list when it holds, and asking again would fail.
    case K::Await: {
      long long budget = framesFor(c.seconds);
      Outcome o = evaluate(*c.condition);
      long long waited = 0;
      for (; !o.holds && waited < budget; ++waited) {
        frame();
        o = evaluate(*c.condition);
      }
      if (!o.holds)
        failExpect(c, "not within " + num(c.seconds) + " s: expected " + o.expected + ", found " + o.found);
      // With notBefore at 1 s the limit is 60 frames; a condition that held after 45 fails as too
      // soon, reported as 0.75 s. A notBefore of 0 never fails, as waited cannot be below it.
      if (waited < framesFor(c.notBefore))
        failExpect(c, "too soon: " + o.expected + " after " +
                          num(static_cast<double>(waited) * kFrameSeconds) + " s, expected no sooner than " +
                          num(c.notBefore) + " s");
      break;
    }
    // Clearing the log lines leaves lastLog_ and logCount_ alone, so a later failure message can
    // still quote a line from before.
    case K::Forget:
      if (c.text == "played")
        playedSince_.clear();
      else
        logLines_.clear();
      break;
    // The condition is tested before each pass, so the body may not run at all. Using up the count
    // without meeting the condition is no failure; a script that cares needs an expect afterwards.
    case K::Repeat:
      for (long long i = 0; i < c.count; ++i) {
        if (c.condition && evaluate(*c.condition).holds) break;
        execute(c.body);
      }
      break;
  }
}

// ---- pointer ----

Vec2 ScriptRunner::screenPoint(const ScriptTarget& t, const ScriptCommand& c) {
  // Tries the collider's centre, then the interface rectangle's centre, then the object's own
  // position. The rectangle's centre is already in screen pixels and must not go through the
  // camera, unlike the others, which are world positions.
  Camera& cam = engine_.camera();
  if (t.kind == ScriptTarget::Kind::Point) return cam.worldToScreen(t.point);
  SceneObject* o = findObject(t);
  if (!o) scriptError(c, "pointer target " + t.source + " cannot be found");
  if (auto p = engine_.physics().colliderCenter(*o)) return cam.worldToScreen(*p);
  if (auto p = engine_.ui().rectCenter(*o)) return *p;
  return cam.worldToScreen(o->transform().position().xy());
}

void ScriptRunner::pointerDown(const ScriptTarget& t, const ScriptCommand& c) {
  // Remembered because pointerUp() has no target of its own and a move starts from here.
  pointer_ = screenPoint(t, c);
  pointerIsDown_ = true;
  engine_.input().pushDown(kPointerId, pointer_);
  frame();
}

void ScriptRunner::pointerMove(const ScriptTarget& t, double seconds, const ScriptCommand& c) {
  // At least one step, so a move of zero seconds jumps to the target in a single frame and the
  // division below never has a zero divisor.
  long long steps = std::max<long long>(1, framesFor(seconds));
  Vec2 from = pointer_;
  for (long long i = 1; i <= steps; ++i) {
    // Looked up again each frame: the target may itself be moving.
    Vec2 to = screenPoint(t, c);
    // Interpolates from the fixed starting point, not from the previous step. With 6 steps the
    // fractions run 1/6, 2/6 and so on up to 1, so the last step lands on the target as found in
    // that frame.
    pointer_ = lerp(from, to, static_cast<float>(i) / static_cast<float>(steps));
    engine_.input().pushMove(kPointerId, pointer_);
    frame();
  }
}

void ScriptRunner::pointerUp() {
  pointerIsDown_ = false;
  // Releases wherever the last press or move left the pointer.
  engine_.input().pushUp(kPointerId, pointer_);
  frame();
}

// ---- lookups ----

Component* ScriptRunner::firstComponent(const std::string& type) {
  if (Component* c = engine_.world().findComponent(type, false)) return c;
  return engine_.world().findComponent(type, true);
}

// Resolves in this order: static field, named object, the type's global instance, first component
// in the world. A named object that is missing or lacks the component gives false, with no
// fallback to the later choices. Callers must go by the return value, because a static field
// succeeds with a null self.
bool ScriptRunner::fieldOwner(const ScriptFieldPath& f, const FieldInfo*& field, void*& self) {
  const TypeInfo* t = TypeRegistry::global().find(f.type);
  field = t ? t->field(f.field) : nullptr;
  self = nullptr;
  if (!field) return false;
  if (field->isStatic) return true;
  if (!f.object.empty()) {
    // The first component of that type (or one derived from it) on the named object.
    if (SceneObject* o = engine_.world().find(f.object))
      for (auto& c : o->components())
        if (c->alive() && t->isInstance && t->isInstance(*c)) {
          self = c.get();
          break;
        }
  } else if (t->globalInstance) {
    self = t->globalInstance();
  } else {
    self = firstComponent(f.type);
  }
  return self != nullptr;
}

SceneObject* ScriptRunner::findObject(const ScriptTarget& t) {
  switch (t.kind) {
    case ScriptTarget::Kind::Name:
      return engine_.world().find(t.name);
    case ScriptTarget::Kind::Field: {
      const FieldInfo* f = nullptr;
      void* self = nullptr;
      if (!fieldOwner(t.field, f, self)) return nullptr;
      SceneObject* o = f->objectAt(self, t.field.index);
      // A field can still point to an object that is no longer alive; that counts as not found.
      return o && o->alive() ? o : nullptr;
    }
    case ScriptTarget::Kind::Point:
      // A bare point names no object, so conditions on one report that there is none.
      return nullptr;
  }
  return nullptr;
}

// Reads the current state without running a frame. Calling it repeatedly changes nothing, except
// that a `played` condition that holds empties the clip list.
ScriptRunner::Outcome ScriptRunner::evaluate(const ScriptCondition& c) {
  using K = ScriptCondition::Kind;
  Outcome o;
  switch (c.kind) {
    case K::Scene: {
      const std::string& now = engine_.scenes().currentName();
      o.holds = now == c.text;
      o.expected = "scene " + quote(c.text);
      o.found = now.empty() ? "no scene" : "scene " + quote(now);
      break;
    }
    case K::Active:
    case K::Inactive: {
      bool wantActive = c.kind == K::Active;
      o.expected = c.target.source + (wantActive ? " active" : " inactive");
      SceneObject* obj = findObject(c.target);
      // A missing object satisfies neither condition: `inactive` needs an object that exists.
      if (!obj) {
        o.found = "no such object";
        break;
      }
      bool active = obj->activeInHierarchy();
      o.holds = active == wantActive;
      o.found = active ? "it active" : "it inactive";
      break;
    }
    case K::Value: {
      std::string name = (c.field.object.empty() ? "" : quote(c.field.object) + ".") + c.field.type + "." +
                         c.field.field +
                         (c.field.index >= 0 ? "[" + std::to_string(c.field.index) + "]" : "");
      o.expected = name + " = " + c.value.describe();
      const FieldInfo* f = nullptr;
      void* self = nullptr;
      if (!fieldOwner(c.field, f, self)) {
        o.found = "no " + c.field.type +
                  (c.field.object.empty() ? " in the scene" : " on " + quote(c.field.object));
        break;
      }
      nlohmann::json v = f->get(self).value;
      if (c.field.index >= 0) {
        auto i = static_cast<size_t>(c.field.index);
        // An index past the end, or on a value that is no array, yields null: index 5 of a
        // three-element array is reported as "= null" and matches no kind below.
        v = v.is_array() && i < v.size() ? nlohmann::json(v[i]) : nlohmann::json();
      }
      o.found = name + " = " + v.dump();
      // Types must match before values are compared, so the text "1" never equals the number 1.
      // The test also guards the get calls, which throw on a wrong type.
      switch (c.value.kind) {
        case ScriptValue::Kind::Number:
          o.holds = v.is_number() && std::fabs(v.get<double>() - c.value.number) <= kValueTolerance;
          break;
        case ScriptValue::Kind::Bool:
          o.holds = v.is_boolean() && v.get<bool>() == c.value.flag;
          break;
        case ScriptValue::Kind::Text:
          o.holds = v.is_string() && v.get<std::string>() == c.value.text;
          break;
      }
      break;
    }
    case K::Position: {
      o.expected = c.target.source + " at " + pointText(c.point) + " (within " + num(c.tolerance) + ")";
      SceneObject* obj = findObject(c.target);
      if (!obj) {
        o.found = "no such object";
        break;
      }
      Vec2 p = obj->transform().position().xy();
      // Each axis is compared separately, so the accepted area is a square: with tolerance 1, an
      // object off by 0.9 on both axes passes although it is about 1.27 away.
      o.holds = std::fabs(p.x - c.point.x) <= c.tolerance && std::fabs(p.y - c.point.y) <= c.tolerance;
      o.found = "it at " + pointText(p);
      break;
    }
    case K::Under: {
      o.expected = c.target.source + " under " + c.target2.source;
      SceneObject* item = findObject(c.target);
      SceneObject* owner = findObject(c.target2);
      if (!item || !owner) {
        o.found = !item ? "no object " + c.target.source : "no object " + c.target2.source;
        break;
      }
      // Climbs the whole chain of parents, so a grandparent counts too, but an object is never
      // under itself. The message below names only the direct parent.
      for (SceneObject* p = item->parent(); p && !o.holds; p = p->parent()) o.holds = p == owner;
      o.found = item->parent() ? "its parent " + quote(item->parent()->path()) : "it a root object";
      break;
    }
    case K::Played: {
      o.expected = "clip " + quote(c.text) + " played";
      o.holds = std::find(playedSince_.begin(), playedSince_.end(), c.text) != playedSince_.end();
      if (o.holds) {
        // Success uses up the whole list, not just the matching clip. If "a" and "b" both started,
        // asking for "a" makes a following question about "b" fail unless it starts again.
        playedSince_.clear();
      } else {
        std::string list;
        for (auto& p : playedSince_) list += (list.empty() ? "" : ", ") + quote(p);
        o.found = list.empty() ? "no clip played" : "only " + list;
      }
      break;
    }
    case K::Log: {
      o.expected = "log line " + quote(c.text);
      // A line stays found however often it is asked for, until a forget command clears the set.
      o.holds = logLines_.count(c.text) != 0;
      o.found = logCount_ == 0 ? "no log lines" : "the last log line " + quote(lastLog_);
      break;
    }
    case K::Setting: {
      SettingsStore& s = engine_.settings();
      o.expected = "setting " + quote(c.text) + " = " + std::to_string(c.integer);
      // A missing key fails the condition outright, so whatever getInt gives for an absent setting
      // is never compared, even when the script expects 0.
      if (!s.hasKey(c.text)) {
        o.found = "no such setting";
        break;
      }
      int v = s.getInt(c.text);
      o.holds = v == c.integer;
      o.found = "setting " + quote(c.text) + " = " + std::to_string(v);
      break;
    }
  }
  return o;
}

void ScriptRunner::failExpect(const ScriptCommand& c, const std::string& what) {
  throw Stop{
      {ScriptResult::Status::Failed, c.line, "expect failed: " + c.where + ": " + c.source + ": " + what}};
}

// Serves the checks before the run and also lookups during it, such as a pointer target that
// cannot be found, so from run() this status does not mean that nothing was executed.
void ScriptRunner::scriptError(const ScriptCommand& c, const std::string& what) {
  throw Stop{{ScriptResult::Status::ScriptError, c.line, "script error: " + c.where + ": " + what}};
}

}  // namespace engine
