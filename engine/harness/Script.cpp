/*
 * Turns the text of a playthrough script into a checked list of commands, or into one error
 * message with its line. Each line is cut into tokens, command() picks the form by the first word,
 * and condition(), target() and fieldPath() read the parts that commands share. ScriptReader
 * drives this line by line and holds the state that spans files: open repeats, files being read
 * and bytes used. Problems are thrown without a position; read() knows the line, and Script::parse
 * turns the exception into its error results. Last, parse adds up the worst-case frames, since the
 * limits on single lines do not bound nested repeats.
 */
#include "engine/harness/Script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/FromChars.h"

namespace engine {
namespace {

// One word or quoted text. Parts cut out of a token are wrapped again as Token{part}, which leaves
// `quoted` false, so they pass through the same checks as plain words.
struct Token {
  std::string text;
  bool quoted = false;
  std::string suffix;  // ".Type.field" written right after a closing quote
};

// Carries no line number, because the helpers that throw it do not know theirs; ScriptReader::read
// catches it and records the line.
struct SyntaxError {
  std::string message;
};

// Being noreturn lets callers go on without a return after a failed check, as number() does when
// it dereferences its optional.
[[noreturn]] void fail(std::string message) {
  throw SyntaxError{std::move(message)};
}

/// Splits a line into words and double-quoted texts (with \" and \\ escapes); `#` outside quotes ends it.
std::vector<Token> tokenize(std::string_view line, std::string& source) {
  // A quote also ends a plain word, so ab"c" gives two tokens. For `tap "Play"  # go` the tokens
  // are tap and Play, and `source` becomes `tap "Play"`.
  std::vector<Token> out;
  size_t i = 0, end = line.size();
  while (i < end) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') {
      end = i;
      break;
    }
    Token t;
    if (c == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        // A backslash escapes just a quote or another backslash; before anything else it stays in
        // the text as an ordinary character.
        if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          t.text.push_back(line[i++]);
        } else if (d == '"') {
          closed = true;
          break;
        } else {
          t.text.push_back(d);
        }
      }
      if (!closed) fail("a text in double quotes is not closed");
      // "Name".Type.field: a named object's component field.
      if (i < line.size() && line[i] == '.')
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#' &&
               line[i] != '"')
          t.suffix.push_back(line[i++]);
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#' &&
             line[i] != '"')
        t.text.push_back(line[i++]);
    }
    out.push_back(std::move(t));
  }
  // `end` is the position of the comment sign, or the line's length without one, so the stored
  // source drops the comment; the blanks around it are trimmed next.
  source = std::string(line.substr(0, end));
  while (!source.empty() && (source.back() == ' ' || source.back() == '\t' || source.back() == '\r'))
    source.pop_back();
  size_t first = source.find_first_not_of(" \t");
  source = first == std::string::npos ? std::string() : source.substr(first);
  return out;
}

