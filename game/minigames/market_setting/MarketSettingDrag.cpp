/*
 * Runs one draggable object of the market scene from press to placement. A press lifts the sprite
 * in the draw order and aims the destination hint at the object's own outline; a release restores
 * the order and points the hints at the first item still unplaced. Placement does not wait for the
 * release: trigger contact with an outline of the same name swaps that outline for the placed
 * item, removes this component and hints the next item. The hints, counters and item lists belong
 * to MarketSetting and are changed directly from here.
 */
#include "game/minigames/market_setting/MarketSettingDrag.h"

#include <algorithm>
#include <iterator>

#include "engine/core/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/minigames/market_setting/MarketSetting.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

constexpr const char* kCheese2 = "Cheese2";
constexpr const char* kRightHandle = "Handles1";
constexpr const char* kHandleOutline = "DottedHandle";

// Names are matched letter for letter against the object's name, and clips are handed to the
// animation player as spelled, so the odd spellings are part of the keys. "Handles1" has no row,
// so a lookup for it gives nullptr.
constexpr MarketSettingDrag::Destination kDestinations[] = {
    {"BeefPatty", {-5.24f, -0.35f, 0}, "BeafPattyIndication"},
    {"Burger", {-5.24f, -3.1f, 0}, "BugerIndication"},
    {"LatusTray", {0.52f, 0.41f, 0}, "LattusTrayIndication"},
    {"OnionTray", {3.04f, 0.08f, 0}, "OnionTrayIndication"},
    {"TomattoTray", {5.48f, 0.23f, 0}, "TomatttoTrayIndication"},
    {"Cheese1", {-2.64f, -1.61f, 0}, "Cheese1Indication"},
    {"Cheese2", {-2.64f, -3.19f, 0}, "Cheese2Indication"},
    {"RawGrill", {1.35f, -2.11f, 0}, "GrillIndication"},
    {"BurgerPlate", {5.51f, -2.87f, 0}, "BugerPlateIndication"},
    {"Sauce", {-2.91f, -0.23f, 0}, "SauceIndication"},
    {"Tomatto", {-2.18f, 0.32f, 0}, "TomattoSauceindication"},
    {"BlackSauce", {-1.45f, 0.11f, 0}, "BlackSauceindication"},
};

}  // namespace

const MarketSettingDrag::Destination* MarketSettingDrag::destinationFor(std::string_view itemName) {
  // The returned pointer refers to static storage, so callers may keep it without owning it.
  for (const Destination& d : kDestinations)
    if (itemName == d.name) return &d;
  return nullptr;
}

bool MarketSettingDrag::isCheese2() const {
  return object().name() == kCheese2;
}

void MarketSettingDrag::findController() {
  marketSetting = engine().world().findComponent<MarketSetting>();
}

// --- Pointer handlers ---

void MarketSettingDrag::downReactions() {
  playEffect(&SoundManager::ItemPick);
  auto& sprite = object().requireComponent<engine::SpriteRenderer>();
  // "Cheese2" does not save its order, because restoreSortingOrder puts it back at fixed values.
  // Its child goes to 26 while the sprite itself goes to 25, which keeps the child in front.
  if (isCheese2())
    object().child(0).requireComponent<engine::SpriteRenderer>().sortingOrder = kCheeseChildHeldOrder;
  else
    SortingOrder = sprite.sortingOrder;
  sprite.sortingOrder = kHeldSortingOrder;
  MarketSetting& scene = *marketSetting;
  // With the handle pop-up open, the destination hint is switched off instead of being moved to an
  // item's outline.
  if (scene.HandlePopup->activeInHierarchy())
    scene.AfterClickIndication->setActive(false);
  else
    EnableAnimation();
}

void MarketSettingDrag::EnableAnimation() {
  MarketSetting& scene = *marketSetting;
  engine::SceneObject& pick = *scene.BeforeClickIndication;
  pick.setActive(false);
  engine::SceneObject& destination = *scene.AfterClickIndication;
  auto& animation = destination.requireComponent<engine::AnimationPlayer>();
  animation.setEnabled(true);
  destination.setActive(true);
  // A name without a row leaves the hint visible at its previous position and with its previous
  // clip.
  if (const Destination* d = destinationFor(object().name())) {
    destination.transform().setLocalPosition(d->at);
    animation.selectClip(d->clip);
    animation.play(d->clip);
  }
  // Has to come after the move above, since the arrow is fitted to the hint's new local position.
  scene.fitDestinationArrow(destination.transform().localPosition());
}

void MarketSettingDrag::restoreSortingOrder() {
  auto& sprite = object().requireComponent<engine::SpriteRenderer>();
  // "Cheese2" goes from 25 and 26 while held back to 5 and 6. Any other item returns to the order
  // saved at the press, so one that started at 7 ends at 7.
  if (isCheese2()) {
    object().child(0).requireComponent<engine::SpriteRenderer>().sortingOrder = kCheeseChildOrder;
    sprite.sortingOrder = kCheeseOrder;
  } else {
    sprite.sortingOrder = SortingOrder;
  }
}

