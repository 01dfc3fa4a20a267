#pragma once
// Colour and alpha tweens of a sprite renderer: thin wrappers over tween::to, so they follow the rules
// of Tween.h (keyed by and dying with the renderer, default easing, scaled time).
//
//   engine::fadeTo(*leaf, 0, 0.5f);                 // to transparent
//   engine::fadeTo(*nail, 1, 0.5f).from(0.0f);      // from 0 to 1
//   engine::colorFrom(*sign, {1, 0, 0, 1}, 0.3f);   // from red back to its colour now
#include "engine/core/Math.h"
#include "engine/time/Tween.h"

namespace engine {

class SpriteRenderer;

/// From the current colour to `to` (alpha included).
Tween colorTo(SpriteRenderer& sprite, Color to, float seconds);
/// The alpha only, from the current one to `alpha` (0..1).
Tween fadeTo(SpriteRenderer& sprite, float alpha, float seconds);
/// Jumps to `from` at once and goes back to the colour it had.
Tween colorFrom(SpriteRenderer& sprite, Color from, float seconds);
/// Jumps to alpha `from` at once and goes back to the alpha it had.
Tween fadeFrom(SpriteRenderer& sprite, float from, float seconds);

}  // namespace engine
