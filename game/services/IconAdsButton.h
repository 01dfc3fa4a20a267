#pragma once
// A button inside a template that works the live icon list's placements (ServerIconAD's Enable/Disable
// operations): a template cannot name the scene object that carries the list, so its buttons bind to this
// component on themselves, which passes the press on to whichever list is live.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class IconAdsButton : public engine::Component {
 public:
  std::vector<std::string>
      operations;  // named operations of ServerIconAD, run in order ("DisablePopupIconAd")

  /// Runs `operations` on ServerIconAD::serverAdInstance; nothing when no list is live.
  void Press();

  /// Whether the live list's popup placement would show an icon now: one of its slots has an active
  /// record whose picture has arrived. False when no list is live or it has no popup placement.
  [[nodiscard]] static bool popupHasIcons();

  static void describe(engine::TypeBuilder<IconAdsButton>& t);
};

}  // namespace game
