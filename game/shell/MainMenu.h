#pragma once
// The menu of the scene "MainMenu", where the home buttons return: play leads to "SelectionScene", the
// rate button opens the app's store page. On a first run it shows the privacy notice, and the back key
// may not open the exit popup (ExitIsOk) until the notice has been confirmed. Its handlers are bound to
// its buttons in the scene.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/services/StoreLink.h"

namespace engine {
class Device;
}

namespace game {

class MainMenu : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> PrivacyBox;  // the privacy notice
  /// What MainMenu keeps for the whole session (one per engine: see Context::session).
  struct Session {
    bool ExitIsOk = false;  // the back key may open the exit popup
  };
  static bool& ExitIsOk(engine::Context& c) { return c.session<Session>().ExitIsOk; }
  engine::Ref<engine::Button> SettingButton;
  engine::Ref<engine::Button> PrivacyPolicy;
  engine::Ref<engine::Button> RateUs;
  // Shown only while the icon popup it opens has an icon to show (none offline, with a failing server or
  // the placeholder address); it comes up when the icons arrive later.
  engine::Ref<engine::SceneObject> MoreGames;

  void start() override;
  void update() override;

  // Click handlers, bound in the scene.
  void PlayFunction();
  void RateUsButton();

  static void describe(engine::TypeBuilder<MainMenu>& t);

 private:
  engine::Task playSequence();
  void setButtonsInteractable(bool on);
  static void initializeAdsAndShowBanner();
};

}  // namespace game
