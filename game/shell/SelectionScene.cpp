/*
 * Shows the four chains of the game as cards and starts the one that is clicked. start turns the
 * stored progress into open and done flags through chainStates, then unlocks cards, shows their
 * done marks and places the hand. A click plays a sound and calls the matching hop by name after a
 * short delay. Touches on locked cards are found by update, which answers with a shake and a
 * sound. Chains are numbered from 1, while the state array is indexed from 0.
 */
#include "game/shell/SelectionScene.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "engine/ui/UiSystem.h"
#include "game/services/MobAdsNetwork.h"
#include "game/shell/LoadingMenuScene.h"
#include "game/shell/SceneNames.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {
constexpr float kHopDelaySeconds = 0.3f;
// Positions among a card's children: the lock must stay first and the done mark second in the
// scene, or start would switch the wrong objects.
constexpr int kLockChild = 0;
constexpr int kDoneChild = 1;
constexpr int kFirstProgress = 2;  // chain 1 finished
constexpr int kLastProgress = 5;   // chain 4 finished
// These names link clickThenCall to the registrations in describe.
constexpr const char* kPar1invoke = "Par1invoke";
constexpr const char* kPar2invoke = "Par2invoke";
constexpr const char* kPar3invoke = "Par3invoke";
constexpr const char* kPar4invoke = "Par4invoke";
// A locked card shakes its head: swings of this many reference pixels each way, each this long.
constexpr float kShakePixels = 14, kShakeSeconds = 0.06f;
constexpr int kShakeSwings = 3;

// Walks up the parents, so a touch on a picture or label within a card counts as a touch on the
// card; a null object gives false.
bool inside(const engine::SceneObject* o, const engine::SceneObject* root) {
  for (const engine::SceneObject* p = o; p; p = p->parent())
    if (p == root) return true;
  return false;
}
}  // namespace

std::array<SelectionScene::ChainState, SelectionScene::kChains> SelectionScene::chainStates(
    int selectedLevel) {
  std::array<ChainState, kChains> states{};
  states[0].open = true;  // as built
  // Progress outside 2 to 5 counts as a fresh game, with chain 1 open and nothing done. This range
  // also bounds the done loop below, which has no limit of its own: at 5 it ends with chain 4, the
  // last array element.
  if (selectedLevel < kFirstProgress || selectedLevel > kLastProgress) return states;
  // Progress 3 opens chains 2 and 3 here and marks chains 1 and 2 done below, which leaves chain 3
  // as the one to play. Progress 5 is cut to kChains, as there is no fifth chain to open.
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
    // Any number other than 1 to 3 gives the fourth card, so callers must stay within 1 to
    // kChains.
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
  // Placed before the range check because a fresh game needs the hand too; it then points at chain
  // 1.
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

void SelectionScene::update() {
  // Taps are ignored while the ForUI flag is set.
  if (GameManager::Instance(context())->ForUI || !engine().input().pointerDown()) return;
  const engine::SceneObject* hit = engine().ui().raycast(engine().input().pointerPosition());
  if (!hit) return;
  // Starts at 2 because chain 1 is never locked.
  for (int k = 2; k <= kChains; ++k) {
    engine::Button* card = part(k).get();
    // An enabled button is an open card with its own click handler, so only disabled ones are
    // answered here.
    if (!card || card->enabled() || !inside(hit, &card->object())) continue;
    shakeLocked(card->object());
    // The shake does not depend on the sound: without a manager or a clip the card still moves.
    if (SoundManager* s = SoundManager::instance(context()).get(); s && lockSound) s->PlayEffect(lockSound);
    return;
  }
}

void SelectionScene::shakeLocked(engine::SceneObject& card) {
  // Drops references to cards that no longer exist before the list is searched.
  std::erase_if(shaking_, [](const engine::Ref<engine::SceneObject>& r) { return !r; });
  for (auto& r : shaking_)
    if (r.get() == &card) return;
  shaking_.emplace_back(&card);
  const float home = card.transform().localPosition().x;
  engine::Ref<engine::SceneObject> target(&card);
  // Every way out of the tween chain calls this, or the card would stay listed and never shake
  // again. If the card is gone, both sides compare as null and the dead entry is removed.
  auto done = [this, target] {
    std::erase_if(shaking_,
                  [&](const engine::Ref<engine::SceneObject>& r) { return r.get() == target.get(); });
  };
  // Half a swing out to +14, three full swings between +14 and -14, then half a swing home: 0.03 +
  // 3 x 0.06 + 0.03 = 0.24 s. Each stage starts from the completion of the one before and first
  // checks that the card still exists.
  engine::tween::moveLocalX(card, home + kShakePixels, kShakeSeconds / 2)
      .ease(engine::Ease::Linear)
      .onComplete(this, [this, target, home, done] {
        if (!target) return done();
        engine::tween::moveLocalX(*target, home - kShakePixels, kShakeSeconds)
            .ease(engine::Ease::Linear)
            .loops(kShakeSwings, engine::LoopType::Yoyo)
            .onComplete(this, [this, target, home, done] {
              if (!target) return done();
              engine::tween::moveLocalX(*target, home, kShakeSeconds / 2)
                  .ease(engine::Ease::Linear)
                  .onComplete(this, done);
            });
      });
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
  // Read before the parent changes and written back after it, so the hand keeps the same offset
  // from whichever card it is attached to.
  engine::Vec3 offset = h->transform().localPosition();
  h->setParent(&part(newest)->object(), false);
  h->transform().setLocalPosition(offset);
}

void SelectionScene::clickThenCall(const char* operation) {
  SoundManager::instance(context())->PlayEffect(SoundManager::instance(context())->buttonClick);
  // The operation must be one of the names registered in describe, since it is looked up as text
  // when the delay ends.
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
  // Set before the hop, so the count is in place by the time the shop scene starts.
  GameManager::Instance(context())->AnimalsCount = 1;
  LoadingMenuScene::HopTo(scenes::kBurgerShop);
}

void SelectionScene::describe(engine::TypeBuilder<SelectionScene>& t) {
  t.field("Part1", &SelectionScene::Part1)
      .field("Part2", &SelectionScene::Part2)
      .field("Part3", &SelectionScene::Part3)
      .field("Part4", &SelectionScene::Part4)
      .field("hand", &SelectionScene::hand)
      .field("lockSound", &SelectionScene::lockSound);
  // The click handlers are registered for the scene's buttons, the delayed hops for invoke;
  // renaming a method's text here breaks whatever refers to it by name.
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
