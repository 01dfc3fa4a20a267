/*
 * Makes sprites whose pictures live in memory and finds a picture again by the sprite's file key.
 * Both makers share one helper, which registers weak references under a fresh key and leaves
 * ownership to the sprite's deleter. A lookup locks the weak reference and returns nullptr when
 * the key is unknown.
 */
#include "engine/render/DownloadedPicture.h"

#include <map>

namespace engine {
namespace {

constexpr const char* kPrefix = "download:";

struct Entry {
  std::weak_ptr<const std::vector<std::uint8_t>> bytes;
  std::weak_ptr<const DecodedPicture> pixels;
};

// Main thread only, like everything that makes or draws sprites.
std::map<std::string, Entry>& registry() {
  static std::map<std::string, Entry> r;
  return r;
}

// Only goes up, so a later sprite does not take over an earlier one's key.
std::uint64_t nextNumber = 1;

// The sprite holds what it shows; the registry only finds it, and forgets it with the sprite.
template <class Held>
SpriteRef makeSprite(const std::string& name, Entry entry, Held held, Vec2 pixelSize) {
  std::string key = kPrefix + std::to_string(nextNumber++);
  registry()[key] = std::move(entry);
  auto* sprite = new SpriteAsset{.name = name, .file = key, .pixelSize = pixelSize, .pivot = {0.5f, 0.5f}};
  // The captured picture is the strong reference that keeps the weak entry lockable while the
  // sprite lives.
  return SpriteRef(sprite, [key, held = std::move(held)](const SpriteAsset* s) {
    registry().erase(key);
    delete s;
  });
}

}  // namespace

SpriteRef makeDownloadedSprite(const std::string& name, PictureBytes bytes, Vec2 pixelSize) {
  return makeSprite(name, Entry{.bytes = bytes}, bytes, pixelSize);
}

SpriteRef makeDecodedSprite(const std::string& name, PicturePixels pixels) {
  // Reads through pixels, so it must not be null.
  const Vec2 size{static_cast<float>(pixels->width), static_cast<float>(pixels->height)};
  return makeSprite(name, Entry{.pixels = pixels}, pixels, size);
}

PictureBytes downloadedPicture(const std::filesystem::path& file) {
  auto it = registry().find(file.string());
  // A decoded sprite's entry has an empty bytes pointer, which also locks to nullptr.
  return it == registry().end() ? nullptr : it->second.bytes.lock();
}

PicturePixels decodedPicture(const std::filesystem::path& file) {
  auto it = registry().find(file.string());
  return it == registry().end() ? nullptr : it->second.pixels.lock();
}

}  // namespace engine