void MarketSettingDrag::upReactions() {
  restoreSortingOrder();
  // A wrong outline only adds the refusal; the hints are refreshed after every release that gets
  // here.
  if (onAnotherOutline()) refuseDrop();
  RepeatIndication();
}

// Let go on an outline that is not its own: the child chose a place, only the wrong one.
bool MarketSettingDrag::onAnotherOutline() const {
  const MarketSetting& scene = *marketSetting;
  // The point tested is the item's own position, not the finger's. Outlines already filled are
  // inactive and do not count, and neither does the one with the item's own name.
  for (const engine::Collider* c : engine().physics().overlapPoint(transform().position().xy()))
    for (const auto& outline : scene.DottedItems)
      if (outline.get() == &c->object() && outline->activeInHierarchy() && outline->name() != object().name())
        return true;
  return false;
}

void MarketSettingDrag::RepeatIndication() {
  MarketSetting& scene = *marketSetting;
  // Placement switches on the matching entry of Items, so the first inactive entry in picking
  // order is the next one to ask for. If the first two steps are done, the loop skips them and
  // hints the third, then returns.
  for (const MarketSetting::PickStep& step : MarketSetting::kPickingOrder) {
    if (engine::at(scene.Items, step.entry, "Items")->activeSelf()) continue;
    scene.pointPickHint(step.repointX, false);
    scene.resetDestinationHint();
    scene.previewDestination(step.entry);
    return;
  }
  // Reached only when every step's item is active: there is nothing left to preview, so the
  // destination hint is just reset.
  scene.resetDestinationHint();
}

// --- Contacts ---

void MarketSettingDrag::onTriggerEnter(engine::Collider& other) {
  // A handle added during the repair may meet its outline before its first frame has found the scene.
  if (!marketSetting) findController();
  // Contact counts only with the outline of the same name, or between "Handles1" and
  // "DottedHandle". Other contacts are ignored and the drag goes on.
  engine::SceneObject& touched = other.object();
  if (touched.name() == object().name())
    placeOnOutline(touched);
  else if (touched.name() == kHandleOutline && object().name() == kRightHandle)
    fitHandle();
}

void MarketSettingDrag::placeOnOutline(engine::SceneObject& outline) {
  playEffect(&SoundManager::ItemDrop);
  object().setActive(false);
  MarketSetting& scene = *marketSetting;
  auto found = std::find_if(scene.DottedItems.begin(), scene.DottedItems.end(),
                            [&](const engine::Ref<engine::SceneObject>& o) { return o.get() == &outline; });
  // DottedItems and Items run in parallel: the outline found at index 2 switches on Items[2].
  // Reordering one list without the other would show the wrong item.
  long long i = found == scene.DottedItems.end() ? -1 : std::distance(scene.DottedItems.begin(), found);
  engine::at(scene.Items, i, "Items")->setActive(true);
  outline.setActive(false);
  ++scene.ItemCounterDrag;
  engine::World& world = engine().world();
  if (auto* collider = getComponent<engine::Collider>()) world.destroy(collider);
  // The function goes on using this component after the call, so destroy must leave it alive until
  // the function returns.
  world.destroy(this);
  // Counted before the next hint is chosen, because EnableNextItemIndication uses the count as its
  // index into the picking order.
  ++scene.count;
  scene.AfterClickIndication->setActive(false);
  EnableNextItemIndication();
}

// Unlike a placed item, the handle keeps its component and collider here; the scene takes over in
// SettingCorrectHandle.
void MarketSettingDrag::fitHandle() {
  playEffect(&SoundManager::ItemDrop);
  // Hiding the pop-up ends this drag without a release, so the handle goes back into its pop-up here;
  // left where the finger was, it would come back after the flip at that spot, possibly already on the
  // mirrored outline, and fit itself there.
  restoreSortingOrder();
  transform().setPosition(startPosition);
  MarketSetting& scene = *marketSetting;
  scene.HandlePopup->setActive(false);
  scene.SettingCorrectHandle();
}

void MarketSettingDrag::EnableNextItemIndication() {
  MarketSetting& scene = *marketSetting;
  int placed = scene.count;
  // The count of placed items is also the index of the next step: after the first placement it is
  // 1, which selects kPickingOrder[1]. At kItems there is no further step, and the guard keeps the
  // index inside the table.
  if (placed < 1 || placed >= MarketSetting::kItems) return;
  const MarketSetting::PickStep& next = MarketSetting::kPickingOrder[placed];
  scene.pointPickHint(next.hintX, next.red);
  scene.previewDestination(next.entry);
  // Only the next item's collider is switched on, so the pop-up items are opened up one at a time,
  // in picking order.
  engine::at(scene.PopupBoxItems, next.entry, "PopupBoxItems")
      ->requireComponent<engine::BoxCollider>()
      .setEnabled(true);
}

void MarketSettingDrag::describe(engine::TypeBuilder<MarketSettingDrag>& t) {
  t.base<MiniGameDrag>()
      .field("marketSetting", &MarketSettingDrag::marketSetting)
      .field("RepeatDetector", &MarketSettingDrag::RepeatDetector)
      .field("newpos", &MarketSettingDrag::newpos)
      .field("SortingOrder", &MarketSettingDrag::SortingOrder);
}

}  // namespace game
