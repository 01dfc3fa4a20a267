#include "engine/platform/DownloadLimits.h"

#include <algorithm>
#include <iterator>

namespace engine {
namespace {

std::uint32_t bigEndian(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

std::optional<PictureHeader> pngHeader(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (b.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), b.begin()))
    return std::nullopt;
  if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
  // Above 2^31 the decoder would read the side as negative; such a file is refused like any too large.
  const std::uint32_t w = bigEndian(b, 16, 4), h = bigEndian(b, 20, 4);
  constexpr std::uint32_t kCap = 1u << 30;
  return PictureHeader{PictureType::Png, static_cast<int>(std::min(w, kCap)),
                       static_cast<int>(std::min(h, kCap))};
}

// The decoder's reader does not stop at the end of the bytes: a chunk whose length reaches beyond them
// has it read stale data, for minutes on end. A PNG is decoded only when every chunk, from the header to
// the end chunk, lies within its bytes.
bool pngChunksFit(std::span<const std::uint8_t> b) {
  constexpr std::uint32_t kMaxChunk = 0x7FFFFFFF;
  std::size_t at = 8;
  while (at + 12 <= b.size()) {
    const std::uint32_t length = bigEndian(b, at, 4);
    if (length > kMaxChunk || length > b.size() - at - 12) return false;
    if (b[at + 4] == 'I' && b[at + 5] == 'E' && b[at + 6] == 'N' && b[at + 7] == 'D') return true;
    at += 12 + length;
  }
  return false;
}

// Walks the markers up to the first start-of-frame, which holds the size, as the decoder does.
std::optional<PictureHeader> jpegHeader(std::span<const std::uint8_t> b) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) return std::nullopt;
    const std::uint8_t marker = b[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    // Markers without a length, as the decoder reads them: taking the next two bytes for one would skip
    // what the decoder reads next, a start of frame declaring another size included.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;
      continue;
    }
    if (marker == 0xD8 || marker == 0xD9) return std::nullopt;  // another start, or the end, before a frame
    const std::size_t length = bigEndian(b, at + 2, 2);
    if (length < 2) return std::nullopt;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > b.size()) return std::nullopt;
      return PictureHeader{PictureType::Jpeg, static_cast<int>(bigEndian(b, at + 7, 2)),
                           static_cast<int>(bigEndian(b, at + 5, 2))};
    }
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> readPictureHeader(std::span<const std::uint8_t> bytes,
                                               const PictureLimits& limits, std::string& error) {
  if (bytes.size() > limits.maxBytes) {
    error = "larger than " + std::to_string(limits.maxBytes) + " bytes";
    return std::nullopt;
  }
  std::optional<PictureHeader> header = pngHeader(bytes);
  if (!header) header = jpegHeader(bytes);
  if (!header) {
    error = "not a PNG or JPEG picture";
    return std::nullopt;
  }
  if (header->width < 1 || header->height < 1 || header->width > limits.maxSide ||
      header->height > limits.maxSide) {
    error = "its size " + std::to_string(header->width) + "x" + std::to_string(header->height) +
            " is not within 1 to " + std::to_string(limits.maxSide) + " pixels a side";
    return std::nullopt;
  }
  if (header->type == PictureType::Png && !pngChunksFit(bytes)) {
    error = "a PNG whose chunks do not fit in its bytes";
    return std::nullopt;
  }
  return header;
}

}  // namespace engine
