#include "engine/render/DownloadedPicture.h"

#include <map>

namespace engine {
namespace {

constexpr const char* kPrefix = "download:";

// Main thread only, like everything that makes or draws sprites.
std::map<std::string, std::weak_ptr<const std::vector<std::uint8_t>>>& registry() {
  static std::map<std::string, std::weak_ptr<const std::vector<std::uint8_t>>> r;
  return r;
}

std::uint64_t nextNumber = 1;

}  // namespace

SpriteRef makeDownloadedSprite(const std::string& name, PictureBytes bytes, Vec2 pixelSize) {
  std::string key = kPrefix + std::to_string(nextNumber++);
  registry()[key] = bytes;
  // The sprite holds the bytes; the registry only finds them, and forgets them with the sprite.
  auto* sprite = new SpriteAsset{.name = name, .file = key, .pixelSize = pixelSize, .pivot = {0.5f, 0.5f}};
  return SpriteRef(sprite, [key, bytes = std::move(bytes)](const SpriteAsset* s) {
    registry().erase(key);
    delete s;
  });
}

PictureBytes downloadedPicture(const std::filesystem::path& file) {
  auto it = registry().find(file.string());
  return it == registry().end() ? nullptr : it->second.lock();
}

}  // namespace engine
