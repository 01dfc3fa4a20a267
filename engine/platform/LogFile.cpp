#include "engine/platform/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <system_error>

namespace engine {
namespace {

constexpr const char* kLogFileName = "kitchen.log";
constexpr const char* kOldSuffix = ".old";

/// O_NONBLOCK: opening a pipe for writing would wait for a reader; it is refused below instead.
int openForAppending(const std::filesystem::path& file) {
  int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
  return fd;
}

std::uintmax_t sizeOf(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
}

struct CappedLog {
  std::filesystem::path file;
  std::uintmax_t maxBytes = 0;
  int fd = -1;

  /// Moves a full file aside and starts a new one; keeps the old descriptor if that fails.
  void startAnew() {
    std::error_code ec;
    std::filesystem::rename(file, file.string() + kOldSuffix, ec);
    if (ec) return;
    int next = openForAppending(file);
    if (next < 0) return;
    ::close(fd);
    fd = next;
  }
};

ssize_t writeLog(void* cookie, const char* data, size_t size) {
  auto* log = static_cast<CappedLog*>(cookie);
  // Another game on the same folder writes too: the size on disk, not what this one wrote, decides.
  if (sizeOf(log->fd) + size > log->maxBytes && sizeOf(log->fd) > 0) log->startAnew();
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(log->fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return done > 0 ? static_cast<ssize_t>(done) : -1;
    }
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

int closeLog(void* cookie) {
  std::unique_ptr<CappedLog> log(static_cast<CappedLog*>(cookie));
  return ::close(log->fd);
}

}  // namespace

std::filesystem::path logFileBeside(const std::filesystem::path& settingsFile) {
  return settingsFile.parent_path() / kLogFileName;
}

std::FILE* openLogFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
  std::error_code ec;
  if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path(), ec);
  auto status = std::filesystem::status(file, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return nullptr;
  auto log = std::make_unique<CappedLog>();
  log->file = file;
  log->maxBytes = maxBytes;
  log->fd = openForAppending(file);
  if (log->fd < 0) return nullptr;
  if (sizeOf(log->fd) >= maxBytes) log->startAnew();
  cookie_io_functions_t io{};
  io.write = writeLog;
  io.close = closeLog;
  std::FILE* f = ::fopencookie(log.get(), "a", io);
  if (!f) {
    ::close(log->fd);
    return nullptr;
  }
  log.release();
  // One write per line: lines of games sharing the file do not interleave inside each other.
  std::setvbuf(f, nullptr, _IOLBF, 4096);
  return f;
}

}  // namespace engine
