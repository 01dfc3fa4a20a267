/*
 * Drives the main menu. start prepares the device, the advertising and the privacy notice, and
 * sets the session flag ExitIsOk, which PrivacyPolicy changes later when the notice is opened or
 * confirmed. update keeps the MoreGames button in step with the icon popup. Play goes through a
 * short coroutine before the hop to the selection scene.
 */
#include "game/shell/MainMenu.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Engine.h"
#include "game/services/IconAdsButton.h"
#include "game/services/MobAdsNetwork.h"
#include "game/services/ParentalGate.h"
#include "game/shell/LoadingMenuScene.h"
#include "game/shell/SceneNames.h"
#include "game/state/SettingsKeys.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {
constexpr const char* kPrivacyKey = keys::kPrivacy;
constexpr const char* kConsentSetKey = keys::kConsentSet;
constexpr float kPlayDelaySeconds = 0.5f;
}  // namespace

void MainMenu::start() {
  // Undoes the lock PlayFunction puts on these buttons.
  setButtonsInteractable(true);
  engine().device().setKeepScreenOn(true);
  engine().device().setMultiTouchEnabled(false);
  PrivacyBox->setActive(false);

  engine().settings().setInt(kConsentSetKey, 1);
  initializeAdsAndShowBanner();

  // Any value but 0 counts as confirmed; PrivacyPolicy::PrivacyOkay writes 1.
  if (engine().settings().getInt(kPrivacyKey) != 0) {
    PrivacyBox->setActive(false);
    // ExitIsOk outlives the scene, so both branches write it and no value from an earlier visit is
    // left standing.
    ExitIsOk(context()) = true;
    initializeAdsAndShowBanner();
  } else {
    // Until the notice is confirmed the back key cannot leave the game from here.
    PrivacyBox->setActive(true);
    ExitIsOk(context()) = false;
  }
  // Run once here so that MoreGames already has the right state when start ends.
  update();
}

void MainMenu::update() {
  engine::SceneObject* button = MoreGames.get();
  if (!button) return;
  const bool any = IconAdsButton::popupHasIcons();
  // setActive is called only on a change, not in each frame.
  if (button->activeSelf() != any) button->setActive(any);
}

void MainMenu::initializeAdsAndShowBanner() {
  MobAdsNetwork* ads = MobAdsNetwork::instance(engine::Context::current());
  if (!ads) return;  // a scene without the facade shows no advertising
  // The facade's own flag guards the set-up, so calling this function again, as start can, asks
  // only for the banner once the flag is set.
  if (!ads->initialized) ads->InitializeAds();
  ads->ShowBanner();
}

void MainMenu::setButtonsInteractable(bool on) {
  SettingButton->interactable = on;
  PrivacyPolicy->interactable = on;
  RateUs->interactable = on;
}

void MainMenu::PlayFunction() {
  SoundManager::instance(context())->PlayEffect(SoundManager::instance(context())->buttonClick);
  // Keeps the settings, privacy and rating buttons from being used during the 0.5 s before the
  // hop.
  setButtonsInteractable(false);
  startCoroutine(playSequence());
}

engine::Task MainMenu::playSequence() {
  // The wait suspends only this coroutine; update goes on running and the click sound has time to
  // be heard.
  co_await engine::wait(kPlayDelaySeconds);
  LoadingMenuScene::HopTo(scenes::kSelection);
}

void MainMenu::RateUsButton() {
  SoundManager::instance(context())->PlayEffect(SoundManager::instance(context())->buttonClick);
  store::openDetailsPage(engine().device(), engine().device().packageId());
}

void MainMenu::describe(engine::TypeBuilder<MainMenu>& t) {
  t.field("PrivacyBox", &MainMenu::PrivacyBox)
      .sessionField("ExitIsOk", &MainMenu::Session::ExitIsOk)
      .field("SettingButton", &MainMenu::SettingButton)
      .field("PrivacyPolicy", &MainMenu::PrivacyPolicy)
      .field("RateUs", &MainMenu::RateUs)
      .field("MoreGames", &MainMenu::MoreGames);
  t.op("PlayFunction", &MainMenu::PlayFunction).op("RateUsButton", &MainMenu::RateUsButton);
}

}  // namespace game
