#pragma once
// What the game accepts from the promoted apps' server, in one place for every HTTP client (the native
// one here and the browser's): how large a list may be and how many records it may hold, how many
// pictures are fetched and how many at a time, and which pictures are decoded at all. A picture is
// checked by its first bytes (type, declared size) and its length before anything decodes it: a few
// hundred bytes can declare a picture of gigabytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

inline constexpr std::size_t kMaxIconListBytes = 256 * 1024;
/// A list with more records than this is refused whole (the menus have a handful of slots).
inline constexpr std::size_t kMaxIconListRecords = 64;
/// Pictures fetched per list: only those of slots that can show, and never more than this.
inline constexpr std::size_t kMaxIconPictures = 8;
/// Picture downloads under way at once; the others wait their turn.
inline constexpr std::size_t kMaxIconDownloadsAtOnce = 2;
inline constexpr std::size_t kMaxPictureBytes = 1024 * 1024;
inline constexpr int kMaxPictureSide = 1024;  // pixels

enum class PictureType { Png, Jpeg };

struct PictureLimits {
  std::size_t maxBytes = kMaxPictureBytes;
  int maxSide = kMaxPictureSide;  // pixels, each side
};

/// What the first bytes of a picture file say about it.
struct PictureHeader {
  PictureType type = PictureType::Png;
  int width = 0, height = 0;  // pixels, as declared
};

/// The header of a PNG or JPEG file within `limits`; nullopt with `error` set (a phrase for a log
/// line) when the bytes are longer than the limit, are neither format (SVG, GIF, text …) or declare a
/// size outside 1 to maxSide pixels a side, or (a PNG) have chunks that run past the end or no end chunk.
/// Reads only the header and a PNG's chunk lengths: cheap for any input.
[[nodiscard]] std::optional<PictureHeader> readPictureHeader(std::span<const std::uint8_t> bytes,
                                                             const PictureLimits& limits, std::string& error);

}  // namespace engine
