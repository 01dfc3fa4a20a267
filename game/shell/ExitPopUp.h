#pragma once
// The main menu's exit confirmation: the device back key opens it when MainMenu.ExitIsOk allows and the
// settings panel is closed; yes quits the app, no closes it again.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class ExitPopUp : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> ExitPopBg;
  engine::Ref<engine::SceneObject> playOfMainPage;  // optional: hidden while the popup is open
  engine::Ref<engine::SceneObject> rateOfMainPage;  // optional: hidden while the popup is open
  engine::Ref<engine::SceneObject> blackTexture;
  engine::Ref<engine::SceneObject> SettingPanel;  // the settings panel; the popup waits while it is open
  engine::Ref<engine::AudioSource>
      buttonAudioSource;                  // kept for the scene; the click goes through SoundManager
  engine::AudioClipRef buttonClickSound;  // kept for the scene; the click goes through SoundManager

  void start() override;
  void update() override;

  // Click handlers, bound in the scene.
  void YesButton();
  void NoButton();

  static void describe(engine::TypeBuilder<ExitPopUp>& t);

 private:
  void showMainPage(bool on);
};

}  // namespace game
