/*
 * Polls the icon server until it holds a usable record for this slot, then turns the slot into a
 * working button. Enabling starts checking(), which launches a lookUp() each second; a match
 * stores its position in tempIndex and calls ShowAdIcon(), which sets showingAd and so ends the
 * polling. A later tap goes back through tempIndex to the same list, so both steps check the index
 * against the list's current size.
 */
#include "game/services/TSIconAds.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/services/ParentalGate.h"
#include "game/services/ServerIconAD.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {
constexpr float kCheckSeconds = 1;
constexpr float kLookUpSeconds = 0.5f;
constexpr const char* kTraceEvent = "icons";  // the list's own events (ServerIconAD) and the slots' "show"
}  // namespace

void TSIconAds::onEnable() {
  // A slot that already shows its picture keeps it, with no blanking and no new polling.
  if (showingAd) return;
  setShown(false);
  stopAllCoroutines();  // enabled again without being deactivated: one checking loop, not two
  startCoroutine(checking());
}

void TSIconAds::setShown(bool on) {
  object().requireComponent<engine::Image>().setEnabled(on);
  object().requireComponent<engine::Button>().setEnabled(on);
}

engine::Task TSIconAds::checking() {
  while (!showingAd) {
    // Each look-up waits 0.5 s and the next starts after 1 s, so they run at about 0.5 s, 1.5 s
    // and 2.5 s after enabling, one at a time.
    startCoroutine(lookUp());
    co_await engine::wait(kCheckSeconds);
  }
}

engine::Task TSIconAds::lookUp() {
  co_await engine::wait(kLookUpSeconds);
  ServerIconAD* server = ServerIconAD::serverAdInstance(context()).get();
  if (!server || !server->adsFetched || server->fetchedAds.empty()) co_return;
  // The loop runs on after a match, so the last of several matching records stays in the slot.
  // With ids 7, 3 and indexOfAd 3, tempIndex becomes 1: a position, not an id.
  for (std::size_t i = 0; i < server->fetchedAds.size(); ++i) {
    const IconAd& ad = server->fetchedAds[i];
    if (ad.id == indexOfAd && ad.active && ad.ready) {
      tempIndex = static_cast<int>(i);
      ShowAdIcon();
    }
  }
}

void TSIconAds::ShowAdIcon() {
  ServerIconAD* server = ServerIconAD::serverAdInstance(context()).get();
  // ShowAdIcon is also a registered op, so it can run before any look-up has matched, while
  // tempIndex is still -1.
  if (!server || tempIndex < 0 || static_cast<std::size_t>(tempIndex) >= server->fetchedAds.size()) return;
  const IconAd& ad = server->fetchedAds[static_cast<std::size_t>(tempIndex)];
  if (!ad.ready) return;
  showingAd = true;
  object().requireComponent<engine::Image>().sprite = ad.spriteRunTime;
  auto& button = object().requireComponent<engine::Button>();
  // Put in twice (a second ready record with the same id), a tap must still open one page and count once.
  if (listenerId_ == 0) {
    engine::Ref<TSIconAds> self(this);
    listenerId_ = button.addListener([self] {
      if (TSIconAds* slot = self.get()) slot->onclick();
    });
  }
  setShown(true);
  object().child(0).setActive(true);
  engine::Ref<engine::SceneObject> me(&object());
  engine().trace().emit({{"ev", kTraceEvent}, {"op", "show"}, {"slot", object().name()}, {"id", ad.id}});
  auto& attached = server->attachedObjects;
  // The slot is listed once, however often a record is put in.
  if (std::find(attached.begin(), attached.end(), me) == attached.end()) attached.push_back(me);
}

void TSIconAds::onclick() {
  if (!showingAd) return;
  ServerIconAD* server = ServerIconAD::serverAdInstance(context()).get();
  if (!server || tempIndex < 0 || static_cast<std::size_t>(tempIndex) >= server->fetchedAds.size()) return;
  playEffect(&SoundManager::buttonClick);
  // A copy: the tap's action may run after this scene (and its server) is gone.
  IconAd ad = server->fetchedAds[static_cast<std::size_t>(tempIndex)];
  ParentalGate::Ask([ad = std::move(ad)] { ad.CallIcon(); });
}

void TSIconAds::describe(engine::TypeBuilder<TSIconAds>& t) {
  t.field("indexOfAd", &TSIconAds::indexOfAd);
  t.field("showingAd", &TSIconAds::showingAd);
  t.op("ShowAdIcon", &TSIconAds::ShowAdIcon);
}

}  // namespace game
