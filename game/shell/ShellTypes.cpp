// Registers every component of the game shell under the names scene files use.
#include "game/shell/ShellTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/shell/BackButtonScript.h"
#include "game/shell/BgSoundController.h"
#include "game/shell/ExitPopUp.h"
#include "game/shell/HintFor.h"
#include "game/shell/LastScene.h"
#include "game/shell/LoadNextScene.h"
#include "game/shell/Loading.h"
#include "game/shell/LoadingMenuScene.h"
#include "game/shell/MainMenu.h"
#include "game/shell/PrivacyPolicy.h"
#include "game/shell/SelectionScene.h"
#include "game/shell/SettingPopup.h"
#include "game/shell/SplashController.h"
#include "game/shell/TouchRipple.h"
#include "game/shell/_1MainMenu.h"
#include "game/state/SoundManager.h"

namespace game {

// Has to run before a scene using these components is loaded. Each string is the key a scene file
// carries, so renaming a class must leave its string alone, or existing scenes no longer find the
// type.
void registerShellTypes() {
  // Taken by reference, because the entries have to land in the shared registry and not in a local
  // copy.
  auto& r = engine::TypeRegistry::global();
  // Sound, transitions and settings.
  r.add<SoundManager>("SoundManager");
  r.add<BgSoundController>("BgSoundController");
  r.add<LoadingMenuScene>("LoadingMenuScene");
  r.add<Loading>("Loading");
  r.add<LoadNextScene>("LoadNextScene");
  r.add<BackButtonScript>("BackButtonScript");
  r.add<HintFor>("HintFor");
  r.add<TouchRipple>("TouchRipple");
  r.add<SettingPopup>("SettingPopup");
  // Menus, selection screen and finale.
  r.add<_1MainMenu>("_1MainMenu");
  r.add<MainMenu>("MainMenu");
  r.add<PrivacyPolicy>("PrivacyPolicy");
  r.add<ExitPopUp>("ExitPopUp");
  r.add<SelectionScene>("SelectionScene");
  r.add<LastScene>("LastScene");
  // Registration needs the full type, so a new component takes both its header above and a line
  // here.
  r.add<SplashController>("SplashController");
}

}  // namespace game
