#pragma once
// Device and app services: vibration, screen sleep, multi-touch, safe area, links, quit, reachability and
// the app's package identifier. The work is done by a DeviceBackend: the runtime's default (the headless
// fake) until the window backend calls setBackend.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/platform/DeviceBackend.h"

namespace engine {

class Context;

class Device {
 public:
  static constexpr const char* kDefaultPackageId = "com.littlekitchen.game";

  using BackendFactory = std::function<std::unique_ptr<DeviceBackend>()>;
  /// `makeDefault` builds the backend used until a platform sets its own, and again when it takes it back.
  Device(Context& engine, BackendFactory makeDefault);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  /// nullptr puts the default back.
  void setBackend(std::unique_ptr<DeviceBackend> backend);
  [[nodiscard]] DeviceBackend& backend() { return *backend_; }

  /// One short vibration (traced as {"ev":"vibrate"}).
  void vibrate();
  void setKeepScreenOn(bool on);
  [[nodiscard]] bool keepScreenOn() const { return keepScreenOn_; }
  void setMultiTouchEnabled(bool on);
  [[nodiscard]] bool multiTouchEnabled() const;

  /// The part of the screen free of notches, in pixels, origin bottom-left: the screen less the simulated
  /// cut-outs when there are some, else less the backend's, else what the system last reported (held by
  /// the camera, which a resize resets to the whole screen).
  [[nodiscard]] Rect safeArea() const;
  void setSafeArea(Rect pixels);
  /// Plays a phone with cut-outs on any screen (--safe-area): the insets stay through resizes.
  /// nullopt goes back to what the system reports.
  void simulateCutOuts(std::optional<SafeAreaInsets> insets) { simulatedCutOuts_ = insets; }
  [[nodiscard]] const std::optional<SafeAreaInsets>& simulatedCutOuts() const { return simulatedCutOuts_; }

  /// Hands a link to the system (browser or store), traced as {"ev":"url","url":...}. Refused, with a
  /// log line and false, unless isOpenableUrl accepts it.
  bool openUrl(const std::string& url);
  /// http and https addresses with a host, and store links "market://details?id=..." or
  /// "market://search?q=...": nothing that could run, open a local file or start another app.
  [[nodiscard]] static bool isOpenableUrl(std::string_view url);
  /// The store's details page of an app, as a store link ("market://details?id=<packageId>").
  [[nodiscard]] static std::string storeLink(const std::string& packageId);
  /// The store's public web page of an app: storeWebBase + packageId.
  [[nodiscard]] std::string storeWebLink(const std::string& packageId) const;
  std::string storeWebBase = "https://play.google.com/store/apps/details?id=";  // query value "id" follows

  /// Asks the app to quit at the end of this frame (engine.quit() traces {"ev":"quit"}).
  void quit();

  /// Whether the network is reachable; scripts switch it ("network on/off"), --offline starts it off.
  [[nodiscard]] bool networkReachable() const { return networkReachable_; }
  void setNetworkReachable(bool on) { networkReachable_ = on; }

  [[nodiscard]] const std::string& packageId() const { return packageId_; }
  void setPackageId(std::string id) { packageId_ = std::move(id); }

 private:
  Context& engine_;
  BackendFactory makeDefault_;
  std::unique_ptr<DeviceBackend> backend_;
  bool keepScreenOn_ = false;
  bool networkReachable_ = true;
  std::string packageId_ = kDefaultPackageId;
  std::optional<SafeAreaInsets> simulatedCutOuts_;
};

}  // namespace engine
