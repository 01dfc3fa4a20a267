#pragma once
// Pictures that came over the network (promoted apps' icons) are kept in memory, never written to the
// device. A sprite made here carries a made-up file name ("download:7.png") by which a window's texture
// cache finds the picture's bytes; the bytes go when the last copy of the sprite goes.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/SpriteAsset.h"

namespace engine {

using PictureBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

/// A sprite of an encoded picture (PNG, JPEG) of `pixelSize` pixels, pivot at the centre, 100 pixels per
/// world unit. `name` is for log lines.
[[nodiscard]] SpriteRef makeDownloadedSprite(const std::string& name, PictureBytes bytes, Vec2 pixelSize);
/// The bytes behind a sprite made by makeDownloadedSprite, found by its file; nullptr for any other file.
[[nodiscard]] PictureBytes downloadedPicture(const std::filesystem::path& file);

}  // namespace engine
