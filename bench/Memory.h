#pragma once
// The process's resident memory, as the benchmarks that watch memory read it.
#include <fstream>
#include <string>

namespace bench {

/// VmRSS of /proc/self/status (or of /proc/PID/status), in megabytes; 0 when it cannot be read.
inline double residentMegabytes(const std::string& status = "/proc/self/status") {
  std::ifstream in(status);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // kB
  return 0;
}

}  // namespace bench
