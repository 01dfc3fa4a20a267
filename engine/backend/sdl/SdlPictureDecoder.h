#pragma once
// Decodes pictures that arrive over HTTP with SDL_image, so that a picture that does not decode is an
// error when it arrives rather than an empty spot when it is drawn. Only the formats the header check
// accepted (PNG, JPEG) are ever handed to SDL_image, each to its own loader: never its guess of a format
// (an SVG would be rasterised at whatever size it declares).
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/platform/DownloadLimits.h"
#include "engine/render/DownloadedPicture.h"

namespace engine {
class HttpClient;
}

namespace engine::sdl {

/// Installs the decoder on `http`: answers to getImage then carry a sprite (see DownloadedPicture.h).
void installPictureDecoder(HttpClient& http);

/// Decodes checked bytes (`header` from readPictureHeader) into RGBA pixels; nullopt with `error` set
/// when they do not decode. Safe on any thread once installPictureDecoder has run.
[[nodiscard]] std::optional<DecodedPicture> decodePicture(std::span<const std::uint8_t> bytes,
                                                          const PictureHeader& header, std::string& error);

}  // namespace engine::sdl
