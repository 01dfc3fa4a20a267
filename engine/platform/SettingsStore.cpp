#include "engine/platform/SettingsStore.h"
namespace engine {
SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {}
int SettingsStore::getInt(const std::string& key, int def) const {
  auto it = values_.find(key);
  return it == values_.end() ? def : it->second;
}
void SettingsStore::setInt(const std::string& key, int value) {
  values_[key] = value;
  if (onWrite) onWrite(key, value);
}
bool SettingsStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }
void SettingsStore::deleteKey(const std::string& key) { values_.erase(key); }
void SettingsStore::save() {}
}  // namespace engine
