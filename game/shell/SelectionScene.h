#pragma once
// The selection screen: one button per chain of mini-games. Chain 1 is open as built; the others open as
// GameManager.SelectedLevel grows (read once, when the scene starts). Child 0 of a chain button is its
// lock, hidden once the chain is open; child 1 is its done badge, shown once the next chain is open.
#include <array>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace game {

class SelectionScene : public engine::Component {
 public:
  static constexpr int kChains = 4;

  engine::Ref<engine::Button> Part1;
  engine::Ref<engine::Button> Part2;
  engine::Ref<engine::Button> Part3;
  engine::Ref<engine::Button> Part4;
  /// Optional: the pointing hand, placed on the newest open chain (the one to play next) when the scene
  /// starts, and hidden once every chain is done. It keeps its offset from the button it was built on.
  engine::Ref<engine::SceneObject> hand;
  /// A press on a locked chain's card: the card shakes and this plays (a padlock that stays shut).
  engine::AudioClipRef lockSound;

  /// What the screen shows of one chain for a chain progress.
  struct ChainState {
    bool open = false;  // its button works and its lock is hidden
    bool done = false;  // its done badge shows
  };
  /// Chain k (1..4) is entry k-1. Progress 0 and 1 (and anything outside 2..5) leave the scene as built:
  /// only chain 1 open, and the table says so.
  [[nodiscard]] static std::array<ChainState, kChains> chainStates(int selectedLevel);

  void start() override;
  /// A press on a locked card (its button is off, so no click comes): the card answers.
  void update() override;

  // Click handlers, bound in the scene.
  void Part1Click();
  void Part2Click();
  void Part3Click();
  void Part4Click();

  // Called 0.3 s after the clicks, so the click is heard before the hop.
  void Par1invoke();
  void Par2invoke();
  void Par3invoke();
  void Par4invoke();

  static void describe(engine::TypeBuilder<SelectionScene>& t);

 private:
  [[nodiscard]] const engine::Ref<engine::Button>& part(int chain) const;
  void clickThenCall(const char* operation);
  void pointAtNewestChain(const std::array<ChainState, kChains>& states);
  void shakeLocked(engine::SceneObject& card);
  std::vector<engine::Ref<engine::SceneObject>> shaking_;  // cards in the middle of a shake
};

}  // namespace game
