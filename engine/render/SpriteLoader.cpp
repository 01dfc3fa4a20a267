#include "engine/render/SpriteLoader.h"

// Only what decides the sprite's size is parsed: the prologue (XML declaration, comments, doctype)
// is skipped and the first element must be <svg>. Lengths accept the CSS absolute units at 96 pixels
// per inch; a percentage (or no width/height at all) falls back to the viewBox.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/FromChars.h"

namespace engine {

namespace {

constexpr const char* kSpriteFolder = "sprites";
constexpr const char* kSpriteExtension = ".svg";

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what);
}

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

void skipSpace(std::string_view s, size_t& i) {
  while (i < s.size() && isSpace(s[i])) ++i;
}

// Moves i past the prologue to the '<' of the first element.
void skipPrologue(std::string_view s, size_t& i) {
  if (s.substr(0, 3) == "\xEF\xBB\xBF") i = 3;  // a UTF-8 byte order mark
  for (;;) {
    skipSpace(s, i);
    if (i >= s.size()) fail("no <svg> element");
    if (s.substr(i, 4) == "<!--") {
      size_t end = s.find("-->", i + 4);
      if (end == std::string_view::npos) fail("unterminated comment");
      i = end + 3;
    } else if (s.substr(i, 2) == "<?" || s.substr(i, 2) == "<!") {
      size_t end = s.find('>', i + 2);
      if (end == std::string_view::npos) fail("unterminated declaration");
      i = end + 1;
    } else if (s[i] == '<') {
      return;
    } else {
      fail("text before the <svg> element");
    }
  }
}

/// The root element's attributes, and where each is written: `spans` from the space before its name to
/// past its closing quote, `end` the '/' or '>' that ends the attributes.
struct RootElement {
  std::map<std::string, std::string, std::less<>> attributes;
  std::map<std::string, std::pair<size_t, size_t>, std::less<>> spans;
  size_t end = 0;
};

RootElement readRoot(std::string_view s) {
  RootElement root;
  auto& attributes = root.attributes;
  size_t i = 0;
  skipPrologue(s, i);
  ++i;  // '<'
  size_t nameStart = i;
  while (i < s.size() && !isSpace(s[i]) && s[i] != '>' && s[i] != '/') ++i;
  std::string_view element = s.substr(nameStart, i - nameStart);
  if (element != "svg" && !(element.size() > 4 && element.substr(element.size() - 4) == ":svg"))
    fail("the root element is <" + std::string(element) + ">, not <svg>");
  for (;;) {
    size_t spanStart = i;
    skipSpace(s, i);
    if (i >= s.size()) fail("unterminated <svg> element");
    if (s[i] == '>' || s[i] == '/') {
      root.end = i;
      return root;
    }
    size_t keyStart = i;
    while (i < s.size() && !isSpace(s[i]) && s[i] != '=' && s[i] != '>') ++i;
    std::string key(s.substr(keyStart, i - keyStart));
    skipSpace(s, i);
    if (i >= s.size() || s[i] != '=') fail("attribute \"" + key + "\" has no value");
    ++i;
    skipSpace(s, i);
    if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) fail("attribute \"" + key + "\" is not quoted");
    char quote = s[i++];
    size_t end = s.find(quote, i);
    if (end == std::string_view::npos) fail("attribute \"" + key + "\" is not closed");
    attributes[key] = std::string(s.substr(i, end - i));
    i = end + 1;
    root.spans[key] = {spanStart, i};
  }
}

// Numbers separated by spaces and/or commas.
std::vector<float> readNumbers(std::string_view s) {
  std::vector<float> out;
  size_t i = 0;
  for (;;) {
    while (i < s.size() && (isSpace(s[i]) || s[i] == ',')) ++i;
    if (i >= s.size()) return out;
    float v = 0;
    auto [ptr, ec] = engine::fromChars(s.data() + i, s.data() + s.size(), v);
    if (ec != std::errc() || ptr == s.data() + i) {
      std::string message = "\"";
      message.append(s.data(), s.size());
      fail(message + "\" is not a list of numbers");
    }
    out.push_back(v);
    i = static_cast<size_t>(ptr - s.data());
  }
}

