#include "engine/platform/SettingsStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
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
constexpr const char* kTempInfix = ".tmp-";

std::string quoted(const std::filesystem::path& p) {
  return "\"" + p.string() + "\"";
}

/// Writes all of `data` to `fd`, retrying short writes.
bool writeAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      // A signal may interrupt the call before any byte is written; that is no failure, so the
      // same range is tried again.
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

/// temp file in the same folder → fsync → rename → fsync the folder (so the rename itself is durable).
/// The new file takes the mode of the one it replaces: a player who made it private keeps it private.
bool writeAtomically(const std::filesystem::path& file, const std::string& data, std::string& error) {
  std::filesystem::path dir = file.parent_path();
  std::error_code ec;
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  std::string tmp = file.string() + kTempInfix + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat old {};
  bool ok = (::stat(file.c_str(), &old) != 0 || ::fchmod(fd, old.st_mode & 07777) == 0) &&
            writeAll(fd, data) && ::fsync(fd) == 0;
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

/// "<file>.corrupt", or the first free "<file>.corrupt-N": an older broken file is never overwritten.
std::filesystem::path asidePath(const std::filesystem::path& file) {
  std::filesystem::path p = file.string() + kCorruptSuffix;
  std::error_code ec;
  // symlink_status looks at the name itself, so a dangling link counts as taken too. With
  // ".corrupt" and ".corrupt-2" present, the loop ends at ".corrupt-3".
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(p, ec)) && n < 1000; ++n)
    p = file.string() + kCorruptSuffix + "-" + std::to_string(n);
  return p;
}

/// Where `file` leads through symbolic links (a settings file kept elsewhere and linked into place is
/// written where it lies, the link left as it is). A loop of links gives the file itself.
std::filesystem::path followLinks(const std::filesystem::path& file) {
  std::filesystem::path p = file;
  std::error_code ec;
  for (int hops = 0; hops < 40; ++hops) {
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(p, ec))) return p.lexically_normal();
    std::filesystem::path next = std::filesystem::read_symlink(p, ec);
    if (ec) return file;
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  return file;
}

/// Refuses nesting deeper than a settings file has before the tree gets that deep: copying, writing and
/// freeing a deep tree each cost stack in proportion to its depth.
struct TooDeep {};

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file, std::chrono::milliseconds writeDelay)
    : file_(std::move(file)), delay_(writeDelay) {
  if (file_.empty()) return;
  target_ = followLinks(file_);
  removeStaleTemporaries();
  load();
}

SettingsStore::~SettingsStore() {
  {
    // Set under the lock so the writer cannot miss it between testing its condition and going to
    // sleep.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  // Joining first means no background write is under way; flush then picks up any change the
  // writer left unwritten.
  if (writer_.joinable()) writer_.join();
  flush();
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

// A temporary file belongs to the process named in its suffix; while that process lives it may be in
// the middle of its own write, so only the files of processes that are gone are removed.
void SettingsStore::removeStaleTemporaries() {
  std::error_code ec;
  std::filesystem::path dir = target_.parent_path().empty() ? "." : target_.parent_path();
  std::string prefix = target_.filename().string() + kTempInfix;
  for (auto it = std::filesystem::directory_iterator(dir, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    long long pid = 0;
    std::string_view digits(name.data() + prefix.size(), name.size() - prefix.size());
    auto [p, perr] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (perr != std::errc() || p != digits.data() + digits.size() || pid <= 0) continue;
    bool gone = pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
    if (!gone || !std::filesystem::is_regular_file(it->symlink_status(ec))) continue;
    std::error_code rec;
    std::filesystem::remove(it->path(), rec);
  }
}

void SettingsStore::load() {
  std::error_code ec;
  auto status = std::filesystem::status(file_, ec);
  if (std::filesystem::status_known(status) && !std::filesystem::exists(status)) return;  // first run
  if (std::filesystem::is_directory(status)) {
    log("settings: " + quoted(file_) + " is a folder, not a file; settings start empty");
    return;
  }
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    // A device or a pipe (/dev/null given as the file): reading it may block or never end, and moving it
    // aside or writing over it would put a regular file in its place.
    log("settings: " + quoted(file_) + " is not a regular file; the settings stay in memory");
    notAFile_ = true;
    return;
  }
  if (std::filesystem::is_regular_file(status)) {
    std::uintmax_t size = std::filesystem::file_size(file_, ec);
    if (!ec && size > kMaxFileBytes) {
      log("settings: " + quoted(file_) + " is " + std::to_string(size) +
          " bytes, more than a settings file may hold (" + std::to_string(kMaxFileBytes) +
          "); settings start empty");
      keepAside_ = true;
      return;
    }
  }
  std::ifstream in(file_, std::ios::binary);
  if (!in) {
    log("settings: cannot read " + quoted(file_) + " (" + std::strerror(errno) + "); settings start empty");
    keepAside_ = std::filesystem::is_regular_file(status);
    return;
  }
  std::string text;
  text.resize(kMaxFileBytes + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  nlohmann::json j;
  try {
    auto guard = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
      if (depth > kMaxDepth) throw TooDeep{};
      return true;
    };
    if (text.size() <= kMaxFileBytes) j = nlohmann::json::parse(text, guard, /*allow_exceptions=*/false);
  } catch (const TooDeep&) {
    log("settings: " + quoted(file_) + " nests deeper than " + std::to_string(kMaxDepth) +
        " levels, more than a settings file may; settings start empty");
    keepAside_ = true;
    return;
  }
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
    if (!isInt && value.is_string()) {
      kept_[key] = value;  // a text: read with getText
      continue;
    }
    if (!isInt) {
      log("settings: " + quoted(file_) + ": key \"" + key +
          "\" is not an integer; kept as it is, read as missing");
      kept_[key] = value;
      continue;
    }
    values_[key] = value.get<int>();
  }
}

int SettingsStore::getInt(const std::string& key, int def) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  return it == values_.end() ? def : it->second;
}

