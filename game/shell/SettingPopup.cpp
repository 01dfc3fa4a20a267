/*
 * Keeps three on/off switches in step across the settings store, the audio sources and the knobs
 * and pictures on the panel. start() wires the buttons and records where the knobs were built,
 * then either writes the first-run defaults or has applyStoredStates() rebuild the panel from the
 * store. After that each switch handler flips its stored value and moves its knob by a relative
 * step, so it relies on the knob already agreeing with the store. Opening the panel claims
 * GameManager.ForUI and stops the clock; closing it, going home and going to the selection screen
 * each give both back.
 */
#include "game/shell/SettingPopup.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/services/ParentalGate.h"
#include "game/shell/LoadingMenuScene.h"
#include "game/shell/SceneNames.h"
#include "game/state/BackKey.h"
#include "game/state/GameManager.h"
#include "game/state/RoomMemory.h"
#include "game/state/SettingsKeys.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {
constexpr const char* kIsFirstTime = "IsFirstTime";
constexpr const char* kVolume = "Volume";
constexpr const char* kMusic = keys::kMusic;
constexpr const char* kVibration = keys::kVibration;
constexpr const char* kBgSound = "BgSound";
// Must stay equal to the name waitingforSound has in describe(), because HomeBtn() passes this
// string to invoke().
constexpr const char* kWaitingForSound = "waitingforSound";
constexpr float kHomeDelaySeconds = 0.25f;
}  // namespace

// Turns a member function into a click listener: the lambda carries its own Ref to this component
// and calls the handler through it.
template <class F>
void SettingPopup::listen(const engine::Ref<engine::Button>& button, F handler) {
  button->addListener([self = engine::Ref<SettingPopup>(this), handler] { ((*self).*handler)(); });
}

void SettingPopup::start() {
  // Hidden, with the close button off: the same state settingPanelClose() leaves behind.
  SettingPanelPopup->setActive(false);
  SettingCloseButton->interactable = false;

  listen(MusicButton, &SettingPopup::MusicBtn);
  listen(VolumeButton, &SettingPopup::VolumeBtn);
  listen(VibrationButton, &SettingPopup::VibrationBtn);
  // Only these two buttons may be left empty in a scene. The others are used without a test, so
  // they must be set.
  if (HomeButton) listen(HomeButton, &SettingPopup::HomeBtn);
  if (TidyUpButton) listen(TidyUpButton, &SettingPopup::TidyUpBtn);
  listen(SettingOpenButton, &SettingPopup::settingPanelOpen);
  listen(SettingCloseButton, &SettingPopup::settingPanelClose);

  // Taken before applyStoredStates() moves anything. Read after it, a knob that is off would give
  // a home 50 units too far right, and its on position would be wrong from then on.
  volumeHome_ = VolumeBtnPosition->transform().localPosition();
  musicHome_ = MusicBtnPosition->transform().localPosition();
  vibrationHome_ = VibrationBtnPosition->transform().localPosition();

  engine::SettingsStore& settings = engine().settings();
  if (settings.getInt(kIsFirstTime) != 1) {
    // First run: everything on, and the switches stay as built in the scene.
    settings.setInt(kIsFirstTime, 1);
    // The switches are compared with exactly 1 wherever they are read here, so any other stored
    // value means off.
    settings.setInt(kMusic, 1);
    settings.setInt(kVolume, 1);
    settings.setInt(kVibration, 1);
    SoundManager& sound = *SoundManager::instance(context());
    sound.effectSource->setVolume(1);
    sound.loopSource->setVolume(1);
    setMusicVolume(1);
    return;
  }
  applyStoredStates();
}

// Rebuilt from the scene positions every time, so earlier toggles in other scenes leave no trace.
void SettingPopup::applyStoredStates() {
  engine::SettingsStore& settings = engine().settings();

  bool volumeOn = settings.getInt(kVolume) == 1;
  setEffectVolumes(volumeOn ? 1.0f : 0.0f);
  VolumeText->sprite = volumeOn ? VolumeOn : VolumeOff;
  // With a home x of 100 and the default travel of 50, on lands at 100 and off at 150, wherever
  // the knob stood before.
  VolumeBtnPosition->transform().setLocalPosition(
      {volumeHome_.x + (volumeOn ? 0 : transformValue), volumeHome_.y, 0});

  bool musicOn = settings.getInt(kMusic) == 1;
  setMusicVolume(musicOn ? 1.0f : 0.0f);
  MusicBtnPosition->transform().setLocalPosition(
      {musicHome_.x + (musicOn ? 0 : transformValue), musicHome_.y, 0});
  MusicText->sprite = musicOn ? MusicOn : MusicOff;

  // Vibration has no source to adjust, so only the picture and the knob follow the stored value.
  bool vibrationOn = settings.getInt(kVibration) == 1;
  VibrationText->sprite = vibrationOn ? VibrationOn : VibrationOff;
  VibrationBtnPosition->transform().setLocalPosition(
      {vibrationHome_.x + (vibrationOn ? 0 : transformValue), vibrationHome_.y, 0});
}