// A length in pixels; nullopt for a percentage (which needs the viewBox).
std::optional<float> readLength(const std::string& key, std::string_view s) {
  size_t i = 0;
  skipSpace(s, i);
  float v = 0;
  auto [ptr, ec] = engine::fromChars(s.data() + i, s.data() + s.size(), v);
  if (ec != std::errc()) fail(key + " \"" + std::string(s) + "\" is not a length");
  std::string_view unit = s.substr(static_cast<size_t>(ptr - s.data()));
  while (!unit.empty() && isSpace(unit.back())) unit.remove_suffix(1);
  if (unit == "%") return std::nullopt;
  static const std::map<std::string, float, std::less<>> kUnits = {
      {"", 1}, {"px", 1}, {"in", 96}, {"cm", 96 / 2.54f}, {"mm", 96 / 25.4f}, {"pt", 96 / 72.0f}, {"pc", 16}};
  auto it = kUnits.find(unit);
  if (it == kUnits.end()) fail(key + " \"" + std::string(s) + "\" has an unknown unit");
  return v * it->second;
}

/// The value of attribute `name` in an element's tag, or nullopt.
std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    if (at == 0 || !isSpace(tag[at - 1])) continue;
    size_t i = at + name.size();
    skipSpace(tag, i);
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    skipSpace(tag, i);
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
    size_t end = tag.find(tag[i], i + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return tag.substr(i + 1, end - i - 1);
  }
  return std::nullopt;
}

/// Where a plain shape's geometry lies, in user units (strokes not counted): false when that cannot be
/// told from the tag alone.
bool shapeBounds(std::string_view name, std::string_view tag, float& x0, float& y0, float& x1, float& y1) {
  auto number = [&](std::string_view key, float fallback) -> std::optional<float> {
    auto v = attribute(tag, key);
    if (!v) return fallback;
    float out = 0;
    size_t i = 0;
    skipSpace(*v, i);
    auto [ptr, ec] = engine::fromChars(v->data() + i, v->data() + v->size(), out);
    // A unit or a percentage is not worth working out: the shape stays.
    if (ec != std::errc() || ptr != v->data() + v->size() || !std::isfinite(out)) return std::nullopt;
    return out;
  };
  auto all = [](std::initializer_list<std::optional<float>> values) {
    for (auto& v : values)
      if (!v) return false;
    return true;
  };
  if (name == "rect") {
    auto x = number("x", 0), y = number("y", 0), w = number("width", -1), h = number("height", -1);
    if (!all({x, y, w, h}) || *w < 0 || *h < 0) return false;
    x0 = *x, y0 = *y, x1 = *x + *w, y1 = *y + *h;
    return true;
  }
  if (name == "circle" || name == "ellipse") {
    auto cx = number("cx", 0), cy = number("cy", 0);
    auto rx = number(name == "circle" ? "r" : "rx", -1), ry = number(name == "circle" ? "r" : "ry", -1);
    if (!all({cx, cy, rx, ry}) || *rx < 0 || *ry < 0) return false;
    x0 = *cx - *rx, y0 = *cy - *ry, x1 = *cx + *rx, y1 = *cy + *ry;
    return true;
  }
  if (name == "line") {
    auto ax = number("x1", 0), ay = number("y1", 0), bx = number("x2", 0), by = number("y2", 0);
    if (!all({ax, ay, bx, by})) return false;
    x0 = std::min(*ax, *bx), y0 = std::min(*ay, *by), x1 = std::max(*ax, *bx), y1 = std::max(*ay, *by);
    return true;
  }
  // Points, or a path's absolute segments: every coordinate given is a corner or a control point, and a
  // curve keeps within its control points.
  std::optional<std::string_view> data = name == "path" ? attribute(tag, "d") : attribute(tag, "points");
  if (!data || (name != "path" && name != "polygon" && name != "polyline")) return false;
  x0 = y0 = std::numeric_limits<float>::infinity();
  x1 = y1 = -std::numeric_limits<float>::infinity();
  char command = name == "path" ? 0 : 'L';
  int index = 0;  // of the number within its command's group
  std::string_view s = *data;
  for (size_t i = 0;;) {
    while (i < s.size() && (isSpace(s[i]) || s[i] == ',')) ++i;
    if (i >= s.size()) break;
    if (std::isalpha(static_cast<unsigned char>(s[i]))) {
      command = s[i++];
      index = 0;
      // Relative segments and arcs need working out; a close goes back to a point already counted.
      if (command == 'Z' || command == 'z') continue;
      if (std::string_view("MLHVCSQT").find(command) == std::string_view::npos || name != "path")
        return false;
      continue;
    }
    float v = 0;
    auto [ptr, ec] = engine::fromChars(s.data() + i, s.data() + s.size(), v);
    if (ec != std::errc() || ptr == s.data() + i || !std::isfinite(v) || command == 0 || command == 'Z' ||
        command == 'z')
      return false;
    i = static_cast<size_t>(ptr - s.data());
    const bool isX = command == 'H' || (command != 'V' && index % 2 == 0);
    ++index;
    (isX ? x0 : y0) = std::min(isX ? x0 : y0, v);
    (isX ? x1 : y1) = std::max(isX ? x1 : y1, v);
  }
  return x0 <= x1 && y0 <= y1;
}

