#pragma once
// The process's resident memory, as the benchmarks that watch memory read it.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace bench {

/// VmRSS of /proc/self/status (or of /proc/PID/status), in megabytes; 0 when it cannot be read.
inline double residentMegabytes(const std::string& status = "/proc/self/status") {
  std::ifstream in(status);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // kB
  return 0;
}

/// gl_floor_bench's figure, from a process of its own (what SDL and the GL driver cost alone): the floor
/// the game's share of memory is measured over. 0 when it gives none.
inline double glFloorMegabytes() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::string command = (self.parent_path() / "gl_floor_bench").string() + " --benchmark_format=json";
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return 0;
  std::string out;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
  pclose(p);
  auto at = out.find("\"VmRSS_MB\": ");
  return at == std::string::npos ? 0 : std::stod(out.substr(at + 12));
}

/// What the resident memory is made of, for KITCHEN_MEMORY_DETAIL: megabytes per kind of mapping
/// (the heap, anonymous maps, each library and the program) and the allocator's own figures.
inline std::string residentDetail(size_t mappings = 12) {
  std::ifstream in("/proc/self/smaps");
  std::map<std::string, double> byName;
  std::string line, name;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 17 &&
        line.find(':') > line.find(' ')) {
      std::istringstream fields(line);
      std::string range, perms, offset, dev, inode;
      fields >> range >> perms >> offset >> dev >> inode;
      std::getline(fields, name);
      name.erase(0, name.find_first_not_of(' '));
      if (name.empty()) name = "[anon]";
      name = std::filesystem::path(name).filename().string();
    } else if (line.rfind("Rss:", 0) == 0) {
      byName[name] += std::stod(line.substr(4)) / 1024.0;
    }
  }
  std::vector<std::pair<double, std::string>> sorted;
  for (auto& [n, mb] : byName) sorted.push_back({mb, n});
  std::sort(sorted.rbegin(), sorted.rend());
  std::ostringstream out;
  out.precision(1);
  out << std::fixed;
  for (size_t i = 0; i < sorted.size() && i < mappings; ++i)
    out << " " << sorted[i].second << "=" << sorted[i].first;
#if defined(__GLIBC__)
  struct mallinfo2 m = mallinfo2();
  out << " | malloc used=" << (m.uordblks + m.hblkhd) / 1048576.0 << " free=" << m.fordblks / 1048576.0
      << " mmapped=" << m.hblkhd / 1048576.0;
#endif
  return out.str();
}

}  // namespace bench