// The other-loop channel is left at its scene volume on purpose.
void SettingPopup::setEffectVolumes(float volume) {
  // Only volumes change here; no source is stopped or restarted.
  SoundManager& sound = *SoundManager::instance(context());
  sound.effectSource->setVolume(volume);
  sound.loopSource->setVolume(volume);
  sound.fireOtherloopSource->setVolume(volume);
  sound.owlOtherloopSource->setVolume(volume);
}

// A scene without background music simply has nothing to set.
void SettingPopup::setMusicVolume(float volume) {
  // Looked up by name on each call instead of being kept, so the music object of a scene must be
  // called BgSound to follow the switch.
  engine::SceneObject* music = engine().world().find(kBgSound);
  if (!music) return;
  if (auto* source = music->getComponent<engine::AudioSource>()) source->setVolume(volume);
}

// A step from where the knob stands now: +transformValue for off, -transformValue for on. From 100
// a knob goes to 150 and back to 100, which holds only while the knob and the stored value agree.
void SettingPopup::moveKnob(engine::SceneObject& knob, float dx) {
  engine::Vec3 p = knob.transform().localPosition();
  knob.transform().setLocalPosition({p.x + dx, p.y, 0});
}

void SettingPopup::playClick() {
  SoundManager::instance(context())->PlayEffect(SoundManager::instance(context())->buttonClick);
}

void SettingPopup::VolumeBtn() {
  // The click is requested before the volumes change, so it is started under the old setting.
  playClick();
  engine::SettingsStore& settings = engine().settings();
  if (settings.getInt(kVolume) == 1) {
    settings.setInt(kVolume, 0);
    moveKnob(*VolumeBtnPosition, transformValue);
    setEffectVolumes(0);
    VolumeText->sprite = VolumeOff;
  } else {
    settings.setInt(kVolume, 1);
    moveKnob(*VolumeBtnPosition, -transformValue);
    setEffectVolumes(1);
    VolumeText->sprite = VolumeOn;
  }
}

// Works like VolumeBtn(), but on the scene's music. Without a music object the switch still flips
// and is stored, and applyStoredStates() applies it in the next scene that has both.
void SettingPopup::MusicBtn() {
  playClick();
  engine::SettingsStore& settings = engine().settings();
  if (settings.getInt(kMusic) == 1) {
    settings.setInt(kMusic, 0);
    setMusicVolume(0);
    moveKnob(*MusicBtnPosition, transformValue);
    MusicText->sprite = MusicOff;
  } else {
    settings.setInt(kMusic, 1);
    setMusicVolume(1);
    moveKnob(*MusicBtnPosition, -transformValue);
    MusicText->sprite = MusicOn;
  }
}

void SettingPopup::VibrationBtn() {
  playClick();
  engine::SettingsStore& settings = engine().settings();
  if (settings.getInt(kVibration) == 1) {
    settings.setInt(kVibration, 0);
    moveKnob(*VibrationBtnPosition, transformValue);
    VibrationText->sprite = VibrationOff;
  } else {
    settings.setInt(kVibration, 1);
    engine().device().vibrate();  // a sample of what was just turned on
    moveKnob(*VibrationBtnPosition, -transformValue);
    VibrationText->sprite = VibrationOn;
  }
}

void SettingPopup::update() {
  // The panel is tested first, so while it is closed the back key is not even asked for and stays
  // available to other code.
  if (SettingPanelPopup->activeSelf() && BackKey::takeDown(engine())) settingPanelClose();
}

void SettingPopup::settingPanelOpen() {
  GameManager& game = *GameManager::Instance(context());
  // A second press while this panel is open ends here too, since the panel sets ForUI itself
  // below.
  if (game.ForUI) return;  // another popup owns the screen
  SettingPanelPopup->setActive(true);
  SettingCloseButton->interactable = true;
  SoundManager::instance(context())->PlayEffect(SoundManager::instance(context())->PopUpOpen);
  game.ForUI = true;
  // Whatever leaves the panel has to set the scale back to 1, or the game stays frozen.
  engine().clock().setTimeScale(0);
}

