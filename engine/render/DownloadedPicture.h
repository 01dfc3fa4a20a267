#pragma once
// Pictures that came over the network (promoted apps' icons) are kept in memory, never written to the
// device. A sprite made here carries a made-up file name ("download:7") by which a window's texture
// cache finds the picture; the picture goes when the last copy of the sprite goes.
//
// A window never decodes a downloaded picture itself: the HTTP client checks it and has it decoded off
// the frame loop, and the cache only copies the decoded pixels into a texture.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/SpriteAsset.h"

namespace engine {

using PictureBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

/// A decoded picture: 8-bit red, green, blue, alpha per pixel, rows top to bottom without padding.
struct DecodedPicture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};
using PicturePixels = std::shared_ptr<const DecodedPicture>;

/// A sprite of an encoded picture (PNG, JPEG) of `pixelSize` pixels, pivot at the centre, 100 pixels per
/// world unit, that nothing decoded (headless runs without a decoder): it has a size and draws nothing.
/// `name` is for log lines.
[[nodiscard]] SpriteRef makeDownloadedSprite(const std::string& name, PictureBytes bytes, Vec2 pixelSize);
/// A sprite of a decoded picture, its size the picture's.
[[nodiscard]] SpriteRef makeDecodedSprite(const std::string& name, PicturePixels pixels);
/// The bytes behind a sprite made by makeDownloadedSprite, found by its file; nullptr for any other file.
[[nodiscard]] PictureBytes downloadedPicture(const std::filesystem::path& file);
/// The pixels behind a sprite made by makeDecodedSprite, found by its file; nullptr for any other file.
[[nodiscard]] PicturePixels decodedPicture(const std::filesystem::path& file);

}  // namespace engine