/// Plain decimals only ("2", "-0.5"): no exponents, no hexadecimal, no infinities.
std::optional<double> decimal(std::string_view s) {
  if (s.empty()) return std::nullopt;
  double v = 0;
  // The fixed format stops at an exponent, so "1e3" leaves "e3" unread and the check that the
  // whole text was used refuses it. The isfinite check is there because the parser's grammar also
  // takes words such as "inf".
  auto [p, ec] = engine::fromChars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

double number(const Token& t, const char* what) {
  // A quoted "5" is text, not a number, so it is refused here even though its characters would
  // parse.
  auto v = t.quoted ? std::nullopt : decimal(t.text);
  if (!v) fail(std::string("bad number \"") + t.text + "\" (" + what + ")");
  return *v;
}

// Zero is allowed. The upper bound also keeps the later conversion from seconds to a frame count
// well inside a long long.
double seconds(const Token& t) {
  double s = number(t, "seconds");
  if (s < 0) fail("bad number \"" + t.text + "\" (seconds may not be negative)");
  if (s > Script::kMaxSeconds)
    fail("bad number \"" + t.text + "\" (at most " +
         std::to_string(static_cast<long long>(Script::kMaxSeconds)) + " seconds, a day of play)");
  return s;
}

// `most` is inclusive and defaults to a day of frames, 60 * 86400 = 5184000. List indexes pass the
// int maximum instead, because their result is cast to int.
long long count(const Token& t, const char* what, long long most = Script::kMaxCount) {
  long long v = 0;
  const std::string& s = t.text;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Comparing the end pointer refuses trailing characters: "2.5" stops at the dot. A number too
  // large for long long sets ec and gets this same message.
  if (t.quoted || s.empty() || ec != std::errc() || p != s.data() + s.size() || v < 0)
    fail("bad number \"" + s + "\" (" + what + ": a whole number, 0 or more)");
  if (v > most) fail("bad number \"" + s + "\" (" + what + ": at most " + std::to_string(most) + ")");
  return v;
}

// Splits at the first comma, so "1,2,3" fails because "2,3" is not a decimal. It returns nullopt
// rather than throwing, and the callers word the message.
std::optional<Vec2> point(std::string_view s) {
  size_t comma = s.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  auto x = decimal(s.substr(0, comma));
  auto y = decimal(s.substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return Vec2{static_cast<float>(*x), static_cast<float>(*y)};
}

// The cast to unsigned char matters: isalnum is undefined for negative values, which bytes outside
// ASCII can have where char is signed.
bool identifier(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

ScriptFieldPath fieldPath(const Token& t, bool allowIndex) {
  if (t.quoted && !t.suffix.empty()) {
    // The tokenizer starts a suffix with its dot, so one character is dropped. The new token is
    // unquoted, which means the inner call takes the plain path and the recursion stops there.
    Token rest{t.suffix.substr(1)};
    if (t.text.empty() || rest.text.find('.') == std::string::npos)
      fail("expected \"Name\".Type.field, found \"" + t.text + "\"" + t.suffix);
    ScriptFieldPath f = fieldPath(rest, allowIndex);
    f.object = t.text;
    return f;
  }
  std::string_view s = t.text;
  ScriptFieldPath f;
  size_t dot = s.find('.');
  if (t.quoted || dot == std::string_view::npos) fail("expected Type.field, found \"" + t.text + "\"");
  f.type = std::string(s.substr(0, dot));
  std::string_view rest = s.substr(dot + 1);
  // `rest` holds at least the bracket, so back() is valid, and a final ']' must come after it, so
  // the length below cannot wrap. In "tint[2]" br is 4 and the size 7, giving one character, "2";
  // "tint[]" gives an empty index, which count() refuses.
  if (size_t br = rest.find('['); br != std::string_view::npos) {
    if (!allowIndex || rest.back() != ']')
      fail("expected Type.field or Type.field[i], found \"" + t.text + "\"");
    Token idx{std::string(rest.substr(br + 1, rest.size() - br - 2))};
    f.index = static_cast<int>(count(idx, "list index", std::numeric_limits<int>::max()));
    rest = rest.substr(0, br);
  }
  f.field = std::string(rest);
  // Checked after the index is cut off. This is also what refuses a second dot: A.b.c has the
  // field "b.c", which is not an identifier.
  if (!identifier(f.type) || !identifier(f.field)) fail("expected Type.field, found \"" + t.text + "\"");
  return f;
}

// The spelling decides the kind: quoted with a suffix is a field, quoted alone a name, a plain
// word with a comma a point, and any other plain word a field. Because of this order, a comma
// inside a quoted name does not make it a point.
ScriptTarget target(const Token& t, bool allowPoint) {
  ScriptTarget out;
  out.source = t.quoted ? "\"" + t.text + "\"" + t.suffix : t.text;
  if (t.quoted && !t.suffix.empty()) {
    out.kind = ScriptTarget::Kind::Field;
    out.field = fieldPath(t, true);
    return out;
  }
  if (t.quoted) {
    out.kind = ScriptTarget::Kind::Name;
    out.name = t.text;
    return out;
  }
  if (t.text.find(',') != std::string::npos) {
    auto p = point(t.text);
    if (!p) fail("bad point \"" + t.text + "\" (expected x,y)");
    // Tested after parsing, so a malformed point is reported as malformed even where no point
    // would be accepted.
    if (!allowPoint) fail("expected an object (\"Name\" or Type.field), found the point " + t.text);
    out.kind = ScriptTarget::Kind::Point;
    out.point = *p;
    return out;
  }
  out.kind = ScriptTarget::Kind::Field;
  out.field = fieldPath(t, true);
  return out;
}

std::string quotedText(const Token& t, const char* what) {
  if (!t.quoted) fail(std::string("expected ") + what + " in double quotes, found " + t.text);
  return t.text;
}

// Counts the tokens from `from` on. `from` must not exceed the number of tokens, or the unsigned
// subtraction wraps; callers pass the position right after a word they have already found.
void argCount(const std::vector<Token>& tokens, size_t from, size_t min, size_t max,
              const std::string& usage) {
  size_t n = tokens.size() - from;
  if (n < min || n > max) fail("expected `" + usage + "`");
}

// Rebuilds the text from tokens with one space between them. It serves conditions, which are part
// of a line, while a command keeps its whole line as the tokenizer returned it.
std::string joined(const std::vector<Token>& tokens, size_t from, size_t to) {
  std::string s;
  for (size_t i = from; i < to; ++i) {
    if (!s.empty()) s.push_back(' ');
    s += tokens[i].quoted ? "\"" + tokens[i].text + "\"" + tokens[i].suffix : tokens[i].text;
  }
  return s;
}

/// A condition made of tokens[from, end).
ScriptCondition condition(const std::vector<Token>& tokens, size_t from) {
  if (from >= tokens.size()) fail("expected a condition");
  ScriptCondition c;
  c.source = joined(tokens, from, tokens.size());
  const std::string& kind = tokens[from].text;
  if (tokens[from].quoted) fail("expected a condition, found \"" + kind + "\"");
  auto args = [&](size_t min, size_t max, const std::string& usage) {
    argCount(tokens, from + 1, min, max, usage);
  };
  // Null when the condition has no argument. Each branch calls args() with a minimum of at least
  // one before it dereferences this pointer.
  const Token* a = from + 1 < tokens.size() ? &tokens[from + 1] : nullptr;
  if (kind == "scene") {
    args(1, 1, "scene \"SCENE\"");
    c.kind = ScriptCondition::Kind::Scene;
    c.text = quotedText(*a, "a scene name");
  } else if (kind == "active" || kind == "inactive") {
    args(1, 1, kind + " TARGET");
    c.kind = kind == "active" ? ScriptCondition::Kind::Active : ScriptCondition::Kind::Inactive;
    // Points are refused in conditions, because these ask about an object.
    c.target = target(*a, false);
  } else if (kind == "value") {
    args(2, 2, "value Type.field VALUE");
    c.kind = ScriptCondition::Kind::Value;
    c.field = fieldPath(*a, true);  // [i]: one entry of a list, one component of a colour or vector
    // The spelling picks the type of the value: "3" in quotes is text, 3 is a number, and a bare
    // true or false is a flag, while "true" in quotes is text again.
    const Token& v = tokens[from + 2];
    if (v.quoted) {
      c.value.kind = ScriptValue::Kind::Text;
      c.value.text = v.text;
    } else if (v.text == "true" || v.text == "false") {
      c.value.kind = ScriptValue::Kind::Bool;
      c.value.flag = v.text == "true";
    } else {
      c.value.kind = ScriptValue::Kind::Number;
      c.value.number = number(v, "value");
    }
  } else if (kind == "under") {
    args(2, 2, "under TARGET TARGET");
    c.kind = ScriptCondition::Kind::Under;
    c.target = target(*a, false);
    c.target2 = target(tokens[from + 2], false);
  } else if (kind == "position") {
    args(2, 3, "position TARGET x,y [TOLERANCE]");
    c.kind = ScriptCondition::Kind::Position;
    c.target = target(*a, false);
    auto p = tokens[from + 2].quoted ? std::nullopt : point(tokens[from + 2].text);
    if (!p) fail("bad point \"" + tokens[from + 2].text + "\" (expected x,y)");
    c.point = *p;
    // Without a fourth word the tolerance keeps its default from ScriptCondition, 0.01.
    if (from + 3 < tokens.size()) {
      double tol = number(tokens[from + 3], "tolerance");
      if (tol < 0) fail("bad number \"" + tokens[from + 3].text + "\" (a tolerance may not be negative)");
      c.tolerance = static_cast<float>(tol);
    }
  } else if (kind == "played" || kind == "log") {
    args(1, 1, kind + " \"TEXT\"");
    c.kind = kind == "played" ? ScriptCondition::Kind::Played : ScriptCondition::Kind::Log;
    c.text = quotedText(*a, kind == "played" ? "a clip name" : "a log line");
  } else if (kind == "setting") {
    args(2, 2, "setting \"KEY\" VALUE");
    c.kind = ScriptCondition::Kind::Setting;
    c.text = quotedText(*a, "a settings key");
    double v = number(tokens[from + 2], "setting value");
    // The range check comes before the cast because converting an out-of-range double to int is
    // undefined. 3.0 passes as 3, while 3.5 is refused.
    if (v != std::floor(v) || std::fabs(v) > 2147483647.0)
      fail("bad number \"" + tokens[from + 2].text + "\" (settings hold whole numbers)");
    c.integer = static_cast<int>(v);
  } else {
    fail("unknown condition \"" + kind + "\"");
  }
  return c;
}

/// `SECONDS` or `MIN..MAX` at the end of an await: a time out, and the earliest the condition may hold
/// (a bar that fills in 1 s where it should take 4 s fails `await ... 3.5..4.5`).
void awaitTimes(const Token& t, ScriptCommand& c) {
  // For "3.5..4.5" the dots are found at 3, leaving "3.5" and "4.5". A single number has no "..",
  // so notBefore stays 0 and the condition may hold at once.
  size_t dots = t.quoted ? std::string::npos : t.text.find("..");
  if (dots == std::string::npos) {
    c.seconds = seconds(t);
    return;
  }
  c.notBefore = seconds(Token{t.text.substr(0, dots)});
  c.seconds = seconds(Token{t.text.substr(dots + 2)});
  // Equal times are accepted.
  if (c.notBefore > c.seconds) fail("bad times \"" + t.text + "\" (the earliest is after the latest)");
}

/// `forget played` / `forget log`: what came before no longer satisfies `played` or `log`, so that the
/// next one checks what the following commands did (a tap that should pick something up, not an earlier
/// pick).
void forgetCommand(const std::vector<Token>& tokens, ScriptCommand& c) {
  argCount(tokens, 1, 1, 1, "forget played|log");
  if (tokens[1].quoted || (tokens[1].text != "played" && tokens[1].text != "log"))
    fail("expected `forget played` or `forget log`");
  c.kind = ScriptCommand::Kind::Forget;
  c.text = tokens[1].text;
}

// Needs at least one token. It fills in the kind and its arguments; line, where and source are set
// by ScriptReader::read, and a repeat's body is filled by the lines that follow.
ScriptCommand command(const std::vector<Token>& tokens) {
  ScriptCommand c;
  const Token& head = tokens[0];
  const std::string& name = head.text;
  if (head.quoted) fail("expected a command, found \"" + name + "\"");
  auto args = [&](size_t min, size_t max, const std::string& usage) { argCount(tokens, 1, min, max, usage); };
  using K = ScriptCommand::Kind;
  if (name == "start") {
    args(1, 1, "start \"SCENE\"");
    c.kind = K::Start;
    c.text = quotedText(tokens[1], "a scene name");
  } else if (name == "wait") {
    args(1, 1, "wait SECONDS");
    c.kind = K::Wait;
    c.seconds = seconds(tokens[1]);
  } else if (name == "frames") {
    args(1, 1, "frames N");
    c.kind = K::Frames;
    c.count = count(tokens[1], "frames");
  } else if (name == "down" || name == "tap" || name == "click") {
    args(1, 1, name == "down" ? "down TARGET" : name == "tap" ? "tap TARGET" : "click TARGET");
    c.kind = name == "down" ? K::Down : name == "tap" ? K::Tap : K::Click;
    // A click needs an object, while down and tap also accept a point.
    c.target = target(tokens[1], c.kind != K::Click);
  } else if (name == "move") {
    args(2, 2, "move TARGET SECONDS");
    c.kind = K::Move;
    c.target = target(tokens[1], true);
    c.seconds = seconds(tokens[2]);
  } else if (name == "up") {
    args(0, 0, "up");
    c.kind = K::Up;
  } else if (name == "drag") {
    args(3, 3, "drag TARGET TARGET SECONDS");
    c.kind = K::Drag;
    c.target = target(tokens[1], true);
    c.target2 = target(tokens[2], true);
    c.seconds = seconds(tokens[3]);
  } else if (name == "call") {
    args(1, 1, "call Type.Operation");
    c.kind = K::Call;
    c.operation = fieldPath(tokens[1], false);
  } else if (name == "key") {
    args(1, 1, "key back");
    if (tokens[1].text != "back" || tokens[1].quoted)
      fail("unknown key \"" + tokens[1].text + "\" (only back)");
    c.kind = K::Key;
  } else if (name == "network") {
    args(1, 1, "network on|off");
    if (tokens[1].quoted || (tokens[1].text != "on" && tokens[1].text != "off"))
      fail("expected `network on` or `network off`");
    c.kind = K::Network;
    c.on = tokens[1].text == "on";
  } else if (name == "expect") {
    c.kind = K::Expect;
    c.condition = condition(tokens, 1);
  } else if (name == "await") {
    // Checked before back() is read as the time, so that a bare `await` does not take its own name
    // for one. Three tokens are the command, at least one word of condition and the time.
    if (tokens.size() < 3) fail("expected `await CONDITION SECONDS` or `await CONDITION MIN..MAX`");
    c.kind = K::Await;
    awaitTimes(tokens.back(), c);
    // Drops the time but keeps the word await in front, which is why the condition is read from
    // index 1.
    std::vector<Token> cond(tokens.begin(), tokens.end() - 1);
    c.condition = condition(cond, 1);
  } else if (name == "forget") {
    forgetCommand(tokens, c);
  } else if (name == "repeat") {
    if (tokens.size() < 2) fail("expected `repeat N [until CONDITION]`");
    c.kind = K::Repeat;
    c.count = count(tokens[1], "repeat count");
    if (tokens.size() > 2) {
      if (tokens[2].quoted || tokens[2].text != "until") fail("expected `repeat N [until CONDITION]`");
      // For `repeat 5 until` with nothing after it, index 3 is past the end and condition()
      // reports that a condition is expected.
      c.condition = condition(tokens, 3);
    }
  } else {
    fail("unknown command \"" + name + "\"");
  }
  return c;
}

/// The most frames `commands` can run, counting a command that runs none as one (a repeat of calls
/// costs time too), and stopping at `most` + 1. `over` is the first command at which the sum passes `most`.
long long worstCaseFrames(const std::vector<ScriptCommand>& commands, long long most,
                          const ScriptCommand*& over) {
  using K = ScriptCommand::Kind;
  // Counted as the runner counts them, in frames of a float 1/60 s.
  auto framesOf = [](double seconds) {
    // Divides by the float step widened to double, not by an exact 1/60, so that rounding agrees
    // with the runner: 2 s gives 120 frames.
    return static_cast<long long>(std::llround(seconds / static_cast<double>(1.0f / 60.0f)));
  };
  long long total = 0;
  for (const ScriptCommand& c : commands) {
    long long n = 0;
    switch (c.kind) {
      case K::Wait:
      case K::Await:
        n = framesOf(c.seconds);
        break;
      case K::Move:
        n = framesOf(c.seconds) + 1;
        break;
      case K::Drag:
        n = framesOf(c.seconds) + 3;
        break;
      case K::Frames:
        n = c.count;
        break;
      case K::Tap:
      case K::Key:
        n = 2;
        break;
      case K::Repeat: {
        const ScriptCommand* inner = nullptr;
        // The inner culprit is dropped on purpose: when a repeat passes the limit, `over` names
        // the outermost repeat in the list being summed, not a command in its body.
        long long body = worstCaseFrames(c.body, most, inner);
        // The division tests the product before it is made, so it cannot overflow. With most =
        // 36288000 and a body of 120 frames, the quotient is 302400: that count gives exactly
        // 36288000 and passes, and one more gives most + 1. An empty body gives 0 and avoids
        // dividing by zero.
        n = body > 0 && c.count > (most + 1) / body ? most + 1 : c.count * body;
        break;
      }
      default:
        break;
    }
    // The minimum of one applies here to commands such as expect or call, and to a repeat with
    // count 0 or an empty body.
    total += std::max(n, 1LL);
    if (total > most) {
      // Points into the caller's list, so it is valid as long as that list is not changed.
      over = &c;
      return most + 1;
    }
  }
  return total;
}

}  // namespace

std::string ScriptValue::describe() const {
  switch (kind) {
    case Kind::Bool:
      return flag ? "true" : "false";
    case Kind::Text:
      return "\"" + text + "\"";
    case Kind::Number: {
      // Default stream formatting keeps six significant digits and drops trailing zeros: 0.5
      // prints as 0.5 and 1234567 as 1.23457e+06.
      std::ostringstream s;
      s << number;
      return s.str();
    }
  }
  return {};
}

namespace {

/// A problem already placed in its file (inside an included file): the message is complete.
struct PlacedError {
  std::string message;
};

/// The text of an included script: a regular file, within what is left of the total.
std::string readIncluded(const std::filesystem::path& file, std::uintmax_t budget) {
  std::error_code ec;
  auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) fail("cannot read the file " + file.string());
  if (!std::filesystem::is_regular_file(status)) fail(file.string() + " is not a file");
  std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) fail("cannot read the file " + file.string());
  // The size is compared with the budget before the text is allocated, so an oversized file is
  // refused without being read.
  if (size > budget)
    fail("the script and what it includes come to more than " +
         std::to_string(Script::kMaxTotalBytes / (1024 * 1024)) + " MB");
  std::ifstream in(file, std::ios::binary);
  if (!in) fail("cannot read the file " + file.string());
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  // The file may have become shorter since its size was taken; the text is cut to the bytes that
  // arrived.
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

/// The same file reached by any path compares equal (for finding an include loop).
std::filesystem::path canonicalOf(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(file, ec);
  // When the path cannot be resolved, the fallback only tidies it by its spelling, so links are
  // not followed in that case.
  return ec ? file.lexically_normal() : p;
}

/// Reads a script and, through `include`, the files it names, into one list of commands: an included
/// file's commands stand where its `include` stood.
class ScriptReader {
 public:
  using Body = std::vector<ScriptCommand>;

  // The first entry of open_ is the script's own list and stays there throughout, so back() is
  // valid. The given list must outlive the reader, which keeps a pointer to it.
  ScriptReader(Body& commands, const std::filesystem::path& file) : open_{{&commands, 0}} {
    if (file.empty()) return;
    stack_.push_back(canonicalOf(file));
    chain_.push_back(file.filename().generic_string());
  }

  /// One file's lines. `label` names it in messages ("" for the script itself), `file` is where it was
  /// read from (empty: a text without a file), `from` says where it was included from.
  void read(std::string_view text, const std::filesystem::path& file, const std::string& label,
            const std::string& from, int topLine) {
    // The number of lists open when this file begins. Comparing with it keeps an `end` in an
    // included file from closing a repeat of the file that includes it.
    size_t base = open_.size();
    int lineNo = 0;
    auto here = [&] {
      std::string at =
          label.empty() ? "line " + std::to_string(lineNo) : label + " line " + std::to_string(lineNo);
      return from.empty() ? at : at + ", included from " + from;
    };
    size_t pos = 0;
    try {
      while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // Without a further newline, pos moves one past the size and ends the loop. For "a\nb" it
        // goes 0, 2, 4. A text ending in a newline yields one more empty line, which is skipped.
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        // Commands of an included file take the line of the outermost include, so the number
        // refers to the script that was run.
        int runLine = label.empty() ? lineNo : topLine;
        std::string source;
        auto tokens = tokenize(line, source);
        if (tokens.empty()) continue;
        if (!tokens[0].quoted && tokens[0].text == "end") {
          if (tokens.size() != 1) fail("expected `end` alone on its line");
          if (open_.size() == base) fail("`end` without a `repeat`");
          open_.pop_back();
          continue;
        }
        if (!tokens[0].quoted && tokens[0].text == "include") {
          include(tokens, file, label, here(), runLine);
          continue;
        }
        ScriptCommand c = command(tokens);
        c.line = runLine;
        c.where = here();
        c.source = source;
        // any_ is shared by all files of the script, so an included file may hold the `start` if
        // no command came before it. A repeat counts as a command, which rules out `start` inside
        // one.
        if (c.kind == ScriptCommand::Kind::Start && any_) fail("`start` may only be the first command");
        any_ = true;
        // Commands go to the innermost open list alone. The lists around it do not grow meanwhile,
        // so their elements stay in place and the body pointers in open_ remain valid. Appending
        // to an outer list while a repeat is open would break this.
        auto& into = *open_.back().first;
        into.push_back(std::move(c));
        if (into.back().kind == ScriptCommand::Kind::Repeat) {
          // The runner walks the nesting by recursion: a bound keeps a deep script from exhausting the stack.
          if (open_.size() > static_cast<size_t>(Script::kMaxRepeatDepth))
            fail("`repeat` nested deeper than " + std::to_string(Script::kMaxRepeatDepth) + " levels");
          // open_ holds the script's list plus one entry per open repeat, so the check above
          // accepts 64 levels and refuses the 65th. Repeats of including files count too, as they
          // share open_.
          open_.emplace_back(&into.back().body, lineNo);
        }
      }
      // A repeat begun in a file ends in that file, so that a piece reads whole on its own.
      if (open_.size() > base) {
        // Moves the reported line from the end of the file back to the innermost repeat left open.
        lineNo = open_.back().second;
        fail("`repeat` without an `end`");
      }
    } catch (const SyntaxError& e) {
      errorLine_ = label.empty() ? lineNo : topLine;
      // An error in the script itself goes on without a position, and parse puts the line in
      // front. One from an included file becomes a PlacedError, which the catch in the outer
      // read() does not match, so its message is not prefixed again.
      if (label.empty()) throw;
      throw PlacedError{here() + ": " + e.message};
    }
  }

  std::uintmax_t bytes = 0;
  int errorLine_ = 0;

 private:
  /// `include "FILE"`: the file's commands, read here, relative to the including file's folder.
  void include(const std::vector<Token>& tokens, const std::filesystem::path& file, const std::string& label,
               const std::string& at, int runLine) {
    argCount(tokens, 1, 1, 1, "include \"FILE\"");
    std::string name = quotedText(tokens[1], "a file name");
    if (name.empty()) fail("expected `include \"FILE\"`");
    if (file.empty()) fail("include \"" + name + "\": only a script read from a file can include");
    // stack_ counts the script itself as its first entry, so 16 levels of included files fit and
    // the next is refused.
    if (stack_.size() > static_cast<size_t>(Script::kMaxIncludeDepth))
      fail("include \"" + name + "\": included files nested deeper than " +
           std::to_string(Script::kMaxIncludeDepth) + " levels");
    std::filesystem::path target = file.parent_path() / name;
    std::filesystem::path canonical = canonicalOf(target);
    // Builds the name on the including file's label, so messages show paths relative to the
    // script's folder: "../a.script" named in "parts/menu.script" becomes "a.script".
    std::string childLabel =
        (std::filesystem::path(label).parent_path() / name).lexically_normal().generic_string();
    // Looks just at files still being read. A file that has been finished was popped, so including
    // it twice in a row is fine.
    if (std::find(stack_.begin(), stack_.end(), canonical) != stack_.end()) {
      std::string loop;
      for (const auto& step : chain_) loop += step + " -> ";
      fail("include \"" + name + "\": an include loop: " + loop + childLabel);
    }
    std::string text;
    try {
      // The subtraction cannot wrap: parse refuses a script above the limit before reading, and
      // each included file is held to what is left.
      text = readIncluded(target, Script::kMaxTotalBytes - bytes);
    } catch (const SyntaxError& e) {
      fail("include \"" + name + "\": " + e.message);
    }
    bytes += text.size();
    stack_.push_back(canonical);
    chain_.push_back(childLabel);
    // `at` becomes the child's `from`, and runLine passes on unchanged through deeper includes.
    // `text` must live until this call returns, since read() works on a view of it.
    read(text, target, childLabel, at, runLine);
    // Skipped when read() throws, which does no harm because the error ends the whole parse and
    // the reader is dropped.
    stack_.pop_back();
    chain_.pop_back();
  }

  std::vector<std::pair<Body*, int>> open_;   // open repeats: where their body goes, and their line
  std::vector<std::filesystem::path> stack_;  // the files being read, the script first
  std::vector<std::string> chain_;            // the same by their names in messages
  bool any_ = false;
};

}  // namespace

