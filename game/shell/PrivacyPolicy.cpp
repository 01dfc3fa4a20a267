/*
 * Opens and confirms the privacy panel. Both handlers keep MainMenu::ExitIsOk opposite to the
 * panel's visibility: false while it is shown, true once it is closed. update lets the back key
 * take the same path as the OK button, but only when the stored setting is already 1.
 */
#include "game/shell/PrivacyPolicy.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Engine.h"
#include "game/services/MobAdsNetwork.h"
#include "game/shell/MainMenu.h"
#include "game/state/BackKey.h"
#include "game/state/SettingsKeys.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {
constexpr const char* kPrivacyKey = keys::kPrivacy;
}  // namespace

// The back key may not leave the game while the notice is on screen.
void PrivacyPolicy::ShowPrivacy() {
  SoundManager::instance(context())->PlayEffect(SoundManager::instance(context())->PopUpOpen);
  MainMenu::ExitIsOk(context()) = false;
  privacyPanel->setActive(true);
}

void PrivacyPolicy::PrivacyOkay() {
  SoundManager::instance(context())->PlayEffect(SoundManager::instance(context())->PopUpClose);
  // Writing 1 again after a reopened notice changes nothing; on the first run it is what lets
  // MainMenu::start skip the notice next time.
  engine().settings().setInt(kPrivacyKey, 1);
  if (MobAdsNetwork* ads = MobAdsNetwork::instance(context())) ads->ShowBanner();
  privacyPanel->setActive(false);
  MainMenu::ExitIsOk(context()) = true;
}

void PrivacyPolicy::update() {
  // The key is not queried unless the panel is open and was confirmed before, so a first-run
  // notice leaves the press alone.
  if (!privacyPanel->activeSelf() || engine().settings().getInt(kPrivacyKey) != 1) return;
  if (BackKey::takeDown(engine())) PrivacyOkay();
}

void PrivacyPolicy::describe(engine::TypeBuilder<PrivacyPolicy>& t) {
  t.field("privacyPanel", &PrivacyPolicy::privacyPanel);
  t.op("ShowPrivacy", &PrivacyPolicy::ShowPrivacy).op("PrivacyOkay", &PrivacyPolicy::PrivacyOkay);
}

}  // namespace game
