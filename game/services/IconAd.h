#pragma once
// One promoted app of the icon server's list: what the server says about it, and its picture once
// downloaded. Filled from JSON; nothing of it is stored on the device.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/DownloadedPicture.h"
#include "engine/render/SpriteAsset.h"

namespace game {

struct IconAd {
  // From the server (the wire format's keys).
  int id = 0;              // an icon slot shows the record whose id equals its indexOfAd
  std::string bundle_id;   // package identifier of the promoted app: its store page
  std::string image_url;   // carried, not used
  bool active = false;     // only active records are shown
  std::string image_link;  // address of the icon picture
  std::string hit_link;    // requested once per tap, so the server counts taps
  // At run time.
  engine::PictureBytes myTexture;  // the picture as downloaded
  bool ready = false;              // the picture is downloaded and spriteRunTime built
  engine::SpriteRef spriteRunTime;

  /// One record from one flat JSON object; nullopt with `error` set when it is not one (a key of the
  /// wrong type, not an object, not JSON). Unknown keys are ignored, missing keys keep their defaults.
  static std::optional<IconAd> CreateIconFromJSON(std::string_view text, std::string* error = nullptr);

  /// The tap: opens the app's store page, then asks the hit link without waiting for the answer.
  void CallIcon() const;
  /// The store's public page of the app, the identifier percent-encoded as the query value "id".
  [[nodiscard]] std::string storePage() const;
};

/// The store's public page of an app, the identifier percent-encoded as the query value "id".
[[nodiscard]] std::string StoreWebPage(const std::string& packageId);

/// The list the icon server sends: a JSON array of flat objects, none of which holds a "}" inside a
/// value. It is split at every "}", not read by a JSON array reader, so any body not in exactly that
/// shape yields no records and `error` says why (empty when the body was a list, "[]" included). A list of
/// more than `maxRecords` records is refused whole, without reading them.
[[nodiscard]] std::vector<IconAd> ParseIconList(std::string_view body, std::string& error,
                                                std::size_t maxRecords = SIZE_MAX);

}  // namespace game