long long Script::worstCaseFrames() const {
  const ScriptCommand* over = nullptr;
  // The engine:: prefix is needed, since inside the class the member function hides the free one.
  // `over` is not used here.
  return engine::worstCaseFrames(commands_, kMaxTotalFrames, over);
}

// On success, error and errorLine keep the values they had. Exceptions thrown for script problems
// do not leave this function.
std::optional<Script> Script::parse(std::string_view text, std::string& error, int& errorLine,
                                    const std::filesystem::path& file) {
  Script script;
  ScriptReader reader(script.commands_, file);
  // The script's own size is counted first, so that included files get only the remainder of the
  // limit.
  reader.bytes = text.size();
  try {
    if (text.size() > kMaxTotalBytes) {
      errorLine = 0;
      error = "line 0: the script is larger than " + std::to_string(kMaxTotalBytes / (1024 * 1024)) + " MB";
      return std::nullopt;
    }
    // An empty label marks the script itself, which makes read() use its own line numbers and
    // leaves topLine unused at this level.
    reader.read(text, file, "", "", 0);
    // Each limit above holds line by line; nested repeats multiply them into runs that never end.
    const ScriptCommand* over = nullptr;
    if (engine::worstCaseFrames(script.commands_, kMaxTotalFrames, over) > kMaxTotalFrames) {
      // `over` is set whenever the sum passes the limit, so it is not null here. Its line is that
      // of the outermost command at which the total went over, usually a repeat.
      errorLine = over->line;
      error = (over->where.empty() ? "line " + std::to_string(over->line) : over->where) +
              ": the script could run for more than " + std::to_string(kMaxTotalFrames) +
              " frames (a week of play): fewer or shorter repeats";
      return std::nullopt;
    }
  } catch (const SyntaxError& e) {
    errorLine = reader.errorLine_;
    error = "line " + std::to_string(errorLine) + ": " + e.message;
    return std::nullopt;
  } catch (const PlacedError& e) {
    // The message already names the included file and its line, while errorLine gives the line of
    // the include in this text.
    errorLine = reader.errorLine_;
    error = e.message;
    return std::nullopt;
  }
  return script;
}

}  // namespace engine
