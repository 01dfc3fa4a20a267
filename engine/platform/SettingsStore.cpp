#include "engine/platform/SettingsStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kAppFolder = "little-kitchen";
constexpr const char* kFileName = "settings.json";
constexpr const char* kCorruptSuffix = ".corrupt";

std::string quoted(const std::filesystem::path& p) {
  return "\"" + p.string() + "\"";
}

/// Writes all of `data` to `fd`, retrying short writes.
bool writeAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

/// temp file in the same folder → fsync → rename → fsync the folder (so the rename itself is durable).
bool writeAtomically(const std::filesystem::path& file, const std::string& data, std::string& error) {
  std::filesystem::path dir = file.parent_path();
  std::error_code ec;
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  std::string tmp = file.string() + ".tmp-" + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
  if (!ok) error = std::strerror(errno);
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = std::strerror(errno);
  }
  if (ok && ::rename(tmp.c_str(), file.c_str()) != 0) {
    ok = false;
    error = std::strerror(errno);
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {
  if (!file_.empty()) load();
}

std::filesystem::path SettingsStore::defaultPath() {
  std::filesystem::path base;
  // The XDG rules say a relative value is to be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
      const passwd* pw = ::getpwuid(::getuid());
      home = pw ? pw->pw_dir : nullptr;
    }
    base = std::filesystem::path(home && *home ? home : ".") / ".local" / "share";
  }
  return base / kAppFolder / kFileName;
}

void SettingsStore::load() {
  std::error_code ec;
  auto status = std::filesystem::status(file_, ec);
  if (std::filesystem::status_known(status) && !std::filesystem::exists(status)) return;  // first run
  if (std::filesystem::is_directory(status)) {
    log("settings: " + quoted(file_) + " is a folder, not a file; settings start empty");
    return;
  }
  std::ifstream in(file_, std::ios::binary);
  if (!in) {
    log("settings: cannot read " + quoted(file_) + " (" + std::strerror(errno) + "); settings start empty");
    keepAside_ = std::filesystem::is_regular_file(status);
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) {
    log("settings: " + quoted(file_) +
        " is not a settings file (expected one JSON object); settings start empty");
    keepAside_ = true;
    return;
  }
  for (auto& [key, value] : j.items()) {
    bool isInt = value.is_number_integer() && value.get<long long>() >= std::numeric_limits<int>::min() &&
                 value.get<long long>() <= std::numeric_limits<int>::max();
    if (value.is_number_unsigned())
      isInt = value.get<unsigned long long>() <= std::numeric_limits<int>::max();
    if (!isInt) {
      log("settings: " + quoted(file_) + ": key \"" + key + "\" skipped: not an integer");
      continue;
    }
    values_[key] = value.get<int>();
  }
}

int SettingsStore::getInt(const std::string& key, int def) const {
  auto it = values_.find(key);
  return it == values_.end() ? def : it->second;
}

void SettingsStore::setInt(const std::string& key, int value) {
  values_[key] = value;
  save();
  if (onWrite) onWrite(key, value);
}

bool SettingsStore::hasKey(const std::string& key) const {
  return values_.count(key) != 0;
}

void SettingsStore::deleteKey(const std::string& key) {
  if (values_.erase(key) != 0) save();
}

void SettingsStore::deleteAll() {
  values_.clear();
  save();
}

bool SettingsStore::save() {
  if (file_.empty()) return true;
  if (keepAside_) {
    std::filesystem::path aside = file_.string() + kCorruptSuffix;
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
      log("settings: cannot move the broken file " + quoted(file_) + " aside (" + ec.message() +
          "); the settings stay in memory");
      return false;
    }
    log("settings: kept the broken file as " + quoted(aside));
    keepAside_ = false;
  }
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values_) j[k] = v;
  std::string error;
  if (!writeAtomically(file_, j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n",
                       error)) {
    if (!failureLogged_) log("settings: cannot write " + quoted(file_) + " (" + error + ")");
    failureLogged_ = true;
    return false;
  }
  failureLogged_ = false;
  return true;
}

}  // namespace engine
