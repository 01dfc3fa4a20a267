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
    if (ec != std::errc() || ptr == s.data() + i) fail("\"" + std::string(s) + "\" is not a list of numbers");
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

std::optional<std::string> svgPart(std::string_view text, Vec2 min, Vec2 max) {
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
    out += text.substr(root.end);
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
