#pragma once
// A full-screen curtain: it opens when its scene starts and closes when a scene door leaves the scene.
// The animator's states are named after the two clips.
#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimationPlayer.h"

namespace game {

class SplashController : public engine::Component {
 public:
  /// What SplashController keeps for the whole session (one per engine: see Context::session).
  struct Session {
    engine::Ref<SplashController> instance;  // the one created last
  };
  static engine::Ref<SplashController>& instance(engine::Context& c) { return c.session<Session>().instance; }

  engine::AnimationClipRef openingAnimation;  // only its name is used
  engine::AnimationClipRef closingAnimation;  // only its name is used
  engine::Ref<engine::AnimationPlayer> myAnimator;

  void awake() override;
  void start() override;

  void OpenSplash();
  void CloseSplash();

  static void describe(engine::TypeBuilder<SplashController>& t);

 private:
  void playState(const engine::AnimationClipRef& clip);
};

}  // namespace game