bool SettingsStore::hasKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return values_.count(key) != 0;
}

std::map<std::string, int> SettingsStore::values() const {
  std::lock_guard lock(mutex_);
  return values_;
}

int SettingsStore::writeCount() const {
  std::lock_guard lock(mutex_);
  return writes_;
}

void SettingsStore::setInt(const std::string& key, int value) {
  {
    std::lock_guard lock(mutex_);
    values_[key] = value;
    // The integer replaces a kept value of another type, so a key is never in both maps.
    kept_.erase(key);
  }
  markDirty();
  // Called with mutex_ released, so the listener can call back into the store without deadlock.
  if (onWrite) onWrite(key, value);
}

int SettingsStore::addInt(const std::string& key, int amount) {
  // The sum is made in long long, where two ints cannot overflow: 2147483647 + 1 is cut back to
  // 2147483647, 2 + -5 becomes 0, and a stored -4 plus 3 gives 3.
  long long now = std::max(0, getInt(key));
  long long next = std::clamp(now + amount, 0LL, static_cast<long long>(std::numeric_limits<int>::max()));
  setInt(key, static_cast<int>(next));
  return static_cast<int>(next);
}

std::optional<std::string> SettingsStore::getText(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = kept_.find(key);
  if (it == kept_.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

void SettingsStore::setText(const std::string& key, std::string value) {
  {
    std::lock_guard lock(mutex_);
    values_.erase(key);
    kept_[key] = std::move(value);
  }
  markDirty();
}

std::vector<std::string> SettingsStore::textKeys() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (auto& [k, v] : kept_.items())
    if (v.is_string()) out.push_back(k);
  return out;
}

void SettingsStore::deleteKey(const std::string& key) {
  bool changed = false;
  {
    std::lock_guard lock(mutex_);
    // Both maps are asked, so a key of another type can be deleted too; a key in neither causes no
    // write.
    changed = values_.erase(key) + kept_.erase(key) != 0;
  }
  if (changed) markDirty();
}

void SettingsStore::deleteAll() {
  {
    std::lock_guard lock(mutex_);
    values_.clear();
    kept_ = nlohmann::json::object();
  }
  markDirty();
}

void SettingsStore::markDirty() {
  tellMessages();
  if (file_.empty()) return;
  {
    std::lock_guard lock(mutex_);
    // A counter rather than a flag lets writeNow tell a change made during its write from those it
    // has written.
    ++version_;
    if (!writer_.joinable() && !stop_) {
      try {
        writer_ = std::thread([this] { writerLoop(); });
      } catch (const std::system_error&) {
        // No thread to spare: the change is written by the next flush (at the latest on quitting).
      }
    }
  }
  wake_.notify_all();
}

void SettingsStore::writeSoon() {
  tellMessages();
  {
    std::lock_guard lock(mutex_);
    soon_ = true;
  }
  wake_.notify_all();
}

void SettingsStore::writerLoop() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    wake_.wait(lock, [this] { return stop_ || version_ != writtenVersion_; });
    if (stop_) break;
    // Gather the changes that come close together into one write.
    wake_.wait_for(lock, delay_, [this] { return stop_ || soon_; });
    soon_ = false;
    if (stop_) break;  // the destructor writes what is left
    // writeNow locks mutex_ itself, and flush may hold writeMutex_ while waiting for mutex_;
    // keeping the lock here would deadlock.
    lock.unlock();
    {
      std::lock_guard write(writeMutex_);
      writeNow();
    }
    lock.lock();
  }
}

