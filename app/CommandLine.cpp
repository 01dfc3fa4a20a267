/*
 * Turns the argument list into one CommandLine value, or into an error text, in two steps. The
 * loop in parse reads the flags left to right, with the number helpers checking their values; the
 * checks after it judge combinations and settle the mode. That split lets `--scene X --watch` and
 * `--watch --scene X` mean the same. Nothing here tests that a path exists. seedToPlay depends on
 * the settled mode, so it is asked after parse.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace app {
namespace {

// True when the whole string is one decimal integer that fits a long long. The end pointer has to
// reach the end of the string, so "12px" fails although 12 is already in `out`. A minus sign is
// accepted, so callers check the range themselves; a plus sign or a leading space is not.
bool toInt(const std::string& s, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

bool toSeconds(const std::string& s, double& out) {
  // The fixed format leaves an exponent unread, so "1e3" stops after the 1 and fails the end test.
  // from_chars also reads "inf" and "nan", which isfinite turns away.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::fixed);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size() && std::isfinite(out) && out >= 0;
}

bool toSize(const std::string& s, int& w, int& h) {
  size_t x = s.find('x');
  if (x == std::string::npos) return false;
  long long a = 0, b = 0;
  // "1280x720" splits into "1280" and "720". A second x stays in the right half, so "1x2x3" fails
  // in toInt, as does an empty half.
  if (!toInt(s.substr(0, x), a) || !toInt(s.substr(x + 1), b)) return false;
  // Checked while still long long, so the casts below cannot lose digits; w and h stay untouched
  // on failure.
  if (a <= 0 || b <= 0 || a > 16384 || b > 16384) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

/// Four whole numbers of pixels, 0 or more, separated by commas.
bool toInsets(const std::string& s, std::array<int, 4>& out) {
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    size_t comma = s.find(',', start);
    // True when a comma is missing after one of the first three numbers or present after the
    // fourth: "0,90,0" fails at i = 2, "1,2,3,4,5" at i = 3.
    if ((i < 3) == (comma == std::string::npos)) return false;
    long long n = 0;
    if (!toInt(s.substr(start, i < 3 ? comma - start : std::string::npos), n) || n < 0 || n > 16384)
      return false;
    out[static_cast<size_t>(i)] = static_cast<int>(n);
    // After the fourth number comma is npos and this wraps to 0, a value that goes unused because
    // the loop ends.
    start = comma + 1;
  }
  return true;
}

}  // namespace

// Written by hand and not read by parse: a new flag has to be entered in both places.
std::string CommandLine::usage() {
  return "usage:\n"
         "  kitchen [--scene NAME [--watch]] [--fullscreen] [--size WxH] [--content DIR] [--settings FILE]\n"
         "          [--offline] [--verbose] [--software-renderer] [--exit-after-first-frame]\n"
         "          [--icon-server URL] [--safe-area LEFT,TOP,RIGHT,BOTTOM]\n"
         "  kitchen --headless --script FILE [--trace FILE] [--seed N] [--settings FILE] [--offline]\n"
         "          [--content DIR]\n"
         "  kitchen --screenshot OUT.png --scene NAME [--at SECONDS] [--script FILE] [--size WxH]\n"
         "          [--settings FILE] [--content DIR]\n"
         "  kitchen --check-content [--missing-ok NAME,...] [--content DIR]\n"
         "  kitchen --schema\n"
         "  kitchen --help\n"
         "\n"
         "  --headless         run without a window, 60 frames per simulated second, as fast as possible\n"
         "  --script FILE      playthrough script to run (headless and screenshots)\n"
         "  --trace FILE       write the trace (JSON lines) to FILE; none without it\n"
         "  --seed N           seed of the random generator (default 1; a window: a new one at each start)\n"
         "  --settings FILE    settings file (default: the user's data folder; screenshots: none kept)\n"
         "  --offline          the network is unreachable\n"
         "  --content DIR      content folder (default: beside the executable, else the source tree)\n"
         "  --scene NAME       first scene (default: build scene 0)\n"
         "  --watch            with --scene in a window: reload the scene when its files change\n"
         "  --fullscreen       open the window full screen\n"
         "  --verbose          log lines to stderr too (a release build's window logs to kitchen.log\n"
         "                     in the user's data folder)\n"
         "  --software-renderer  draw with SDL's software renderer instead of OpenGL\n"
         "  --exit-after-first-frame  quit once the first frame is shown, after writing the line\n"
         "                     \"first frame shown\" to stdout (start-up measurements)\n"
         "  --size WxH         window or screenshot size in pixels\n"
         "  --screenshot FILE  render one picture to a PNG file and exit\n"
         "  --at SECONDS       seconds of play before the screenshot (without --script)\n"
         "  --check-content    load every scene and template of the build and check the scenes the game\n"
         "                     names; exit 1 on any problem\n"
         "  --missing-ok NAMES  scenes (comma-separated) --check-content lets be missing from the build\n"
         "  --schema           print a JSON Schema of scene files and every component's fields\n"
         "  --icon-server URL  address of the promoted apps' list (default: the content's; \"\" for none)\n"
         "  --safe-area L,T,R,B  play a phone with cut-outs: pixels lost at the left, top, right and\n"
         "                     bottom edges (window, headless and screenshots)\n"
         "  --help             this text\n";
}

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
  CommandLine c;
  bool headless = false, check = false, schema = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the current flag's value and steps i past it, so the loop does
    // not read it as a flag. Text that starts with dashes is taken too: `--script --trace` gives a
    // script named "--trace".
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    // Help wins at once: later arguments and the combination checks are skipped, though an error
    // in an earlier argument has already been returned.
    if (a == "--help" || a == "-h") {
      c.mode = Mode::Help;
      return c;
    } else if (a == "--headless") {
      headless = true;
    } else if (a == "--script") {
      if (!value(c.script)) return std::nullopt;
    } else if (a == "--trace") {
      if (!value(c.trace)) return std::nullopt;
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      long long n = 0;
      // The range is tested in 64 bits because the cast to uint32_t would wrap: 4294967296 would
      // become seed 0.
      if (!toInt(v, n) || n < 0 || n > 0xffffffffLL) {
        error = "--seed: expected a whole number from 0 to 4294967295, found \"" + v + "\"";
        return std::nullopt;
      }
      c.seed = static_cast<uint32_t>(n);
    } else if (a == "--settings") {
      if (!value(c.settings)) return std::nullopt;
    } else if (a == "--offline") {
      c.offline = true;
    } else if (a == "--content") {
      if (!value(c.content)) return std::nullopt;
    } else if (a == "--scene") {
      if (!value(c.scene)) return std::nullopt;
    } else if (a == "--fullscreen") {
      c.fullscreen = true;
    } else if (a == "--software-renderer") {
      c.softwareRenderer = true;
    } else if (a == "--exit-after-first-frame") {
      c.exitAfterFirstFrame = true;
    } else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      if (!toSize(v, c.width, c.height)) {
        error = "--size: expected WIDTHxHEIGHT in pixels, found \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--screenshot") {
      if (!value(c.screenshot)) return std::nullopt;
    } else if (a == "--watch") {
      c.watch = true;
    } else if (a == "--verbose") {
      c.verbose = true;
    } else if (a == "--check-content") {
      check = true;
    } else if (a == "--schema") {
      schema = true;
    } else if (a == "--missing-ok") {
      if (!value(v)) return std::nullopt;
      // Empty pieces are dropped: "A,,B," gives A and B. The bound is <= because a trailing comma
      // puts start at v.size(), where substr is still valid and gives an empty name.
      for (size_t start = 0; start <= v.size();) {
        size_t comma = v.find(',', start);
        std::string name = v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!name.empty()) c.missingOk.push_back(name);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    } else if (a == "--at") {
      if (!value(v)) return std::nullopt;
      double s = 0;
      if (!toSeconds(v, s)) {
        error = "--at: expected seconds (a decimal, 0 or more), found \"" + v + "\"";
        return std::nullopt;
      }
      c.at = s;
    } else if (a == "--icon-server") {
      if (!value(v)) return std::nullopt;
      c.iconServer = v;
    } else if (a == "--safe-area") {
      if (!value(v)) return std::nullopt;
      // toInsets can fill some entries before it fails, so it works on a local array and
      // c.safeArea is set after success.
      std::array<int, 4> insets{};
      if (!toInsets(v, insets)) {
        error = "--safe-area: expected LEFT,TOP,RIGHT,BOTTOM in whole pixels, found \"" + v + "\"";
        return std::nullopt;
      }
      c.safeArea = insets;
    } else {
      error = "unknown flag \"" + a + "\"";
      return std::nullopt;
    }
  }
  // Each bool counts as 0 or 1, so `--headless --schema` adds up to 2. The mode choices below rely
  // on at most one of the four being set.
  if (int modes = headless + !c.screenshot.empty() + check + schema; modes > 1) {
    error = "--headless, --screenshot, --check-content and --schema do not go together";
    return std::nullopt;
  }
  if (!c.missingOk.empty() && !check) {
    error = "--missing-ok goes with --check-content";
    return std::nullopt;
  }
  // c.mode is not settled yet, so a window is recognised by the absence of the other four.
  if (c.watch && (headless || !c.screenshot.empty() || check || schema || c.scene.empty())) {
    error = "--watch needs a window and --scene NAME";
    return std::nullopt;
  }
  if (check || schema) {
    if (!c.script.empty()) {
      error = "--script needs --headless or --screenshot";
      return std::nullopt;
    }
    c.mode = check ? Mode::CheckContent : Mode::Schema;
    return c;
  }
  if (headless) {
    c.mode = Mode::Headless;
    if (c.script.empty()) {
      error = "--headless needs --script FILE";
      return std::nullopt;
    }
  } else if (!c.screenshot.empty()) {
    c.mode = Mode::Screenshot;
    // `at` is an optional, so `--at 0` counts as given too.
    if (c.at && !c.script.empty()) {
      error = "--at and --script do not go together (the script decides when the picture is taken)";
      return std::nullopt;
    }
  } else if (!c.script.empty()) {
    error = "--script needs --headless or --screenshot";
    return std::nullopt;
  }
  return c;
}

uint32_t CommandLine::seedToPlay(uint32_t entropy) const {
  // Tests whether a seed was given, not its value, so `--seed 0` plays seed 0 in a window too.
  if (seed) return *seed;
  return mode == Mode::Window ? entropy : 1;
}

}  // namespace app
