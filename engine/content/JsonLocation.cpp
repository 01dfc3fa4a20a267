/*
 * Finds places in raw JSON text without building a tree. locate splits its pointer with tokens,
 * moves a Scanner down one level per token, and gives the offset it reaches to positionAt. The
 * scan checks just the punctuation it needs to find its way, so finding a value does not prove the
 * text valid. pointerChild writes the escapes that tokens undoes.
 */
#include "engine/content/JsonLocation.h"

#include <vector>

namespace engine {
namespace {

// "/a~1b/0" gives "a/b" and "0". An empty pointer and one without its leading slash both give an
// empty list; locate tells them apart.
std::vector<std::string> tokens(std::string_view pointer) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < pointer.size()) {
    if (pointer[i] != '/') return {};
    size_t next = pointer.find('/', i + 1);
    std::string_view raw =
        pointer.substr(i + 1, next == std::string_view::npos ? std::string_view::npos : next - i - 1);
    std::string t;
    for (size_t k = 0; k < raw.size(); ++k) {
      if (raw[k] == '~' && k + 1 < raw.size()) {
        // Decoding in a single pass matters: "~01" becomes "~1", not "/".
        t.push_back(raw[k + 1] == '1' ? '/' : '~');
        ++k;
      } else {
        t.push_back(raw[k]);
      }
    }
    out.push_back(std::move(t));
    if (next == std::string_view::npos) break;
    i = next;
  }
  return out;
}

// A cursor over the text. An unclosed string can leave i one past the end, so callers test i >=
// s.size() before reading.
struct Scanner {
  std::string_view s;
  size_t i = 0;
  void ws() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
  }
  /// A string starting at i; returns its (unescaped enough for keys) text.
  std::string string() {
    std::string out;
    ++i;
    while (i < s.size() && s[i] != '"') {
      if (s[i] == '\\' && i + 1 < s.size()) {
        char c = s[i + 1];
        out.push_back(c == 'n' ? '\n' : c == 't' ? '\t' : c);
        i += 2;
        continue;
      }
      out.push_back(s[i++]);
    }
    ++i;
    return out;
  }
  void scalar() {
    while (i < s.size() && s[i] != ',' && s[i] != '}' && s[i] != ']' && s[i] != ' ' && s[i] != '\n' &&
           s[i] != '\t' && s[i] != '\r')
      ++i;
  }
};

}  // namespace

TextPosition positionAt(std::string_view text, std::size_t offset) {
  TextPosition p;
  for (size_t k = 0; k < offset && k < text.size(); ++k) {
    if (text[k] == '\n') {
      ++p.line;
      p.column = 1;
    } else {
      ++p.column;
    }
  }
  return p;
}

std::optional<std::size_t> offsetDeeperThan(std::string_view text, int depth) {
  int level = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Steps over the escaped character, so \" does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"')
      inString = true;
    else if (c == '{' || c == '[') {
      // With depth 1, "[[1]]" returns 1, the offset of the second bracket.
      if (++level > depth) return i;
    } else if (c == '}' || c == ']') {
      --level;
    }
  }
  return std::nullopt;
}

std::string pointerChild(const std::string& pointer, std::string_view token) {
  std::string out = pointer + "/";
  for (char c : token) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out.push_back(c);
  }
  return out;
}

std::string pointerChild(const std::string& pointer, std::size_t index) {
  return pointer + "/" + std::to_string(index);
}

std::optional<TextPosition> locate(std::string_view text, std::string_view pointer, bool key) {
  std::vector<std::string> want = tokens(pointer);
  if (!pointer.empty() && want.empty()) return std::nullopt;
  // Walks down the pointer: at each level, skips the members before the wanted one. Skipping a value
  // keeps only a depth count, so deep texts cost no stack.
  Scanner sc{text};
  // Leaves the cursor just after the value. Strings are consumed whole, so brackets inside them do
  // not change the depth.
  auto skipValue = [&] {
    sc.ws();
    if (sc.i >= sc.s.size()) return;
    char c = sc.s[sc.i];
    if (c == '"') {
      sc.string();
      return;
    }
    if (c != '{' && c != '[') {
      sc.scalar();
      return;
    }
    int depth = 0;
    while (sc.i < sc.s.size()) {
      char d = sc.s[sc.i];
      if (d == '"') {
        sc.string();
        continue;
      }
      if (d == '{' || d == '[') ++depth;
      if (d == '}' || d == ']') {
        --depth;
        if (depth == 0) {
          ++sc.i;
          return;
        }
      }
      ++sc.i;
    }
  };
  // Offset of the last matched key's opening quote, or npos after a step into an array, where a
  // request for the key falls back to the value.
  size_t keyAt = 0;
  for (size_t level = 0; level < want.size(); ++level) {
    sc.ws();
    if (sc.i >= sc.s.size()) return std::nullopt;
    char c = sc.s[sc.i];
    if (c == '{') {
      ++sc.i;
      bool found = false;
      while (true) {
        sc.ws();
        if (sc.i >= sc.s.size() || sc.s[sc.i] != '"') return std::nullopt;
        keyAt = sc.i;
        std::string k = sc.string();
        sc.ws();
        if (sc.i >= sc.s.size() || sc.s[sc.i] != ':') return std::nullopt;
        ++sc.i;
        // The first member with this name wins.
        if (k == want[level]) {
          found = true;
          break;
        }
        skipValue();
        sc.ws();
        if (sc.i >= sc.s.size() || sc.s[sc.i] != ',') return std::nullopt;
        ++sc.i;
      }
      if (!found) return std::nullopt;
    } else if (c == '[') {
      ++sc.i;
      size_t index = 0;
      size_t target = 0;
      for (char d : want[level]) {
        if (d < '0' || d > '9') return std::nullopt;
        target = target * 10 + static_cast<size_t>(d - '0');
      }
      // In [5,6], index 2 skips both values, then meets ']' where a comma is needed and gives
      // nullopt.
      while (index < target) {
        skipValue();
        sc.ws();
        if (sc.i >= sc.s.size() || sc.s[sc.i] != ',') return std::nullopt;
        ++sc.i;
        ++index;
      }
      keyAt = std::string_view::npos;
    } else {
      return std::nullopt;
    }
  }
  sc.ws();
  if (key && !want.empty() && keyAt != std::string_view::npos) return positionAt(text, keyAt);
  return positionAt(text, sc.i);
}

}  // namespace engine
