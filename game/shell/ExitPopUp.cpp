/*
 * Runs the exit popup as a two-state switch, with ExitPopBg's own active flag as the state. While
 * it is closed, update() looks for a free back key press to open it; while it is open, a new press
 * counts as "no". BackKey keeps the two apart, since a press taken for one is not free for the
 * other.
 */
#include "game/shell/ExitPopUp.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/runtime/Engine.h"
#include "game/shell/MainMenu.h"
#include "game/state/BackKey.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {
constexpr const char* kOpenedLog = "Exit Button Pressed";
}  // namespace

void ExitPopUp::start() {
  ExitPopBg->setActive(false);
  blackTexture->setActive(false);
}

void ExitPopUp::update() {
  // ExitPopBg and blackTexture are used without a null check, so the scene must bind both; the two
  // main page objects may be left empty.
  if (ExitPopBg->activeSelf()) {
    if (BackKey::takeDown(engine())) NoButton();  // a new press answers "no"
    return;
  }
  // Held is enough here, so a press that began before ExitIsOk allowed it can still open the
  // popup, if nobody took it.
  if (!MainMenu::ExitIsOk(context()) || !engine().input().backKeyHeld()) return;
  // The press that closed another panel (or this one) does not open the popup again.
  if (!BackKey::pressFree(engine())) return;
  // A scene without a settings panel has nothing to wait for.
  if (engine::SceneObject* panel = SettingPanel.get(); panel && panel->activeInHierarchy()) return;
  // Taken before the popup opens, so this same press cannot also answer "no" or serve another
  // reader.
  BackKey::take(engine());
  engine::log(kOpenedLog);
  ExitPopBg->setActive(true);
  blackTexture->setActive(true);
  showMainPage(false);
}

void ExitPopUp::showMainPage(bool on) {
  if (engine::SceneObject* play = playOfMainPage.get()) play->setActive(on);
  if (engine::SceneObject* rate = rateOfMainPage.get()) rate->setActive(on);
}

void ExitPopUp::YesButton() {
  SoundManager::instance(context())->PlayEffect(SoundManager::instance(context())->buttonClick);
  engine().device().quit();
}

void ExitPopUp::NoButton() {
  SoundManager::instance(context())->PlayEffect(SoundManager::instance(context())->buttonClick);
  ExitPopBg->setActive(false);
  blackTexture->setActive(false);
  showMainPage(true);
}

void ExitPopUp::describe(engine::TypeBuilder<ExitPopUp>& t) {
  t.field("ExitPopBg", &ExitPopUp::ExitPopBg)
      .field("playOfMainPage", &ExitPopUp::playOfMainPage)
      .field("rateOfMainPage", &ExitPopUp::rateOfMainPage)
      .field("blackTexture", &ExitPopUp::blackTexture)
      .field("SettingPanel", &ExitPopUp::SettingPanel)
      .field("buttonAudioSource", &ExitPopUp::buttonAudioSource)
      .field("buttonClickSound", &ExitPopUp::buttonClickSound);
  t.op("YesButton", &ExitPopUp::YesButton).op("NoButton", &ExitPopUp::NoButton);
}

}  // namespace game
