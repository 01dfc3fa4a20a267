/*
 * Stamps each event with time and frame, then hands the same line to the file, if one is open, and
 * to the listeners.
 */
#include "engine/core/Trace.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine {

Trace::~Trace() {
  if (file_) std::fclose(file_);
}

bool Trace::open(const std::filesystem::path& file) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(file.string().c_str(), "w");
  if (!file_) {
    log("cannot write the trace file " + file.string());
    return false;
  }
  return true;
}

void Trace::emit(nlohmann::json event) {
  if (!listening()) return;
  nlohmann::json line;
  double t = clock_ ? clock_->unscaledTime() : 0.0;
  // Rounded to milliseconds: 1.23456 becomes 1.235.
  line["t"] = std::round(t * 1000.0) / 1000.0;
  line["frame"] = clock_ ? clock_->frameCount() : 0;
  // Copied last, so an event's own "t" or "frame" key overrides the stamp.
  for (auto& [k, v] : event.items()) line[k] = v;
  if (file_) {
    // With the replace handler, invalid UTF-8 in a string becomes a replacement character; the
    // default handler would throw.
    std::string s = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    s.push_back('\n');
    std::fwrite(s.data(), 1, s.size(), file_);
    std::fflush(file_);
  }
  // A listener may remove itself while it runs: iterate over a copy.
  auto copy = listeners_;
  for (auto& [id, l] : copy) l(line);
}

int Trace::addListener(Listener l) {
  listeners_.emplace_back(nextId_, std::move(l));
  return nextId_++;
}

void Trace::removeListener(int id) {
  std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
}

}  // namespace engine
