#include "game/shell/MainMenu.h"

#include <cctype>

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
#include "game/shell/SoundManager.h"

namespace game {

namespace {
constexpr const char* kPrivacyKey = "Privacy";
constexpr const char* kConsentSetKey = "ConsentSet";
constexpr float kPlayDelaySeconds = 0.5f;
constexpr const char* kRefusedLog = "store page not opened: not a package identifier: ";
constexpr size_t kLoggedIdLength = 120;  // enough to recognise a mistake, not a wall of text

/// The identifier as it may appear in a log line: printable and not too long.
std::string shown(std::string_view id) {
  std::string out(id.substr(0, kLoggedIdLength));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
  if (id.size() > kLoggedIdLength) out += "...";
  return "\"" + out + "\"";
}
}  // namespace

bool MainMenu::ExitIsOk = false;

void MainMenu::start() {
  setButtonsInteractable(true);
  engine().device().setKeepScreenOn(true);
  engine().device().setMultiTouchEnabled(false);
  PrivacyBox->setActive(false);

  engine().settings().setInt(kConsentSetKey, 1);
  initializeAdsAndShowBanner();

  if (engine().settings().getInt(kPrivacyKey) != 0) {
    PrivacyBox->setActive(false);
    ExitIsOk = true;
    initializeAdsAndShowBanner();
  } else {
    // Until the notice is confirmed the back key cannot leave the game from here.
    PrivacyBox->setActive(true);
    ExitIsOk = false;
  }
  update();
}

void MainMenu::update() {
  engine::SceneObject* button = MoreGames.get();
  if (!button) return;
  const bool any = IconAdsButton::popupHasIcons();
  if (button->activeSelf() != any) button->setActive(any);
}

void MainMenu::initializeAdsAndShowBanner() {
  MobAdsNetwork* ads = MobAdsNetwork::instance;
  if (!ads) return;  // a scene without the facade shows no advertising
  if (!ads->initialized) ads->InitializeAds();
  ads->ShowBanner();
}

void MainMenu::setButtonsInteractable(bool on) {
  SettingButton->interactable = on;
  PrivacyPolicy->interactable = on;
  RateUs->interactable = on;
}

void MainMenu::PlayFunction() {
  SoundManager::instance->PlayEffect(SoundManager::instance->buttonClick);
  setButtonsInteractable(false);
  startCoroutine(playSequence());
}

engine::Task MainMenu::playSequence() {
  co_await engine::wait(kPlayDelaySeconds);
  LoadingMenuScene::HopTo(scenes::kSelection);
}

void MainMenu::RateUsButton() {
  SoundManager::instance->PlayEffect(SoundManager::instance->buttonClick);
  store::openDetailsPage(engine().device(), engine().device().packageId());
}

void MainMenu::describe(engine::TypeBuilder<MainMenu>& t) {
  t.field("PrivacyBox", &MainMenu::PrivacyBox)
      .staticField("ExitIsOk", &MainMenu::ExitIsOk)
      .field("SettingButton", &MainMenu::SettingButton)
      .field("PrivacyPolicy", &MainMenu::PrivacyPolicy)
      .field("RateUs", &MainMenu::RateUs)
      .field("MoreGames", &MainMenu::MoreGames);
  t.op("PlayFunction", &MainMenu::PlayFunction).op("RateUsButton", &MainMenu::RateUsButton);
}

namespace store {

bool isPackageIdentifier(std::string_view id) {
  int segments = 0;
  size_t start = 0;
  while (true) {
    size_t dot = id.find('.', start);
    std::string_view segment =
        id.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (segment.empty()) return false;
    for (char c : segment)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    ++segments;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return segments >= 2;
}

// Every character outside the unreserved set is escaped, so the identifier can only ever be the query
// value, never a second parameter or a fragment.
std::string detailsLink(std::string_view packageId) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (char ch : packageId) {
    auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      encoded += ch;
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 0xf];
    }
  }
  return engine::Device::storeLink(encoded);
}

bool openDetailsPage(engine::Device& device, std::string_view packageId) {
  if (!isPackageIdentifier(packageId)) {
    engine::log(kRefusedLog + shown(packageId));
    return false;
  }
  return ParentalGate::OpenUrl(device, detailsLink(packageId));
}

}  // namespace store

}  // namespace game
