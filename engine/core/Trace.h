#pragma once
// The trace: one JSON object per line ("t" unscaled seconds, "frame", "ev", ...). Tests and playthrough
// scripts read it instead of poking at internals. Without a file nothing is written, but listeners (the
// script runner) still see every event. With neither, nobody listens: callers check listening() before
// they build an event, so a window run without a trace builds none.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Clock;

class Trace {
 public:
  Trace() = default;
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  /// Starts writing to `file` (truncated). False, with a log line, if it cannot be opened.
  bool open(const std::filesystem::path& file);
  void setClock(const Clock* clock) { clock_ = clock; }

  /// A file is open or a listener is registered.
  [[nodiscard]] bool listening() const { return file_ != nullptr || !listeners_.empty(); }
  /// Adds "t" and "frame" and writes the event; `event` must hold "ev". Nothing when nobody listens.
  void emit(nlohmann::json event);
  using Listener = std::function<void(const nlohmann::json&)>;
  /// Returns an id for removeListener.
  int addListener(Listener l);
  void removeListener(int id);

 private:
  std::FILE* file_ = nullptr;
  const Clock* clock_ = nullptr;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
