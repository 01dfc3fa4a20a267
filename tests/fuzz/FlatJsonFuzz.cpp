// The flat JSON reader gets whatever a server sends: it must answer with a record or an error, never
// crash or throw.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/FlatJson.h"

namespace {

struct Record {
  int id = 0;
  std::string bundle_id;
  std::string image_url;
  bool active = false;
  std::string image_link;
  std::string hit_link;
  long long big = 0;
  unsigned char small = 0;
  double ratio = 0;
  float scale = 1;
};

const engine::FlatJson<Record>& reader() {
  static const auto r = engine::FlatJson<Record>()
                            .field("id", &Record::id)
                            .field("bundle_id", &Record::bundle_id)
                            .field("image_url", &Record::image_url)
                            .field("active", &Record::active)
                            .field("image_link", &Record::image_link)
                            .field("hit_link", &Record::hit_link)
                            .field("big", &Record::big)
                            .field("small", &Record::small)
                            .field("ratio", &Record::ratio)
                            .field("scale", &Record::scale);
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Record one;
  engine::FlatJsonResult res = reader().read(text, one);
  if (!res.ok() && res.error.empty()) __builtin_trap();  // a failure must say why
  std::vector<Record> list;
  res = reader().readList(text, list);
  if (!res.ok() && !list.empty()) __builtin_trap();  // a failed list adds nothing
  return 0;
}
