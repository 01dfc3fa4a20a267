#pragma once
// Decodes pictures that arrive over HTTP with SDL_image, so that a picture that does not decode is an
// error when it arrives rather than an empty spot when it is drawn.
namespace engine {
class HttpClient;
}

namespace engine::sdl {

/// Installs the decoder on `http`: answers to getImage then carry a sprite (see DownloadedPicture.h).
void installPictureDecoder(HttpClient& http);

}  // namespace engine::sdl
