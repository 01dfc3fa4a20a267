#pragma once
// The transition by name ("LoadingMenu"): fills a bar for 4 s, asks for an interstitial at the halfway
// point of every second visit, then loads the scene named in the next-scene slot `sceneName`.
#include <string>

#include "engine/core/Component.h"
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
  static int sceneInd;
  static int AdsCounter;         // visits since the app started; only its evenness is used
  static std::string sceneName;  // the next-scene slot of the whole game

  /// Hop by name: writes the slot and loads "LoadingMenu".
  static void HopTo(const std::string& scene);

  void start() override;

  static void describe(engine::TypeBuilder<LoadingMenuScene>& t);

 private:
  [[nodiscard]] bool adVisit() const { return AdsCounter % 2 == 0; }
  void showAdPicture();
  void halfway();
};

}  // namespace game
