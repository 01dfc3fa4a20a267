#pragma once
// The log file of a game with a window: kitchen.log beside the settings file in use, so that each
// settings folder (--settings) has its own. Several games may run at once on the same folder: the file
// is opened for appending, never truncated, and each line goes to its end whole.
//
// The file never grows much past its cap: once it is larger, it is moved to "<file>.old" (replacing an
// older one) and a new one begins, at opening and whenever a line takes it past the cap.
#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace engine {

inline constexpr std::uintmax_t kMaxLogFileBytes = 1024 * 1024;

/// kitchen.log in the folder of `settingsFile`.
[[nodiscard]] std::filesystem::path logFileBeside(const std::filesystem::path& settingsFile);

/// Opens `file` for appending (creating its folder), to be closed with std::fclose. nullptr when it
/// cannot be opened or is there but not a regular file (a pipe would hold every log line).
[[nodiscard]] std::FILE* openLogFile(const std::filesystem::path& file,
                                     std::uintmax_t maxBytes = kMaxLogFileBytes);

}  // namespace engine
