/*
 * Decodes each picture once to prove it readable and learn its pixel size, then drops the pixels
 * and hands on the still-encoded bytes.
 */
#include "engine/backend/sdl/SdlPictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/platform/HttpClient.h"
#include "engine/render/DownloadedPicture.h"

namespace engine::sdl {

void installPictureDecoder(HttpClient& http) {
  http.setImageDecoder([](const HttpImage& image, std::string& error) -> SpriteRef {
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(image.bytes);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    // The 1 makes SDL_image close `rw` even on failure; an empty body yields no `rw` and ends in
    // the same error path.
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
      error = IMG_GetError();
      return nullptr;
    }
    Vec2 size{static_cast<float>(surface->w), static_cast<float>(surface->h)};
    SDL_FreeSurface(surface);
    return makeDownloadedSprite(image.url, std::move(bytes), size);
  });
}

}  // namespace engine::sdl
