#include "support/GameState.h"

#include "game/GameTypes.h"
#include "game/framework/CameraController.h"
#include "game/framework/ItemMover.h"
#include "game/framework/MainScript.h"
#include "game/framework/TouchController.h"

namespace testsupport {

void newGame() {
  game::registerGameTypes();
  // Moves with the pointer path: these go when the pointer state joins the session.
  game::CameraController::instance.reset();
  game::CameraController::stop = false;
  game::ItemMover::instance.reset();
  game::ItemMover::selectedItem.reset();
  game::ItemMover::previousPosition = {};
  game::MainScript::instance.reset();
  game::MainScript::TouchBegin.clear();
  game::MainScript::TouchMoved.clear();
  game::MainScript::TouchEnded.clear();
  game::MainScript::maxHeightFromCenter = 0;
  game::TouchController::instance.reset();
  game::TouchController::IsStop = false;
  game::TouchController::touches.clear();
}

}  // namespace testsupport
