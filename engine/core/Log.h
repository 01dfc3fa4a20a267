#pragma once
// Diagnostic log: plain lines without levels, to stderr and to the trace.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// Writes one plain line. Safe to call before an engine exists (then it only goes to stderr).
void log(std::string_view text);

/// Receives every line after it is written to stderr; the engine points it at the trace.
using LogSink = std::function<void(std::string_view)>;
void setLogSink(LogSink sink);
/// Silences stderr (tests that provoke many errors on purpose); the sink still receives lines.
void setLogToStderr(bool on);
/// Also writes every line to `file` (flushed per line; nullptr: none). The caller keeps it open.
void setLogFile(std::FILE* file);

}  // namespace engine
