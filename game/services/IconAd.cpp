#include "game/services/IconAd.h"

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FlatJson.h"
#include "engine/platform/HttpClient.h"
#include "engine/runtime/Engine.h"
#include "game/services/StoreLink.h"

namespace game {

namespace {

constexpr const char* kNoStorePage = "icon: no store page opened: the record has no bundle_id";
constexpr float kHitSeconds = 5;  // a hit nobody waits for: no point keeping it under way for long

const engine::FlatJson<IconAd>& reader() {
  static const auto r = engine::FlatJson<IconAd>()
                            .field("id", &IconAd::id)
                            .field("bundle_id", &IconAd::bundle_id)
                            .field("image_url", &IconAd::image_url)
                            .field("active", &IconAd::active)
                            .field("image_link", &IconAd::image_link)
                            .field("hit_link", &IconAd::hit_link);
  return r;
}

std::string_view trimmed(std::string_view s) {
  constexpr std::string_view kSpace = " \t\r\n";
  size_t a = s.find_first_not_of(kSpace);
  if (a == std::string_view::npos) return {};
  return s.substr(a, s.find_last_not_of(kSpace) - a + 1);
}

}  // namespace

std::optional<IconAd> IconAd::CreateIconFromJSON(std::string_view text, std::string* error) {
  IconAd record;
  engine::FlatJsonResult res = reader().read(text, record);
  if (!res) {
    if (error) *error = res.error;
    return std::nullopt;
  }
  return record;
}

std::string StoreWebPage(const std::string& packageId) {
  // The shell's store link escapes everything outside the unreserved characters; its query value is
  // what the web page takes too.
  const std::string link = store::detailsLink(packageId);
  const std::string encoded = link.substr(engine::Device::storeLink("").size());
  return engine::Engine::current().device().storeWebLink(encoded);
}

std::string IconAd::storePage() const {
  return StoreWebPage(bundle_id);
}

void IconAd::CallIcon() const {
  engine::Engine& e = engine::Engine::current();
  if (bundle_id.empty())
    engine::log(kNoStorePage);
  else
    e.device().openUrl(storePage());
  // Refused by the client when it is not an http or https address.
  e.http().send(hit_link, {.timeoutSeconds = kHitSeconds});
}

std::vector<IconAd> ParseIconList(std::string_view body, std::string& error, std::size_t maxRecords) {
  error.clear();
  // A trailing newline from a static web host is not a different format.
  std::string_view text = trimmed(body);
  if (text.empty() || text.front() != '[') {
    error = "not a list (it does not start with \"[\")";
    return {};
  }
  std::vector<std::string_view> pieces;
  for (size_t start = 0;;) {
    size_t close = text.find('}', start);
    if (close == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      break;
    }
    pieces.push_back(text.substr(start, close - start));
    start = close + 1;
    if (pieces.size() > maxRecords) {
      error = "more than " + std::to_string(maxRecords) + " records";
      return {};
    }
  }
  // The last piece is the closing bracket and nothing else ("[]" is one piece: an empty list).
  std::string_view last = trimmed(pieces.back());
  if (pieces.size() == 1) last = last.size() >= 2 ? trimmed(last.substr(1)) : std::string_view{};
  if (last != "]") {
    error = "the list does not end with \"}]\" or is not \"[]\"";
    return {};
  }
  pieces.pop_back();
  std::vector<IconAd> records;
  for (size_t i = 0; i < pieces.size(); ++i) {
    std::string_view piece = trimmed(pieces[i]);
    const char separator = i == 0 ? '[' : ',';
    if (piece.empty() || piece.front() != separator) {
      error = "record " + std::to_string(i) + ": expected \"" + separator + "\" before it";
      return {};
    }
    std::string object(piece.substr(1));
    object += '}';
    std::string why;
    std::optional<IconAd> record = IconAd::CreateIconFromJSON(object, &why);
    if (!record) {
      error = "record " + std::to_string(i) + ": " + why;
      return {};
    }
    records.push_back(std::move(*record));
  }
  return records;
}

}  // namespace game
