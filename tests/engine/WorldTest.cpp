/*
 * Checks that an engine with default options can create a named object.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/runtime/Engine.h"

TEST(World, Builds) {
  engine::Engine e({});
  EXPECT_NE(e.world().createObject("a"), nullptr);
}
