/*
 * Passes a button's operation names to the live icon list, in order, and answers whether that
 * list's popup has a picture ready. Both paths look the list up afresh on each call and do
 * nothing, or return false, when none is live.
 */
#include "game/services/IconAdsButton.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/services/ServerIconAD.h"
#include "game/services/TSIconAds.h"

namespace game {

// An unknown name is logged and the remaining operations still run.
void IconAdsButton::Press() {
  ServerIconAD* list = ServerIconAD::serverAdInstance(context()).get();
  if (!list) return;
  for (const std::string& operation : operations)
    if (!list->callOperation(operation))
      engine::log("IconAdsButton: ServerIconAD has no operation \"" + operation + "\"");
}

bool IconAdsButton::popupHasIcons() {
  // Placements count from zero, so a list with two entries has no popup.
  constexpr std::size_t kPopupPlacement = 2;
  const ServerIconAD* list = ServerIconAD::serverAdInstance(engine::Context::current()).get();
  if (!list || !list->adsFetched || list->iconsPlacements.size() <= kPopupPlacement) return false;
  const engine::SceneObject* popup = list->iconsPlacements[kPopupPlacement].get();
  if (!popup) return false;
  for (const TSIconAds* slot : popup->getComponentsInChildren<TSIconAds>(true))
    for (const IconAd& ad : list->fetchedAds)
      if (ad.id == slot->indexOfAd && ad.active && ad.ready) return true;
  return false;
}

void IconAdsButton::describe(engine::TypeBuilder<IconAdsButton>& t) {
  t.field("operations", &IconAdsButton::operations);
  t.op("Press", &IconAdsButton::Press);
}

}  // namespace game
