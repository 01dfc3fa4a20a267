#pragma once
// A carrier item with two parts (the box of maracas): dropped into a character's hand, it hands one part
// to each of the character's grips and goes back to its place, empty and not draggable, until a part sends
// both home again (SendHome, bound to a tap on a part in the scene).
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/HandlingTwoItems.h"

namespace game {

class PairHandOut : public engine::Component {
 public:
  static constexpr float kIntoHandSeconds = 0.25f;

  engine::Ref<HandlingTwoItems> leftPart;
  engine::Ref<HandlingTwoItems> rightPart;
  // The grips are the character's first descendants whose names end with these ("LilyRightGrip"), so
  // that every character's grip can carry a name of its own.
  std::string leftGrip = "LeftGrip";
  std::string rightGrip = "RightGrip";
  engine::AudioClipRef handOutSound;
  engine::AudioClipRef homeSound;

  void start() override;
  void update() override;
  /// Both parts back into the box (a tap on a part in a hand is bound to this in the scene).
  void SendHome();

  static void describe(engine::TypeBuilder<PairHandOut>& t);

 private:
  [[nodiscard]] engine::SceneObject* holdingCharacter() const;

  struct Look {
    std::string layer;
    int order = 0;
  };
  Look leftLook_, rightLook_;  // how the parts draw in their box
};

}  // namespace game
