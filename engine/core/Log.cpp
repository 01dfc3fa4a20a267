/*
 * Passes each line to up to three outputs in turn: stderr, an optional file, then an optional
 * sink, each switched by its own setter.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
// Built on first use, so logging from another file's static initialiser works.
LogSink& sink() {
  static LogSink s;
  return s;
}
bool& toStderr() {
  static bool on = true;
  return on;
}
std::FILE*& logFile() {
  static std::FILE* f = nullptr;
  return f;
}
}  // namespace

void log(std::string_view text) {
  if (toStderr()) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (std::FILE* f = logFile()) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fputc('\n', f);
    std::fflush(f);
  }
  if (sink()) sink()(text);
}

void setLogSink(LogSink s) {
  sink() = std::move(s);
}
void setLogToStderr(bool on) {
  toStderr() = on;
}
void setLogFile(std::FILE* file) {
  logFile() = file;
}

}  // namespace engine
