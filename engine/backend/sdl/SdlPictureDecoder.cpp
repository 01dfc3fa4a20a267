/*
 * Turns the bytes of a PNG or JPEG picture into tightly packed RGBA rows, and registers that
 * conversion with the HTTP client once SDL_image's loaders are initialised.
 */
#include "engine/backend/sdl/SdlPictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/platform/HttpClient.h"

namespace engine::sdl {

std::optional<DecodedPicture> decodePicture(std::span<const std::uint8_t> bytes, const PictureHeader& header,
                                            std::string& error) {
  // Reads the caller's bytes in place, without a copy, so they must stay valid until the stream is
  // closed below.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    error = SDL_GetError();
    return std::nullopt;
  }
  SDL_Surface* loaded = header.type == PictureType::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
  SDL_RWclose(rw);
  if (!loaded) {
    error = IMG_GetError();
    if (error.empty()) error = "could not decode";
    return std::nullopt;
  }
  // RGBA32 means the byte order R, G, B, A in memory on either endianness, whatever layout the
  // loader chose.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    error = SDL_GetError();
    return std::nullopt;
  }
  DecodedPicture out{.width = rgba->w, .height = rgba->h};
  const auto row = static_cast<std::size_t>(rgba->w) * 4;
  out.rgba.resize(row * static_cast<std::size_t>(rgba->h));
  // Copied row by row because a surface's pitch may exceed its pixels: at width 3, row 2 lands at
  // byte 24 but is read from 2 × pitch.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(out.rgba.data() + row * static_cast<std::size_t>(y),
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                row);
  SDL_FreeSurface(rgba);
  return out;
}

void installPictureDecoder(HttpClient& http) {
  // Once, here on the main thread: the decoding thread then only uses the loaders.
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  http.setImageDecoder(&decodePicture);
}

}  // namespace engine::sdl
