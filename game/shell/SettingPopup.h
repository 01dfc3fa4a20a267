#pragma once
// The settings panel: switches for sound effects, music and vibration (kept in the settings store and
// applied to the audio sources whenever a scene with the panel starts), home and selection buttons, and
// a pause of the game while it is open (time scale 0; the panel's own buttons still answer, because
// the interface runs on unscaled time). A grown-up's "tidy up" (behind the grown-ups' gate) makes every
// room forget what was left in it; a room open behind the panel is loaded afresh.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

class SettingPopup : public engine::Component {
 public:
  float transformValue = 50;  // knob travel in local units: on at its scene position, off this far right
  engine::Ref<engine::SceneObject> SettingPanelPopup;
  engine::Ref<engine::Button> SettingOpenButton, SettingCloseButton;
  engine::Ref<engine::Button> HomeButton;  // optional
  engine::Ref<engine::Button> VolumeButton;
  engine::Ref<engine::Image> VolumeText;  // shows the switch's state
  engine::SpriteRef VolumeOn, VolumeOff;
  engine::Ref<engine::SceneObject> VolumeBtnPosition;  // the knob
  engine::Ref<engine::Button> MusicButton;
  engine::Ref<engine::Image> MusicText;
  engine::SpriteRef MusicOn, MusicOff;
  engine::Ref<engine::SceneObject> MusicBtnPosition;
  engine::Ref<engine::Button> VibrationButton;
  engine::Ref<engine::Image> VibrationText;
  engine::SpriteRef VibrationOn, VibrationOff;
  engine::Ref<engine::SceneObject> VibrationBtnPosition;
  engine::Ref<engine::Button> TidyUpButton;  // optional

  void start() override;

  // Click handlers (attached in code, except SelectionButton, which the scene binds).
  void MusicBtn();
  void VolumeBtn();
  void VibrationBtn();
  /// The back key closes the open panel, as the close button does.
  void update() override;

  void HomeBtn();
  void settingPanelOpen();
  void settingPanelClose();
  void SelectionButton();
  /// Asks the grown-ups' gate, then tidies the rooms up.
  void TidyUpBtn();

  /// Called 0.25 s after HomeBtn, so the click sound is heard before the scene changes.
  void waitingforSound();

  static void describe(engine::TypeBuilder<SettingPopup>& t);

 private:
  void applyStoredStates();
  void setEffectVolumes(float volume);
  void setMusicVolume(float volume);
  void placeKnob(engine::SceneObject& knob, bool on);
  void moveKnob(engine::SceneObject& knob, float dx);
  void playClick();
  void tidyUp();
  template <class F>
  void listen(const engine::Ref<engine::Button>& button, F handler);

  // The knobs' scene positions (their on positions), taken before anything moves them.
  engine::Vec3 volumeHome_, musicHome_, vibrationHome_;
};

}  // namespace game
