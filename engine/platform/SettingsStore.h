#pragma once
// The persistent settings store: integers by key, in one file.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
namespace engine {
class SettingsStore {
 public:
  /// An empty path keeps the settings in memory only.
  explicit SettingsStore(std::filesystem::path file);
  [[nodiscard]] int getInt(const std::string& key, int defaultValue = 0) const;
  void setInt(const std::string& key, int value);
  [[nodiscard]] bool hasKey(const std::string& key) const;
  void deleteKey(const std::string& key);
  void save();
  /// Told of every write (the trace listens).
  std::function<void(const std::string& key, int value)> onWrite;

 private:
  std::filesystem::path file_;
  std::map<std::string, int> values_;
};
}  // namespace engine
