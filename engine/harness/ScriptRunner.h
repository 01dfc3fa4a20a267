#pragma once
// Runs a playthrough script against an engine, one frame of 1/60 s at a time, and reports the outcome as
// a value (the executable turns it into its exit status; tests look at it directly).
//
// The first scene: a `start "SCENE"` command loads that scene; otherwise build scene 0 is loaded, unless
// a scene is already running or there is no build list (then the world runs as it is).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/harness/Script.h"

namespace engine {

class Engine;
class SceneObject;
class Component;
struct FieldInfo;

struct ScriptResult {
  enum class Status {
    Passed,       // ran to its end, or the game quit
    Failed,       // an expect failed or an await timed out: "expect failed: line N: ..."
    ScriptError,  // the script itself is wrong: "script error: line N: ..."
  };
  Status status = Status::Passed;
  int line = 0;
  std::string message;
  bool quit = false;  // the game asked to quit; the rest of the script was skipped

  [[nodiscard]] bool passed() const { return status == Status::Passed; }
  /// 0, 1 or 2, as the headless executable exits.
  [[nodiscard]] int exitCode() const;
};

class ScriptRunner {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  /// Listens to the engine's trace from now on (`log` and `played` conditions see what follows).
  explicit ScriptRunner(Engine& engine);
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  /// Parses the script and checks every type, field and operation it names. On a ScriptError result
  /// nothing has run.
  /// `file` is where the text was read from (what `include` is relative to); a text without one cannot
  /// include.
  ScriptResult load(std::string_view text, const std::filesystem::path& file = {});
  /// Runs the loaded script.
  ScriptResult run();
  /// load, then run if it loaded.
  ScriptResult runText(std::string_view text, const std::filesystem::path& file = {});

  /// Told of `network on` / `network off` (true: reachable), after the device was switched.
  std::function<void(bool reachable)> onNetwork;
  /// Called after each frame the script runs (a window shows it; a benchmark reads the memory).
  std::function<void()> afterFrame;

  [[nodiscard]] uint64_t framesRun() const { return frames_; }

 private:
  struct Outcome;  // the condition check's verdict and what it found
  struct Stop;     // unwinds the run with a result

  void checkNames(const std::vector<ScriptCommand>& commands);
  void checkField(const ScriptFieldPath& f, const ScriptCommand& c);
  void loadFirstScene();
  void execute(const std::vector<ScriptCommand>& commands);
  void execute(const ScriptCommand& c);
  void frame();
  void stopIfQuitting();
  void runFrames(long long n);
  [[nodiscard]] static long long framesFor(double seconds);

  // Pointer.
  Vec2 screenPoint(const ScriptTarget& t, const ScriptCommand& c);
  void pointerDown(const ScriptTarget& t, const ScriptCommand& c);
  void pointerMove(const ScriptTarget& t, double seconds, const ScriptCommand& c);
  void pointerUp();

  // Lookups. Each returns nullptr when the scene has no such thing.
  SceneObject* findObject(const ScriptTarget& t);
  /// The instance a field of `type` is read from (nullptr for a static field); false if none exists.
  bool fieldOwner(const ScriptFieldPath& f, const FieldInfo*& field, void*& self);
  Component* firstComponent(const std::string& type);

  Outcome evaluate(const ScriptCondition& c);
  [[noreturn]] void failExpect(const ScriptCommand& c, const std::string& what);
  [[noreturn]] void scriptError(const ScriptCommand& c, const std::string& what);

  Engine& engine_;
  std::optional<Script> script_;
  int traceListener_ = 0;
  // What `log` and `played` can still ask about, each line and clip once: a run of hours logs and plays
  // the same few things over and over.
  std::unordered_set<std::string> logLines_;  // every distinct log line since the start
  std::string lastLog_;
  std::uint64_t logCount_ = 0;
  std::vector<std::string> playedSince_;  // distinct clips since a `played` condition last held, in order
  bool pointerIsDown_ = false;
  Vec2 pointer_;  // screen pixels
  uint64_t frames_ = 0;
};

}  // namespace engine
