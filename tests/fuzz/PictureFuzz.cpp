// A promoted app's picture comes from a server: whatever its bytes, the header check answers with a
// header within the limits or a reason, and only what it let through reaches the decoder, which answers
// with pixels no larger than the header allowed, or a reason. Nothing crashes, nothing decodes beyond
// the limits.
#include <SDL_image.h>

#include <cstdint>
#include <span>
#include <string>

#include "engine/backend/sdl/SdlPictureDecoder.h"
#include "engine/platform/DownloadLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return true;
  }();
  (void)ready;
  std::span<const std::uint8_t> bytes(data, size);
  // Small limits as well as the game's, so that the fuzzer reaches the size checks with small inputs.
  for (const engine::PictureLimits& limits : {engine::PictureLimits{}, engine::PictureLimits{4096, 64}}) {
    std::string error;
    std::optional<engine::PictureHeader> header = engine::readPictureHeader(bytes, limits, error);
    if (!header) {
      if (error.empty()) __builtin_trap();
      continue;
    }
    if (size > limits.maxBytes || header->width < 1 || header->height < 1 || header->width > limits.maxSide ||
        header->height > limits.maxSide)
      __builtin_trap();
    std::optional<engine::DecodedPicture> picture = engine::sdl::decodePicture(bytes, *header, error);
    if (!picture) {
      if (error.empty()) __builtin_trap();
      continue;
    }
    // The client refuses pixels of another size than the header's; none may be larger than the limit.
    if (picture->width < 1 || picture->height < 1 || picture->width > limits.maxSide ||
        picture->height > limits.maxSide ||
        picture->rgba.size() != static_cast<std::size_t>(picture->width) * picture->height * 4)
      __builtin_trap();
  }
  return 0;
}
