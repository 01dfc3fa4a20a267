#pragma once
// The executable's flags. Parsing only: main decides what to do with them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
  enum class Mode { Window, Headless, Screenshot, CheckContent, Schema, Help };
  Mode mode = Mode::Window;
  std::string script;                  // --script
  std::string trace;                   // --trace
  std::optional<uint32_t> seed;        // --seed; none: see seedToPlay
  std::string settings;                // --settings (empty: the user's data folder)
  bool offline = false;                // --offline
  std::string content;                 // --content (empty: found beside the executable or in the source tree)
  std::string scene;                   // --scene
  bool fullscreen = false;             // --fullscreen
  bool exitAfterFirstFrame = false;    // --exit-after-first-frame (start-up measurements)
  bool softwareRenderer = false;       // --software-renderer
  int width = 0, height = 0;           // --size WxH (0: the mode's default)
  std::string screenshot;              // --screenshot OUT.png
  std::optional<double> at;            // --at SECONDS
  bool watch = false;                  // --watch: reload the --scene when its files change
  bool verbose = false;                // --verbose: log lines to stderr too (a release window logs to a file)
  std::vector<std::string> missingOk;  // --missing-ok A,B: scenes --check-content lets be missing
  std::optional<std::array<int, 4>> safeArea;  // --safe-area LEFT,TOP,RIGHT,BOTTOM: insets in pixels
  std::optional<std::string> iconServer;       // --icon-server URL (empty: no icons); none: the content's

  /// The flags, or nullopt with `error` set (the caller prints usage and exits 2).
  static std::optional<CommandLine> parse(const std::vector<std::string>& args, std::string& error);
  static std::string usage();

  /// The random generator's seed. Headless runs, screenshots and checks take `--seed` or 1, so they repeat
  /// exactly; a window played by a child takes `--seed` or `entropy`, so the grown-ups' gate and the shop's
  /// customers differ from one start to the next and a child cannot learn the gate's digits.
  [[nodiscard]] uint32_t seedToPlay(uint32_t entropy) const;
};

}  // namespace app