// Undoes settingPanelOpen(). It clears ForUI without checking who set it, so it belongs only to an
// open panel: update() and tidyUp() test activeSelf() first, and the close button is interactable
// only while the panel is up.
void SettingPopup::settingPanelClose() {
  engine().clock().setTimeScale(1);
  SoundManager::instance(context())->PlayEffect(SoundManager::instance(context())->PopUpClose);
  GameManager& game = *GameManager::Instance(context());
  game.ForUI = false;
  game.HandlingInstrumentSounds = false;
  SettingCloseButton->interactable = false;
  SettingPanelPopup->setActive(false);
}

// The time scale comes back first, so the delayed call runs in ordinary game time.
void SettingPopup::HomeBtn() {
  playClick();
  // Done while the current scene is still loaded; the hop follows in waitingforSound().
  RoomMemory::remember(engine());
  engine().clock().setTimeScale(1);
  GameManager::Instance(context())->ForUI = false;
  invoke(kWaitingForSound, kHomeDelaySeconds);
}

// Second half of HomeBtn(). ForUI was released before the delay, so a popup could have claimed it
// meanwhile; it is cleared again to keep the lock from being carried into the main menu.
void SettingPopup::waitingforSound() {
  GameManager::Instance(context())->ForUI = false;
  LoadingMenuScene::HopTo(scenes::kMainMenu);
}

// Hops within the same call, with no delay for the click. The panel is not closed through
// settingPanelClose(), so the lock and the time scale are released by hand.
void SettingPopup::SelectionButton() {
  playClick();
  RoomMemory::remember(engine());
  GameManager::Instance(context())->ForUI = false;
  engine().clock().setTimeScale(1);
  LoadingMenuScene::HopTo(scenes::kSelection);
}

void SettingPopup::TidyUpBtn() {
  playClick();
  // The callback tests its Ref, so nothing happens if the panel no longer exists when the gate
  // answers.
  ParentalGate::Ask([self = engine::Ref<SettingPopup>(this)] {
    if (SettingPopup* panel = self.get()) panel->tidyUp();
  });
}

void SettingPopup::tidyUp() {
  engine::Engine& e = engine();
  // Asked before the memory is cleared and the panel closed, so the answer describes the room as
  // it was when the gate let the call through.
  const bool inRoom = RoomMemory::roomOpen(e);
  RoomMemory::tidyUp(e);
  // Closing also restores the time scale and frees ForUI, so a reloaded room does not start paused
  // or locked.
  if (SettingPanelPopup->activeSelf()) settingPanelClose();
  // The room behind the panel is put in order before the child's eyes: it comes again as it starts.
  if (inRoom) e.scenes().loadScene(e.scenes().currentName());
}

void SettingPopup::describe(engine::TypeBuilder<SettingPopup>& t) {
  t.field("transformValue", &SettingPopup::transformValue)
      .field("SettingPanelPopup", &SettingPopup::SettingPanelPopup)
      .field("SettingOpenButton", &SettingPopup::SettingOpenButton)
      .field("SettingCloseButton", &SettingPopup::SettingCloseButton)
      .field("HomeButton", &SettingPopup::HomeButton)
      .field("VolumeButton", &SettingPopup::VolumeButton)
      .field("VolumeText", &SettingPopup::VolumeText)
      .field("VolumeOn", &SettingPopup::VolumeOn)
      .field("VolumeOff", &SettingPopup::VolumeOff)
      .field("VolumeBtnPosition", &SettingPopup::VolumeBtnPosition)
      .field("MusicButton", &SettingPopup::MusicButton)
      .field("MusicText", &SettingPopup::MusicText)
      .field("MusicOn", &SettingPopup::MusicOn)
      .field("MusicOff", &SettingPopup::MusicOff)
      .field("MusicBtnPosition", &SettingPopup::MusicBtnPosition)
      .field("VibrationButton", &SettingPopup::VibrationButton)
      .field("VibrationText", &SettingPopup::VibrationText)
      .field("VibrationOn", &SettingPopup::VibrationOn)
      .field("VibrationOff", &SettingPopup::VibrationOff)
      .field("VibrationBtnPosition", &SettingPopup::VibrationBtnPosition)
      .field("TidyUpButton", &SettingPopup::TidyUpButton);
  // SelectionButton is bound by the scene through its name here, so renaming that entry would cut
  // the button off.
  t.op("MusicBtn", &SettingPopup::MusicBtn)
      .op("VolumeBtn", &SettingPopup::VolumeBtn)
      .op("VibrationBtn", &SettingPopup::VibrationBtn)
      .op("HomeBtn", &SettingPopup::HomeBtn)
      .op("settingPanelOpen", &SettingPopup::settingPanelOpen)
      .op("settingPanelClose", &SettingPopup::settingPanelClose)
      .op("SelectionButton", &SettingPopup::SelectionButton)
      .op("TidyUpBtn", &SettingPopup::TidyUpBtn)
      .op("waitingforSound", &SettingPopup::waitingforSound);
}

}  // namespace game
