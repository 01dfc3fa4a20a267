#pragma once
// The customer's voice and steps, played through the scene's sound service (so the sound setting
// silences them) when the customer's own animation clips call them by name.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class AnimalVoice : public engine::Component {
 public:
  engine::AudioClipRef hello;   // the greeting
  engine::AudioClipRef thanks;  // the thumbs-up over the burger
  engine::AudioClipRef step;    // one footstep of the walk

  void Hello();
  void Thanks();
  void Step();

  static void describe(engine::TypeBuilder<AnimalVoice>& t);
};

}  // namespace game
