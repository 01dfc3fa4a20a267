#pragma once
// One collider a ray went through.
#include "engine/core/Math.h"

namespace engine {

class Collider;

struct RaycastHit {
  Collider* collider = nullptr;  // valid until the end of the frame; gone ones read as !alive()
  Vec2 point;                    // world units, where the ray enters the collider
  Vec2 normal;                   // unit length, the surface normal there (against the ray from inside)
  float distance = 0;            // world units from the ray's origin; 0 when it starts inside
};

}  // namespace engine
