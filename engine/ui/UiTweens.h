#pragma once
// Tweens of user-interface images and labels, over the generic getter/setter tweens (see Tween.h): they
// are keyed by the component and die with it.
//
//   engine::tween::fillTo(fillBar, 0.5f, 2).ease(engine::Ease::Linear).onComplete(this, [this] { ... });
#include "engine/core/Math.h"
#include "engine/time/Tween.h"

namespace engine {

class Image;
class Text;

namespace tween {

/// The fill amount, 0..1.
Tween fillTo(Image& image, float amount, float duration);
Tween colorTo(Image& image, Color color, float duration);
/// The alpha of the colour only, 0..1.
Tween fadeTo(Image& image, float alpha, float duration);
Tween colorTo(Text& text, Color color, float duration);
Tween fadeTo(Text& text, float alpha, float duration);

}  // namespace tween
}  // namespace engine
