#pragma once
// The transition by name ("LoadingMenu"): fills a bar for 4 s, asks for an interstitial at the halfway
// point of every second visit, then loads the scene named in the next-scene slot `sceneName`.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteAsset.h"
#include "engine/ui/Image.h"

namespace game {

class LoadingMenuScene : public engine::Component {
 public:
  static constexpr float kHalfFillSeconds = 2;  // each half of the bar

  engine::Ref<engine::Image> fillBar;    // filled by its fill amount, 0 to 1
  engine::Ref<engine::Image> loadingAd;  // switched to AdImage on an advertisement visit
  engine::SpriteRef AdImage;
  engine::SpriteRef loadingText;           // scene dressing; the logic leaves it alone
  engine::Ref<engine::SceneObject> Dotes;  // scene dressing; the logic leaves it alone
  /// What LoadingMenuScene keeps for the whole session (one per engine: see Context::session).
  struct Session {
    int sceneInd = 0;
    int AdsCounter = 0;     // visits since the app started; only its evenness is used
    std::string sceneName;  // the next-scene slot of the whole game
    std::string hopOrigin;  // where the last hop started: a target that cannot be loaded leads back there
  };
  static int& sceneInd(engine::Context& c) { return c.session<Session>().sceneInd; }
  static int& AdsCounter(engine::Context& c) { return c.session<Session>().AdsCounter; }
  static std::string& sceneName(engine::Context& c) { return c.session<Session>().sceneName; }
  static std::string& hopOrigin(engine::Context& c) { return c.session<Session>().hopOrigin; }

  /// Hop by name: writes the slot, remembers where the hop started and loads "LoadingMenu".
  static void HopTo(const std::string& scene);

  void start() override;
  void update() override;

  static void describe(engine::TypeBuilder<LoadingMenuScene>& t);

 private:
  bool loadAsked_ = false;  // the target was asked for; still being here a frame later means it failed
  bool wentBack_ = false;
  [[nodiscard]] bool adVisit() const { return AdsCounter(context()) % 2 == 0; }
  void arrive();
  void showAdPicture();
  void halfway();
};

/// A hop whose target is not in the build, or failed to load, must not leave the child on a full bar:
/// one log line, then straight back to `origin` (or "MainMenu" when that cannot be had either).
/// Returns false when there is nowhere to go.
bool leaveFailedHop(engine::Engine& engine, const std::string& label, const std::string& target,
                    const std::string& origin, const char* why);

}  // namespace game
