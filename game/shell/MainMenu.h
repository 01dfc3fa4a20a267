#pragma once
// The menu of the scene "MainMenu", where the home buttons return: play leads to "SelectionScene", the
// rate button opens the app's store page. On a first run it shows the privacy notice, and the back key
// may not open the exit popup (ExitIsOk) until the notice has been confirmed. Its handlers are bound to
// its buttons in the scene.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace engine {
class Device;
}

namespace game {

class MainMenu : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> PrivacyBox;  // the privacy notice
  static bool ExitIsOk;                         // the back key may open the exit popup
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

/// The store's details page of an app, shared by both menus' rate buttons.
namespace store {

/// Letters, digits and underscores in at least two non-empty segments separated by dots
/// ("com.littlekitchen.game").
[[nodiscard]] bool isPackageIdentifier(std::string_view id);
/// The store link of the details page, with the identifier percent-encoded into the query.
[[nodiscard]] std::string detailsLink(std::string_view packageId);
/// Opens the details page; anything that is not a package identifier opens nothing and is logged.
bool openDetailsPage(engine::Device& device, std::string_view packageId);

}  // namespace store

}  // namespace game
