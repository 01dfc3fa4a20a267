#pragma once
// Assets by kind and name, loaded on first use and kept while something uses them (a scene change lets go
// of those nothing holds any more). Each module registers a loader for
// its asset type (sprites from content/sprites/NAME.svg, sounds from content/sounds/NAME.wav, ...).
// An asset type has a `std::string name` member and a `static constexpr const char* kKind`.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class AssetCatalogue {
 public:
  explicit AssetCatalogue(std::filesystem::path contentDir) : root_(std::move(contentDir)) {}

  [[nodiscard]] const std::filesystem::path& root() const { return root_; }

  /// Names from content files become file paths: every asset kind, templates and scene files are named
  /// by a relative path inside their folder ("ui/button"), never by one that leaves it ("../x", "/dev/x").
  [[nodiscard]] static bool isContentName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    size_t start = 0;
    while (start <= name.size()) {
      size_t slash = name.find('/', start);
      std::string_view part =
          name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
      if (part.empty() || part == "." || part == "..") return false;
      for (char c : part)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == ':' || c == 0x7f) return false;
      if (slash == std::string_view::npos) break;
      start = slash + 1;
    }
    return true;
  }

  /// The loader returns nullptr for an asset that does not exist (or throws std::runtime_error with a
  /// message for one that exists but is broken).
  template <class A>
  void registerLoader(
      std::function<std::shared_ptr<const A>(const std::string& name, AssetCatalogue&)> loader) {
    loaders_[typeid(A)] = [loader](const std::string& n, AssetCatalogue& c) -> std::shared_ptr<const void> {
      return loader(n, c);
    };
  }

  /// The asset, or nullptr when no loader or no such asset exists. A name that is no content name
  /// throws std::runtime_error before any loader sees it.
  template <class A>
  [[nodiscard]] std::shared_ptr<const A> get(const std::string& name) {
    if (!isContentName(name))
      throw std::runtime_error(std::string(A::kKind) + " name \"" + name + "\" is not a content name");
    auto key = std::make_pair(std::type_index(typeid(A)), name);
    if (auto it = cache_.find(key); it != cache_.end()) return std::static_pointer_cast<const A>(it->second);
    auto lit = loaders_.find(typeid(A));
    if (lit == loaders_.end()) return nullptr;
    auto asset = lit->second(name, *this);
    if (asset) cache_[key] = asset;
    return std::static_pointer_cast<const A>(asset);
  }

  /// Forgets the loaded assets nothing else holds (the scene manager calls it after a scene change, so the
  /// old scene's pictures and sounds go). Asked for again, they load again. Returns how many went.
  size_t releaseUnused() {
    size_t gone = 0;
    for (auto it = cache_.begin(); it != cache_.end();) {
      if (it->second.use_count() == 1 && !made_.count(it->first)) {
        it = cache_.erase(it);
        ++gone;
      } else {
        ++it;
      }
    }
    return gone;
  }
  [[nodiscard]] size_t size() const { return cache_.size(); }

  /// Adds an asset made in code (tests, generated assets).
  template <class A>
  void put(const std::string& name, std::shared_ptr<const A> asset) {
    auto key = std::make_pair(std::type_index(typeid(A)), name);
    cache_[key] = std::move(asset);
    made_.insert(key);  // no file to load it from again: it stays
  }

 private:
  static constexpr size_t kMaxNameLength = 255;
  std::filesystem::path root_;
  std::map<std::type_index, std::function<std::shared_ptr<const void>(const std::string&, AssetCatalogue&)>>
      loaders_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> cache_;
  std::set<std::pair<std::type_index, std::string>> made_;
};

}  // namespace engine
