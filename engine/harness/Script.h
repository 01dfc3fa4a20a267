#pragma once
// A playthrough script, parsed in full before anything runs so that a typo fails before the first frame.
// The language is described in content/README.md ("Playthrough scripts").
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// `Type.field`, `Type.field[i]` or `Type.Operation`; `"Name".Type.field` reads the first component of that
/// type on the named object instead of the first one in the scene.
struct ScriptFieldPath {
  std::string object;  // empty: the first component of `type` in the scene
  std::string type;
  std::string field;
  int index = -1;  // -1: no list index
};

/// What a pointer command aims at, or what a condition looks at.
struct ScriptTarget {
  enum class Kind { Name, Field, Point };
  Kind kind = Kind::Name;
  std::string name;       // Kind::Name
  ScriptFieldPath field;  // Kind::Field
  Vec2 point;             // Kind::Point, world units
  std::string source;     // as written, for messages
};

struct ScriptValue {
  enum class Kind { Number, Bool, Text };
  Kind kind = Kind::Number;
  double number = 0;
  bool flag = false;
  std::string text;
  [[nodiscard]] std::string describe() const;
};

struct ScriptCondition {
  enum class Kind { Scene, Active, Inactive, Value, Position, Played, Log, Setting, Under };
  Kind kind = Kind::Scene;
  std::string text;       // scene name, clip, log line or settings key
  ScriptTarget target;    // active, inactive, position, under (the item)
  ScriptTarget target2;   // under (the owner)
  ScriptFieldPath field;  // value
  ScriptValue value;      // value
  Vec2 point;             // position
  float tolerance = 0.01f;
  int integer = 0;     // setting
  std::string source;  // as written
};

struct ScriptCommand {
  enum class Kind {
    Start,
    Wait,
    Frames,
    Down,
    Move,
    Up,
    Tap,
    Drag,
    Click,
    Call,
    Key,
    Network,
    Expect,
    Await,
    Repeat,
    Forget
  };
  Kind kind = Kind::Wait;
  int line = 0;        // in the script that was run: for a command of an included file, the include's line
  std::string where;   // for messages: "line 12", or "parts/menu.script line 3, included from line 12"
  std::string source;  // the line as written, without its comment
  std::string text;    // start: the scene name; forget: "played" or "log"
  ScriptTarget target, target2;
  ScriptFieldPath operation;                 // call: type and operation name (in `field`)
  double seconds = 0;                        // wait, move, drag, await
  double notBefore = 0;                      // await MIN..MAX: the condition may not hold sooner
  long long count = 0;                       // frames, repeat
  bool on = false;                           // network
  std::optional<ScriptCondition> condition;  // expect, await, repeat ... until
  std::vector<ScriptCommand> body;           // repeat
};

class Script {
 public:
  static constexpr int kMaxRepeatDepth = 64;
  static constexpr double kMaxSeconds = 86400;          // wait, move, drag, await
  static constexpr long long kMaxCount = 60LL * 86400;  // frames and repeats: a day of frames
  static constexpr int kMaxIncludeDepth = 16;
  /// A script and every file it includes, counted each time it is included.
  static constexpr std::uintmax_t kMaxTotalBytes = 4 * 1024 * 1024;
  /// The whole script, every repeat run to its count and every await to its time out: a week of frames.
  static constexpr long long kMaxTotalFrames = 7 * kMaxCount;

  /// The whole script, or nullopt with `error` as "line N: problem" (or, for a problem inside an included
  /// file, "FILE line M, included from line N: problem"); `errorLine` is the line of this text. `file` is
  /// where the text was read from: `include` paths are relative to its folder, and a text without a file
  /// cannot include.
  static std::optional<Script> parse(std::string_view text, std::string& error, int& errorLine,
                                     const std::filesystem::path& file = {});

  [[nodiscard]] const std::vector<ScriptCommand>& commands() const { return commands_; }
  /// The most frames the script can run: every repeat to its count, every await to its time out (a
  /// command that runs no frame counts as one).
  [[nodiscard]] long long worstCaseFrames() const;

 private:
  std::vector<ScriptCommand> commands_;
};

}  // namespace engine
