// The game's command line: whatever the arguments (one per line of the input), parsing ends in flags that
// make sense together or in one message saying what is wrong, never a crash.
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t nl = text.find('\n', start);
    args.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  std::string error;
  auto flags = app::CommandLine::parse(args, error);
  if (!flags) {
    if (error.empty()) __builtin_trap();  // a refusal says why
    return 0;
  }
  using Mode = app::CommandLine::Mode;
  if (flags->mode == Mode::Help) return 0;
  if (flags->mode == Mode::Headless && flags->script.empty()) __builtin_trap();
  if (flags->width < 0 || flags->height < 0 || flags->width > 16384 || flags->height > 16384)
    __builtin_trap();
  if ((flags->width == 0) != (flags->height == 0)) __builtin_trap();
  if (flags->watch && (flags->mode != Mode::Window || flags->scene.empty())) __builtin_trap();
  if (!flags->missingOk.empty() && flags->mode != Mode::CheckContent) __builtin_trap();
  if (flags->at && !(*flags->at >= 0)) __builtin_trap();
  if (flags->safeArea)
    for (int inset : *flags->safeArea)
      if (inset < 0) __builtin_trap();
  return 0;
}
