#include "game/services/IconAdsButton.h"

#include "engine/core/Log.h"
#include "game/services/ServerIconAD.h"

namespace game {

void IconAdsButton::Press() {
  ServerIconAD* list = ServerIconAD::serverAdInstance(context()).get();
  if (!list) return;
  for (const std::string& operation : operations)
    if (!list->callOperation(operation))
      engine::log("IconAdsButton: ServerIconAD has no operation \"" + operation + "\"");
}

void IconAdsButton::describe(engine::TypeBuilder<IconAdsButton>& t) {
  t.field("operations", &IconAdsButton::operations);
  t.op("Press", &IconAdsButton::Press);
}

}  // namespace game