/// `body` (what follows the root's start tag) without the top-level plain shapes wholly outside the window
/// `x0`..`x1` × `y0`..`y1` of user units, each shape's reach widened by its stroke and `margin`.
std::string withoutShapesOutside(std::string_view body, float x0, float y0, float x1, float y1,
                                 float margin) {
  std::string out;
  out.reserve(body.size());
  int depth = 0;  // elements open inside the root
  size_t copied = 0;
  for (size_t i = body.find('<'); i != std::string_view::npos; i = body.find('<', i + 1)) {
    if (body.substr(i, 4) == "<!--") {
      size_t end = body.find("-->", i + 4);
      if (end == std::string_view::npos) break;
      i = end + 2;
      continue;
    }
    size_t end = body.find('>', i);
    if (end == std::string_view::npos) break;
    std::string_view tag = body.substr(i, end + 1 - i);
    if (tag.size() > 1 && tag[1] == '/') {
      --depth;
    } else if (tag.size() > 1 && tag[1] != '!' && tag[1] != '?') {
      const bool closed = tag.size() > 2 && tag[tag.size() - 2] == '/';
      if (!closed) {
        ++depth;
      } else if (depth == 0) {
        size_t nameEnd = 1;
        while (nameEnd < tag.size() && !isSpace(tag[nameEnd]) && tag[nameEnd] != '/') ++nameEnd;
        std::string_view name = tag.substr(1, nameEnd - 1);
        float sx0 = 0, sy0 = 0, sx1 = 0, sy1 = 0;
        // What moves or widens a shape beyond its own numbers keeps it (a style sheet's class too), and
        // so does a name another element may draw it by.
        bool plain = !attribute(tag, "transform") && !attribute(tag, "style") && !attribute(tag, "filter") &&
                     !attribute(tag, "id") && !attribute(tag, "class") && !attribute(tag, "marker-start") &&
                     !attribute(tag, "marker-mid") && !attribute(tag, "marker-end");
        if (plain && shapeBounds(name, tag, sx0, sy0, sx1, sy1)) {
          float stroke = 0;
          if (auto paint = attribute(tag, "stroke"); paint && *paint != "none") {
            stroke = 1;
            if (auto w = attribute(tag, "stroke-width")) {
              auto [ptr, ec] = engine::fromChars(w->data(), w->data() + w->size(), stroke);
              if (ec != std::errc() || ptr != w->data() + w->size() || !std::isfinite(stroke)) stroke = -1;
            }
          }
          // Mitred corners reach up to four half-widths out.
          const float reach = 2 * stroke + margin;
          if (stroke >= 0 && (sx1 + reach < x0 || sx0 - reach > x1 || sy1 + reach < y0 || sy0 - reach > y1)) {
            out.append(body.substr(copied, i - copied));
            copied = end + 1;
          }
        }
      }
    }
    i = end;
  }
  out.append(body.substr(copied));
  return out;
}

}  // namespace

SvgHeader parseSvgHeader(std::string_view text) {
  auto attributes = readRoot(text).attributes;
  std::optional<float> width, height;
  if (auto it = attributes.find("width"); it != attributes.end()) width = readLength("width", it->second);
  if (auto it = attributes.find("height"); it != attributes.end()) height = readLength("height", it->second);
  if (!width || !height) {
    auto it = attributes.find("viewBox");
    if (it == attributes.end()) fail("no width/height and no viewBox");
    std::vector<float> box = readNumbers(it->second);
    if (box.size() != 4) fail("viewBox \"" + it->second + "\" needs four numbers");
    float w = box[2], h = box[3];
    // One length given: the other follows the viewBox's aspect ratio.
    if (width && !height && w > 0)
      height = *width * h / w;
    else if (height && !width && h > 0)
      width = *height * w / h;
    else {
      width = w;
      height = h;
    }
  }
  if (!(*width > 0) || !(*height > 0)) fail("the size must be positive");
  SvgHeader header;
  header.pixelSize = {*width, *height};
  if (auto it = attributes.find("data-pivot"); it != attributes.end()) {
    std::vector<float> p = readNumbers(it->second);
    if (p.size() != 2) fail("data-pivot \"" + it->second + "\" needs two numbers");
    header.pivot = {p[0], p[1]};
  }
  return header;
}

