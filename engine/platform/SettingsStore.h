#pragma once
// The persistent settings store: integers by key, in one JSON object file ({"Volume": 1, ...}).
//
// Writes never touch the disk on the caller's thread. A change marks the store dirty and wakes a writer
// thread, which waits kWriteDelay for more changes (a settings panel or a first run sets several keys at
// once) and then writes them all as one. So a crash loses at most kWriteDelay of changes. writeSoon()
// cuts the wait short (scene changes, the game going to the background); flush() and the destructor
// write at once on the calling thread (quitting).
//
// The file is replaced atomically: a temporary file in the same folder is written, flushed to disk and
// renamed over the old one, so a crash leaves either the old file or the new one, never a torn mix.
// A symbolic link is followed: the file it leads to is replaced (keeping its mode), the link stays. A
// file without its owner's write permission is never written over (one log line); the settings then
// live in memory only. The file is written compactly and never larger than kMaxFileBytes, so what the
// store writes it reads back at the next start.
// Temporary files left by a process killed in the middle of a write are removed when the store opens.
//
// A file that cannot be read or parsed, is larger than kMaxFileBytes or nests deeper than kMaxDepth (a
// settings file is flat) gives empty settings and one log line. It is not overwritten: the first write moves
// it aside to "<file>.corrupt" (or ".corrupt-2", ... when an older one is there already) for a human to look
// at, then writes anew. Keys whose value is not an integer read as missing and are written back as they were;
// a text value is the one other kind the game reads and writes itself (getText / setText), for state too
// rich for an integer (a remembered room).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class SettingsStore {
 public:
  static constexpr std::chrono::milliseconds kWriteDelay{200};
  static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;
  static constexpr int kMaxDepth = 8;  // levels of JSON, the top object being the first

  /// Loads `file` if it exists. An empty path keeps the settings in memory only.
  explicit SettingsStore(std::filesystem::path file, std::chrono::milliseconds writeDelay = kWriteDelay);
  /// Writes what is not written yet.
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  /// $XDG_DATA_HOME/little-kitchen/settings.json, or ~/.local/share/little-kitchen/settings.json.
  [[nodiscard]] static std::filesystem::path defaultPath();

  [[nodiscard]] int getInt(const std::string& key, int defaultValue = 0) const;
  /// Stores the value; the file follows within kWriteDelay.
  void setInt(const std::string& key, int value);
  /// Adds `amount` to a counter (missing or negative counts as 0), stopping at the largest integer
  /// instead of wrapping round. Returns the new value.
  int addInt(const std::string& key, int amount);
  [[nodiscard]] bool hasKey(const std::string& key) const;
  /// A text value (std::nullopt when the key is missing or holds anything but a text). Texts count
  /// towards kMaxFileBytes like everything else: a text that would make the file too large is kept in
  /// memory only, with one log line.
  [[nodiscard]] std::optional<std::string> getText(const std::string& key) const;
  /// Stores a text under `key` (replacing an integer there); the file follows within kWriteDelay.
  void setText(const std::string& key, std::string value);
  /// Every key that holds a text, in order.
  [[nodiscard]] std::vector<std::string> textKeys() const;
  /// Removes one key (a missing key is no error).
  void deleteKey(const std::string& key);
  /// Removes every key.
  void deleteAll();
  /// Starts the pending write now instead of after the delay, without waiting for it.
  void writeSoon();
  /// Writes the file now on this thread. False, with a log line, when it could not be written; the
  /// values stay in memory and the next write tries again.
  bool flush();
  bool save() { return flush(); }

  [[nodiscard]] const std::filesystem::path& file() const { return file_; }
  [[nodiscard]] std::map<std::string, int> values() const;
  /// Files written since the store opened (tests of coalescing).
  [[nodiscard]] int writeCount() const;

  /// Told of every setInt (the trace listens).
  std::function<void(const std::string& key, int value)> onWrite;

 private:
  void load();
  void removeStaleTemporaries();
  void markDirty();
  void writerLoop();
  /// Writes the current values if they changed; the caller holds writeMutex_.
  bool writeNow();
  /// Log lines from the writer thread are told on the owner's thread, here.
  void tellMessages();

  std::filesystem::path file_;
  std::filesystem::path target_;  // file_ with its symbolic links followed: what is read and replaced
  std::chrono::milliseconds delay_;

  mutable std::mutex mutex_;  // the values and the flags below
  std::condition_variable wake_;
  std::map<std::string, int> values_;
  nlohmann::json kept_ = nlohmann::json::object();  // keys of other types, written back untouched
  std::uint64_t version_ = 0, writtenVersion_ = 0;
  bool soon_ = false, stop_ = false;
  std::vector<std::string> messages_;
  int writes_ = 0;

  std::mutex writeMutex_;            // one write at a time, writer thread or flush()
  bool notAFile_ = false;            // a device or a pipe: never read, moved or written over
  bool keepAside_ = false;           // the file on disk is broken: move it aside before the first write
  bool asideFailureLogged_ = false;  // it could not be moved: said once, not at every write
  bool failureLogged_ = false;       // one log line per run of failed writes, not one per tap
  bool readOnlyLogged_ = false;      // a read-only file: said at the first change, not at every one
  bool tooLargeLogged_ = false;      // keys left out to stay within kMaxFileBytes: said once

  std::thread writer_;
};

}  // namespace engine
