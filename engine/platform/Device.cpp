/*
 * Checks what the game asks of the device, keeps the state that must outlive a backend, and passes
 * the rest on to the current DeviceBackend. A null backend is replaced by the factory's, so the
 * methods call backend_ without testing it, which relies on the factory returning one. Links pass
 * text checks before the backend sees them. The safe area is worked out anew on each call, from
 * the cut-outs in force and the camera's screen size.
 */
#include "engine/platform/Device.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Context.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceBackend.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

constexpr size_t kMaxUrlLength = 2048;  // longer links are not something the game makes

// Only s is folded to lower case, so prefix must be given in lower case or it can never match.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

bool isHex(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

/// Printable ASCII of the URL grammar only, with well-formed %XX escapes: no spaces, quotes, control
/// characters or backslashes that a system launcher might read differently than we do.
bool hasOnlyUrlCharacters(std::string_view url) {
  static constexpr std::string_view kAllowed =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~:/?#[]@!$&'()*+,;=";
  for (size_t i = 0; i < url.size(); ++i) {
    char c = url[i];
    if (c == '%') {
      // Both digits must lie inside the text: for "a%4", i is 1 and i + 2 equals the size 3, so it
      // is refused before url[3] is read.
      if (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2])) return false;
      i += 2;
    } else if (kAllowed.find(c) == std::string_view::npos) {
      return false;
    }
  }
  return true;
}

bool isWebAddress(std::string_view url) {
  size_t start;
  if (startsWithNoCase(url, "http://"))
    start = 7;
  else if (startsWithNoCase(url, "https://"))
    start = 8;
  else
    return false;
  std::string_view authority = url.substr(start, url.find_first_of("/?#", start) - start);
  // A user name in front of the host ("https://shop.example@elsewhere.example") only serves to mislead.
  if (authority.empty() || authority.find('@') != std::string_view::npos) return false;
  // Drops the port, so ":80" leaves an empty host and is refused. Without a colon, rfind gives
  // npos and the whole authority is the host.
  std::string_view host = authority.substr(0, authority.rfind(':'));
  // A bracketed IPv6 host has colons of its own: for "[::1]" the last colon would cut inside the
  // brackets. With no closing bracket, npos + 1 wraps to 0 and the empty host is refused.
  if (authority.front() == '[') host = authority.substr(0, authority.find(']') + 1);
  return !host.empty() && host != "[]";
}

bool isStoreLink(std::string_view url) {
  for (std::string_view prefix : {"market://details?id=", "market://search?q="})
    if (startsWithNoCase(url, prefix) && url.size() > prefix.size()) return true;
  return false;
}

}  // namespace

// backend_ is made by calling the member makeDefault_, as the parameter has been moved from by
// then. makeDefault_ must therefore stay declared before backend_ in the class.
Device::Device(Context& engine, BackendFactory makeDefault)
    : engine_(engine), makeDefault_(std::move(makeDefault)), backend_(makeDefault_()) {}

Device::~Device() = default;

void Device::setBackend(std::unique_ptr<DeviceBackend> backend) {
  backend_ = backend ? std::move(backend) : makeDefault_();
  // The new backend has not heard the earlier request, so the remembered value is repeated to it.
  backend_->setKeepScreenOn(keepScreenOn_);
}

void Device::vibrate() {
  if (engine_.trace().listening()) engine_.trace().emit({{"ev", "vibrate"}});
  backend_->vibrate();
}

void Device::setKeepScreenOn(bool on) {
  keepScreenOn_ = on;
  backend_->setKeepScreenOn(on);
}

void Device::setMultiTouchEnabled(bool on) {
  engine_.system<Input>().setMultiTouchEnabled(on);
  backend_->setMultiTouchEnabled(on);
}

bool Device::multiTouchEnabled() const {
  return engine_.system<Input>().multiTouchEnabled();
}

Rect Device::safeArea() const {
  const Camera& camera = engine_.system<Camera>();
  SafeAreaInsets insets = simulatedCutOuts_.value_or(backend_->cutOuts());
  // Simulated insets that are all zero do not take this way out: they give the whole screen, not
  // the camera's area.
  if (!simulatedCutOuts_ && insets == SafeAreaInsets{}) return camera.safeArea();
  // Insets larger than the screen leave a safe area of no size at the screen's edge, never a negative one.
  const float w = camera.screenWidth(), h = camera.screenHeight();
  const float left = std::clamp(insets.left, 0.0f, w), bottom = std::clamp(insets.bottom, 0.0f, h);
  // Right and top get only what left and bottom leave over. On a screen 100 wide with left 70 and
  // right 50, right becomes 30 and both edges meet at 70.
  const float right = std::clamp(insets.right, 0.0f, w - left),
              top = std::clamp(insets.top, 0.0f, h - bottom);
  return {{left, bottom}, {w - right, h - top}};
}

void Device::setSafeArea(Rect pixels) {
  engine_.system<Camera>().setSafeArea(pixels);
}

bool Device::isOpenableUrl(std::string_view url) {
  if (url.empty() || url.size() > kMaxUrlLength || !hasOnlyUrlCharacters(url)) return false;
  return isWebAddress(url) || isStoreLink(url);
}

std::string Device::storeLink(const std::string& packageId) {
  return "market://details?id=" + packageId;
}

std::string Device::storeWebLink(const std::string& packageId) const {
  return storeWebBase + packageId;
}

bool Device::openUrl(const std::string& url) {
  if (!isOpenableUrl(url)) {
    std::string shown = url.size() > 200 ? url.substr(0, 200) + "..." : url;
    // A refused link may hold line breaks or other control characters, which would break up the
    // log line.
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    log("link refused (only http, https and store links are opened): \"" + shown + "\"");
    return false;
  }
  // Traced before the backend is asked, so the event also appears for a link the system then fails
  // to open.
  if (engine_.trace().listening()) engine_.trace().emit({{"ev", "url"}, {"url", url}});
  if (!backend_->openUrl(url)) {
    log("link could not be opened: \"" + url + "\"");
    return false;
  }
  return true;
}

void Device::quit() {
  backend_->quit();
  engine_.quit();
}

}  // namespace engine