std::optional<std::string> svgPart(std::string_view text, Vec2 min, Vec2 max, bool dropOutside) {
  if (!(min.x >= 0 && min.y >= 0 && max.x <= 1 && max.y <= 1 && min.x < max.x && min.y < max.y))
    return std::nullopt;
  try {
    RootElement root = readRoot(text);
    Vec2 size = parseSvgHeader(text).pixelSize;
    std::vector<float> box{0, 0, size.x, size.y};
    if (auto it = root.attributes.find("viewBox"); it != root.attributes.end()) box = readNumbers(it->second);
    // Where the viewBox is of another shape than the picture, it is fitted inside with margins: the parts
    // of the one are not those of the other.
    if (box.size() != 4 || !(box[2] > 0 && box[3] > 0) ||
        std::abs(box[2] / box[3] - size.x / size.y) > 1e-3f * (size.x / size.y))
      return std::nullopt;
    auto number = [](float v) {
      char buffer[32];
      auto [end, ec] = engine::toChars(buffer, buffer + sizeof buffer, v);
      return std::string(buffer, ec == std::errc() ? end : buffer);
    };
    Vec2 part = max - min;
    std::string out(text.substr(0, root.end));
    // The attributes replaced go from last to first, so that the earlier spans stay where they are.
    std::vector<std::pair<size_t, size_t>> replaced;
    for (const char* key : {"width", "height", "viewBox"})
      if (auto it = root.spans.find(key); it != root.spans.end()) replaced.push_back(it->second);
    std::sort(replaced.begin(), replaced.end(), std::greater<>());
    for (auto [from, to] : replaced) out.erase(from, to - from);
    out += " width=\"" + number(size.x * part.x) + "\" height=\"" + number(size.y * part.y) +
           "\" viewBox=\"" + number(box[0] + box[2] * min.x) + " " + number(box[1] + box[3] * min.y) + " " +
           number(box[2] * part.x) + " " + number(box[3] * part.y) + "\"";
    if (!dropOutside) {
      out += text.substr(root.end);
      return out;
    }
    // The rest of the root's start tag, then its content judged shape by shape. Anti-aliasing reaches a
    // pixel past an edge: a hundredth of the part is more than a pixel at any scale it is drawn.
    size_t tagEnd = text.find('>', root.end);
    if (tagEnd == std::string_view::npos) return std::nullopt;
    out += text.substr(root.end, tagEnd + 1 - root.end);
    const float wx0 = box[0] + box[2] * min.x, wy0 = box[1] + box[3] * min.y;
    const float wx1 = box[0] + box[2] * max.x, wy1 = box[1] + box[3] * max.y;
    const float margin = 2 + 0.01f * std::max(box[2] * part.x, box[3] * part.y);
    out += withoutShapesOutside(text.substr(tagEnd + 1), wx0, wy0, wx1, wy1, margin);
    return out;
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
}

SpriteRef loadSprite(const std::string& name, AssetCatalogue& assets) {
  std::filesystem::path file = assets.root() / kSpriteFolder / (name + kSpriteExtension);
  // What the file is comes first: opening a pipe waits for a writer that never comes.
  std::error_code ec;
  auto status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) return nullptr;
  if (!std::filesystem::is_regular_file(status))
    throw std::runtime_error(file.string() + ": not a regular file");
  // Drawing a picture costs time in proportion to its text: a picture far beyond what the game's art
  // needs would hold the frame for seconds.
  if (std::uintmax_t size = std::filesystem::file_size(file, ec); ec || size > kMaxSpriteFileBytes)
    throw std::runtime_error(file.string() + ": " +
                             (ec ? "not a regular file"
                                 : "larger than " + std::to_string(kMaxSpriteFileBytes / 1024) +
                                       " KB, more than a sprite may be"));
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  std::ostringstream text;
  text << in.rdbuf();
  auto sprite = std::make_shared<SpriteAsset>();
  try {
    SvgHeader header = parseSvgHeader(text.str());
    // A picture is rasterised at the size it declares: a few bytes declaring 40000 pixels square would
    // ask for gigabytes.
    Vec2 px = header.pixelSize;
    if (px.x > kMaxSpriteSide || px.y > kMaxSpriteSide || px.x * px.y > kMaxSpritePixels) {
      char what[160];
      std::snprintf(what, sizeof what,
                    "declares %.0fx%.0f pixels, more than a sprite may be (at most %.0f a side, %.0f in all)",
                    static_cast<double>(px.x), static_cast<double>(px.y), static_cast<double>(kMaxSpriteSide),
                    static_cast<double>(kMaxSpritePixels));
      throw std::runtime_error(what);
    }
    sprite->pixelSize = header.pixelSize;
    sprite->pivot = header.pivot;
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
  static uint64_t nextId = 0;
  sprite->name = name;
  sprite->id = ++nextId;
  sprite->file = std::filesystem::absolute(file);
  return sprite;
}

}  // namespace engine
