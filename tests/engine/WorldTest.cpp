#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/World.h"

TEST(World, Builds) {
  engine::Engine e({});
  EXPECT_NE(e.world().createObject("a"), nullptr);
}
