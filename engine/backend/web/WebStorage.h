#pragma once
// The player's settings in the browser: the settings file lives in a folder that emscripten keeps in
// IndexedDB (IDBFS). SettingsStore writes its file whole and renames it into place in memory, then
// persist() copies the folder's changes to IndexedDB in one transaction, so a reload finds either the old
// file or the new one. A browser that refuses storage (private windows, a full quota) plays on with the
// settings in memory.
#include <functional>
#include <string>

namespace engine::web {

inline constexpr const char* kStorageDir = "/persist";

/// Mounts the folder and loads what IndexedDB holds; `ready(true)` once the folder can be used,
/// `ready(false)` when the browser refused (settings then stay in memory). Returns at once.
void openStorage(std::function<void(bool usable)> ready);
/// Copies the folder's changes to IndexedDB (one at a time; a request during one runs after it).
void persist();
/// Whether openStorage succeeded.
bool storageUsable();

}  // namespace engine::web
