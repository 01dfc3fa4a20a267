#include "game/shell/SelectionScene.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Engine.h"
#include "game/services/MobAdsNetwork.h"
#include "game/shell/LoadingMenuScene.h"
#include "game/shell/SceneNames.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {
constexpr float kHopDelaySeconds = 0.3f;
constexpr int kLockChild = 0;
constexpr int kDoneChild = 1;
constexpr int kFirstProgress = 2;  // chain 1 finished
constexpr int kLastProgress = 5;   // chain 4 finished
constexpr const char* kPar1invoke = "Par1invoke";
constexpr const char* kPar2invoke = "Par2invoke";
constexpr const char* kPar3invoke = "Par3invoke";
constexpr const char* kPar4invoke = "Par4invoke";
}  // namespace

std::array<SelectionScene::ChainState, SelectionScene::kChains> SelectionScene::chainStates(
    int selectedLevel) {
  std::array<ChainState, kChains> states{};
  states[0].open = true;  // as built
  if (selectedLevel < kFirstProgress || selectedLevel > kLastProgress) return states;
  for (int k = 2; k <= std::min(selectedLevel, kChains); ++k) states[k - 1].open = true;
  for (int k = 1; k <= selectedLevel - 1; ++k) states[k - 1].done = true;
  return states;
}

const engine::Ref<engine::Button>& SelectionScene::part(int chain) const {
  switch (chain) {
    case 1:
      return Part1;
    case 2:
      return Part2;
    case 3:
      return Part3;
    default:
      return Part4;
  }
}

// Only what the progress changes is touched: chain 1 and the locks of closed chains stay as built.
void SelectionScene::start() {
  if (MobAdsNetwork* ads = MobAdsNetwork::instance(context())) ads->ShowBanner();
  GameManager::Instance(context())->rememberProgress(engine().settings());
  int level = GameManager::Instance(context())->SelectedLevel;
  auto states = chainStates(level);
  pointAtNewestChain(states);
  if (level < kFirstProgress || level > kLastProgress) return;
  for (int k = 2; k <= kChains; ++k) {
    if (!states[k - 1].open) continue;
    engine::Button& button = *part(k);
    button.setEnabled(true);
    button.object().child(kLockChild).setActive(false);
  }
  for (int k = 1; k <= kChains; ++k)
    if (states[k - 1].done) part(k)->object().child(kDoneChild).setActive(true);
}

void SelectionScene::pointAtNewestChain(const std::array<ChainState, kChains>& states) {
  engine::SceneObject* h = hand.get();
  if (!h) return;
  int newest = 0;
  for (int k = 1; k <= kChains; ++k)
    if (states[k - 1].open && !states[k - 1].done) newest = k;
  if (newest == 0) {
    h->setActive(false);  // every chain played: nothing to point at
    return;
  }
  engine::Vec3 offset = h->transform().localPosition();
  h->setParent(&part(newest)->object(), false);
  h->transform().setLocalPosition(offset);
}

void SelectionScene::clickThenCall(const char* operation) {
  SoundManager::instance(context())->PlayEffect(SoundManager::instance(context())->buttonClick);
  invoke(operation, kHopDelaySeconds);
}

void SelectionScene::Part1Click() {
  clickThenCall(kPar1invoke);
}
void SelectionScene::Part2Click() {
  clickThenCall(kPar2invoke);
}
void SelectionScene::Part3Click() {
  clickThenCall(kPar3invoke);
}
void SelectionScene::Part4Click() {
  clickThenCall(kPar4invoke);
}

void SelectionScene::Par1invoke() {
  LoadingMenuScene::HopTo(scenes::kBurgerCutting);
}
void SelectionScene::Par2invoke() {
  LoadingMenuScene::HopTo(scenes::kOnionSauce);
}
void SelectionScene::Par3invoke() {
  LoadingMenuScene::HopTo(scenes::kMarketSetting);
}

// The shop always starts with its first customer.
void SelectionScene::Par4invoke() {
  GameManager::Instance(context())->AnimalsCount = 1;
  LoadingMenuScene::HopTo(scenes::kBurgerShop);
}

void SelectionScene::describe(engine::TypeBuilder<SelectionScene>& t) {
  t.field("Part1", &SelectionScene::Part1)
      .field("Part2", &SelectionScene::Part2)
      .field("Part3", &SelectionScene::Part3)
      .field("Part4", &SelectionScene::Part4)
      .field("hand", &SelectionScene::hand);
  t.op("Part1Click", &SelectionScene::Part1Click)
      .op("Part2Click", &SelectionScene::Part2Click)
      .op("Part3Click", &SelectionScene::Part3Click)
      .op("Part4Click", &SelectionScene::Part4Click)
      .op(kPar1invoke, &SelectionScene::Par1invoke)
      .op(kPar2invoke, &SelectionScene::Par2invoke)
      .op(kPar3invoke, &SelectionScene::Par3invoke)
      .op(kPar4invoke, &SelectionScene::Par4invoke);
}

}  // namespace game
