#pragma once
// The rate prompt's popup: a card with five stars, a "rate now" button that opens the app's page in the
// store and a "later" button. It sits on the advertising facade's persistent canvas, above every scene,
// and holds the game's input lock (GameManager.ForUI) while it is open. rate::ShowIfDue decides when it
// opens; its thresholds are set on it in the template.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/services/RatePrompt.h"

namespace game {

class RatePopup : public engine::Component {
 public:
  /// What RatePopup keeps for the whole session (one per engine: see Context::session).
  struct Session {
    engine::Ref<RatePopup> instance;
  };
  static engine::Ref<RatePopup>& instance(engine::Context& c) { return c.session<Session>().instance; }

  engine::Ref<engine::SceneObject> popup;  // dimmer and card; hidden while closed
  engine::Ref<engine::Button> rateNowButton;
  engine::Ref<engine::Button> laterButton;
  std::vector<engine::Ref<engine::Image>> stars;  // light up one after the other as the card opens
  engine::SpriteRef starFull;
  engine::SpriteRef starEmpty;
  float starSeconds = 0.15f;  // unscaled seconds between two stars lighting up
  int minLaunches = 3;        // never below 3
  int minEvents = 5;
  float minPlaySeconds = 120;

  void awake() override;
  void update() override;
  void onDestroy() override;

  /// Opens the popup; `onClosed` runs when it closes.
  void Show(std::function<void()> onClosed);
  [[nodiscard]] bool isShown() const;
  [[nodiscard]] rate::RateRules rules() const;

  // Button handlers.
  void RateNow();
  void Later();

  static void describe(engine::TypeBuilder<RatePopup>& t);

 private:
  void close();
  std::function<void()> onClosed_;
  float starClock_ = 0;  // unscaled seconds since the popup opened
  size_t starsLit_ = 0;
};

}  // namespace game
