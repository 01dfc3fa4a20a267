#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/AssetCatalogue.h"

namespace {

struct Thing {
  static constexpr const char* kKind = "thing";
  std::string name;
};

// A scene change lets go of what nothing holds; what is held, and what was made in code, stays.
TEST(AssetCatalogue, ReleasingKeepsWhatIsHeldAndWhatHasNoFile) {
  engine::AssetCatalogue assets("/nowhere");
  int loads = 0;
  assets.registerLoader<Thing>([&](const std::string& name, engine::AssetCatalogue&) {
    ++loads;
    return std::make_shared<const Thing>(Thing{name});
  });
  auto held = assets.get<Thing>("held");
  (void)assets.get<Thing>("dropped");
  assets.put<Thing>("made", std::make_shared<const Thing>(Thing{"made"}));
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(assets.releaseUnused(), 1u);
  EXPECT_EQ(assets.get<Thing>("held"), held);
  EXPECT_EQ(assets.get<Thing>("made")->name, "made");
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(assets.get<Thing>("dropped")->name, "dropped");  // loaded again
  EXPECT_EQ(loads, 3);
}

}  // namespace
