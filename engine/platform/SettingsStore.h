#pragma once
// The persistent settings store: integers by key, in one JSON object file ({"Volume": 1, ...}).
//
// Every change is written through at once (settings are a handful of keys, changed by a tap), so a crash
// or a killed process never loses a switch the player just flipped. The file is replaced atomically: a
// temporary file in the same folder is written, flushed to disk and renamed over the old one, so a crash
// leaves either the old file or the new one, never a torn mix.
//
// A file that cannot be read or parsed gives empty settings and one log line. It is not overwritten
// blindly: the first write moves it aside to "<file>.corrupt" for a human to look at, then writes anew.
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace engine {

class SettingsStore {
 public:
  /// Loads `file` if it exists. An empty path keeps the settings in memory only.
  explicit SettingsStore(std::filesystem::path file);

  /// $XDG_DATA_HOME/little-kitchen/settings.json, or ~/.local/share/little-kitchen/settings.json.
  [[nodiscard]] static std::filesystem::path defaultPath();

  [[nodiscard]] int getInt(const std::string& key, int defaultValue = 0) const;
  /// Stores and writes the file at once.
  void setInt(const std::string& key, int value);
  [[nodiscard]] bool hasKey(const std::string& key) const;
  /// Removes one key (a missing key is no error) and writes the file.
  void deleteKey(const std::string& key);
  /// Removes every key and writes the (now empty) file.
  void deleteAll();
  /// Writes the file now. False, with a log line, when it could not be written; the values stay in
  /// memory and the next write tries again.
  bool save();

  [[nodiscard]] const std::filesystem::path& file() const { return file_; }
  [[nodiscard]] const std::map<std::string, int>& values() const { return values_; }

  /// Told of every setInt (the trace listens).
  std::function<void(const std::string& key, int value)> onWrite;

 private:
  void load();

  std::filesystem::path file_;
  std::map<std::string, int> values_;
  bool keepAside_ = false;      // the file on disk is broken: move it to .corrupt before the first write
  bool failureLogged_ = false;  // one log line per run of failed writes, not one per tap
};

}  // namespace engine