bool SettingsStore::flush() {
  bool ok = true;
  if (!file_.empty()) {
    std::lock_guard write(writeMutex_);
    ok = writeNow();
  }
  tellMessages();
  return ok;
}

bool SettingsStore::writeNow() {
  nlohmann::json j;
  std::uint64_t version = 0;
  {
    std::lock_guard lock(mutex_);
    if (notAFile_) return false;
    if (version_ == writtenVersion_) return !failureLogged_ && !keepAside_;
    version = version_;
    j = kept_;
    for (auto& [k, v] : values_) j[k] = v;
  }
  std::vector<std::string> said;
  auto say = [&](std::string line) { said.push_back(std::move(line)); };
  // Compact, so that what is written is never larger than the file it came from and always reads back.
  auto dump = [](const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  };
  std::string text = dump(j);
  if (text.size() > kMaxFileBytes) {
    // Numbers that are not integers may be written longer than they were read (1e5 as 100000.0): the
    // keys the game cannot use give way to the ones it does.
    nlohmann::json ints = nlohmann::json::object();
    {
      std::lock_guard lock(mutex_);
      for (auto& [k, v] : values_) ints[k] = v;
    }
    text = dump(ints);
    if (!tooLargeLogged_)
      say("settings: " + quoted(file_) + " would grow past " + std::to_string(kMaxFileBytes) +
          " bytes; the keys that are not integers are left out");
    tooLargeLogged_ = true;
  }
  bool ok = true;
  struct stat st {};
  if (text.size() > kMaxFileBytes) {
    if (!failureLogged_)
      say("settings: " + quoted(file_) + " would be larger than " + std::to_string(kMaxFileBytes) +
          " bytes; the changes stay in memory");
    failureLogged_ = true;
    ok = false;
  } else if (::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0) {
    // A file made read-only is one a grown-up wants left as it is, whoever runs the game (root writes
    // over any mode).
    if (!readOnlyLogged_)
      say("settings: " + quoted(file_) + " is read-only; changes stay in memory and are not written");
    readOnlyLogged_ = true;
    ok = false;
  }
  if (ok && keepAside_) {
    std::error_code ec;
    std::filesystem::path aside = asidePath(target_);
    std::filesystem::rename(target_, aside, ec);
    if (ec) {
      if (!asideFailureLogged_)
        say("settings: cannot move the broken file " + quoted(file_) + " aside (" + ec.message() +
            "); the settings stay in memory");
      asideFailureLogged_ = true;
      ok = false;
    } else {
      say("settings: kept the broken file as " + quoted(aside));
      keepAside_ = false;
    }
  }
  if (ok) {
    std::string error;
    ok = writeAtomically(target_, text, error);
    if (!ok && !failureLogged_) say("settings: cannot write " + quoted(file_) + " (" + error + ")");
    failureLogged_ = !ok;
  }
  std::lock_guard lock(mutex_);
  if (ok) {
    writtenVersion_ = version;
    ++writes_;
  } else {
    writtenVersion_ = version;  // tried: the next change tries again, not a loop of retries
  }
  for (auto& line : said) messages_.push_back(std::move(line));
  return ok;
}

void SettingsStore::tellMessages() {
  std::vector<std::string> lines;
  {
    std::lock_guard lock(mutex_);
    lines.swap(messages_);
  }
  for (auto& line : lines) log(line);
}

}  // namespace engine
