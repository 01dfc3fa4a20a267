/*
 * Puts the game's static, process-wide state back to fixed starting values, so that what one test
 * leaves behind does not reach the next. The work is one flat run of assignments: types are
 * registered, the manager is overwritten, then singleton handles, flags, counters, strings and
 * collections are cleared class by class. A static that is not listed here keeps its value across
 * a reset, so new mutable statics need a line of their own.
 */
#include "support/GameState.h"

#include "game/GameTypes.h"
#include "game/framework/CameraController.h"
#include "game/framework/CharacterBarController.h"
#include "game/framework/Interactable.h"
#include "game/framework/ItemMover.h"
#include "game/framework/MainScript.h"
#include "game/framework/TouchController.h"
#include "game/minigames/burger_shop/ShopScene.h"
#include "game/services/MobAdsNetwork.h"
#include "game/services/ParentalGate.h"
#include "game/services/RatePopup.h"
#include "game/services/RewardedVideo.h"
#include "game/services/SafeAreaDetection.h"
#include "game/services/ServerIconAD.h"
#include "game/shell/BackKey.h"
#include "game/shell/BgSoundController.h"
#include "game/shell/GameManager.h"
#include "game/shell/HintFor.h"
#include "game/shell/Loading.h"
#include "game/shell/LoadingMenuScene.h"
#include "game/shell/MainMenu.h"
#include "game/shell/SoundManager.h"
#include "game/shell/SplashController.h"
#include "game/shell/_1MainMenu.h"

namespace testsupport {

void resetGameState() {
  // Runs on every reset, so registration has to tolerate being repeated within one process.
  game::registerGameTypes();
  *game::GameManager::Instance() = game::GameManager();
  // Unlike the manager above, which is overwritten in place and keeps its address, these
  // singletons have their handles emptied, so a test that needs one must set it up again.
  game::SoundManager::instance.reset();
  game::BgSoundController::instance.reset();
  game::SplashController::instance.reset();
  game::RatePopup::instance.reset();
  game::ParentalGate::instance.reset();
  game::ServerIconAD::serverAdInstance.reset();
  game::ServerIconAD::iconServerOverride.reset();
  // Assigning a fresh object drops whatever the previous test had attached.
  game::SafeAreaDetection::OnSafeAreaChanged = game::SafeAreaChanged();
  // Starts at -1, not 0 like the other integers here, so zeroing it would give a different
  // starting state.
  game::ShopScene::previousCustomer = -1;
  game::HintFor::checking = false;
  game::HintFor::failures.clear();
  game::BackKey::reset();
  game::MobAdsNetwork::instance = nullptr;
  game::MobAdsNetwork::isBannerCreated = false;
  game::MobAdsNetwork::outputMessage.clear();
  game::RewardedVideo::FirstTimeFlag = false;
  game::RewardedVideo::isLoaded = false;
  game::RewardedVideo::MainRewardedVideoID.clear();
  game::RewardedVideo::AppleRewardedVideoID.clear();
  game::RewardedVideo::RewardedInterstitialFinal.clear();
  game::RewardedVideo::adUnitId.clear();
  game::LoadingMenuScene::sceneInd = 0;
  game::LoadingMenuScene::AdsCounter = 0;
  game::LoadingMenuScene::sceneName.clear();
  game::LoadingMenuScene::hopOrigin.clear();
  game::Loading::SceneToLoad = 0;
  game::Loading::LoadingAd = false;
  game::Loading::AdsDisplayed = false;
  game::Loading::CounterforDisplayAds = 0;
  game::Loading::hopOrigin.clear();
  game::MainMenu::ExitIsOk = false;
  game::_1MainMenu::GooglePackageLoc.clear();
  game::_1MainMenu::isPolicy = false;
  game::CameraController::instance.reset();
  game::CameraController::stop = false;
  game::CharacterBarController::instance.reset();
  // Entries left here would carry over into the next test.
  game::Interactable::enabledItems.clear();
  game::ItemMover::instance.reset();
  game::ItemMover::selectedItem.reset();
  game::ItemMover::previousPosition = {};
  game::ItemMover::stop = false;
  game::MainScript::instance.reset();
  game::MainScript::TouchBegin.clear();
  game::MainScript::TouchMoved.clear();
  game::MainScript::TouchEnded.clear();
  game::MainScript::maxHeightFromCenter = 0;
  game::TouchController::instance.reset();
  game::TouchController::IsStop = false;
  // Emptied along with the stop flag, so neither old touches nor a halted state carries over.
  game::TouchController::touches.clear();
}

}  // namespace testsupport
