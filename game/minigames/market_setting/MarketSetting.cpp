/*
 * Drives the market scene as a chain in which a tween completion, a delayed call or a press starts
 * the following step. update() polls ItemCounterDrag to bring out the next items and at last send
 * the box away, which unlocks the grill press. The repair then runs twice through the same
 * methods: nails out, handle swapped, nails in. LefthandleDetector, set by FlipMiniGame(), picks
 * hint places, clips and layout for the second pass. The nails' colliders record which nail is
 * due. Delayed calls go by name, so describe() must register them.
 */
#include "game/minigames/market_setting/MarketSetting.h"

#include "engine/core/ContentError.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteTweens.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "game/minigames/market_setting/MarketSettingDrag.h"
#include "game/services/MobAdsNetwork.h"
#include "game/shell/LoadingMenuScene.h"
#include "game/shell/SceneNames.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

constexpr const char* kGrillName = "RawGrill";
constexpr const char* kGrillHintClip = "GrillIndication";
constexpr const char* kNail1RemovedClip = "Nail1Removed";
constexpr const char* kNail2RemovedClip = "Nail2Removed";
constexpr const char* kNail1AttachedClip = "Nail1Attached";
constexpr const char* kNail2AttachedClip = "Nail2Attached";
// The nails going in have separate clips for the second side; the nails coming out use the same
// two clips on both sides.
constexpr const char* kNail1AttachedFlippedClip = "Nail1.1Attached";
constexpr const char* kNail2AttachedFlippedClip = "Nail2.1Attached";

// These strings are passed to invoke() and are also the names describe() registers, so both uses
// must share one constant. Some spellings differ from the C++ method names; the string is what
// counts for the lookup.
constexpr const char* kShowindication = "Showindication";
constexpr const char* kNail2RemovedReady = "NailRmovedClickNail2ColliderActivate";
constexpr const char* kNail2AttachedReady = "NailAttachedclickNail2ColliderActivate";
constexpr const char* kRemoveHandle = "RemoveHandle";
constexpr const char* kScrewDriverRemoved = "ScewDriverRemoved";
constexpr const char* kAssignDrag = "AssigneDragToHandlePopUp";
constexpr const char* kRepairSecondhandle = "RepairSecondhandle";
constexpr const char* kChangeScene = "ChangeScene";

constexpr int kGrillEntry = 7;
constexpr float kStep = 0.5f;  // nearly every tween of the scene

// The box opens, then the first group grows in; the hint follows.
constexpr engine::Vec3 kBoxOpen{0.89f, 1, 0};
constexpr engine::Vec3 kItemFull{1, 1, 0};
constexpr engine::Vec3 kGrillInBox{0.65f, 0.65f, 0};
// Counted from the moment the first items start to grow. They need kStep (0.5 s), so the hint
// comes 0.1 s after they reach full size.
constexpr float kFirstHintDelay = 0.6f;
// The empty box lifts a little and flies off the top.
constexpr float kBoxLiftY = 2.37f, kBoxAwayY = 7.96f, kBoxAwaySeconds = 0.3f;
constexpr engine::Vec3 kGrillHintAt{1.35f, -2.11f, 0};

// The repair panel, its pan and its screwdrivers.
constexpr engine::Vec3 kPanOpen{1, 0.88f, 0};
constexpr engine::Vec3 kClosed{0, 0, 0};
constexpr engine::Vec3 kScrewDriverIn{0.65f, 0.65f, 0};
constexpr float kScrewDriverAwayX = 18;
constexpr float kPanelDownY = -9.54f, kPanelUpY = -0.96f;
constexpr engine::Vec3 kHandlePopupFlipped{3.52f, -0.96f, 0};

// Hint places of the repair, first side and after the flip (world units).
constexpr engine::Vec3 kNail1OutHint{1.138f, 0.3014999f, 0};
constexpr engine::Vec3 kNail2OutHint{1.138f, -2.0775f, 0};
constexpr engine::Vec3 kNail1OutHintFlipped{-1.29f, 0.3f, 0};
constexpr engine::Vec3 kNail2OutHintFlipped{-1.29f, -2.16f, 0};
constexpr engine::Vec3 kNail1InHint{1.22f, 0.3014999f, 0};
constexpr engine::Vec3 kNail2InHint{1.22f, -2.01f, 0};
constexpr engine::Vec3 kNail1InHintFlipped{-1.17f, 0.33f, 0};
constexpr engine::Vec3 kNail2InHintFlipped{-1.17f, -2.03f, 0};

// Where the nails go on the flip (local to their own objects).
constexpr engine::Vec3 kRemovedNailChild2Flipped{-4.25f, -0.88f, 0};
// Replaces x alone; FlipMiniGame() keeps the y and z of both nails.
constexpr float kRemovedNailXFlipped = 1.14f;
constexpr engine::Vec3 kAttachedNailScaleFlipped{-1, 1, 0};
constexpr engine::Vec3 kAttachedNailFlipped{-0.56f, 0, 0};
constexpr engine::Vec3 kAttachedNailChildrenFlipped[3] = {
    {0.16f, 0.3f, 0}, {0.16f, -2.07f, 0}, {-4.7f, -0.98f, 0}};

// Time from a nail press to the next step. The other nail's collider stays off during it, so the
// second nail cannot be started while this delay runs.
constexpr float kNailDelay = 1.3f;
// Longer than the 0.5 s fade of the broken handle, which leaves 0.2 s before the screwdriver moves
// off.
constexpr float kScrewDriverDelay = 0.7f;
constexpr float kHandlesDelay = 1.1f;
constexpr const char* kHandleHint = "Handles1/Hand";
constexpr float kHopDelay = 0.3f;

// The destination hint's arrow, and the height from which outlines lie in the row under the shelf.
constexpr const char* kDestinationArrow = "Arrow";
constexpr float kUnderShelfRowY = -0.5f;
constexpr engine::Color kWhite{1, 1, 1, 1};

// The pick hint's hand is its child, so it can carry an item to its outline while the hint stays on it.
engine::SpriteRenderer& handPicture(engine::SceneObject& hint) {
  // The colour is set before the hint is activated, so this lookup has to work on a hint that is
  // still hidden.
  auto* picture = hint.getComponentInChildren<engine::SpriteRenderer>(true);
  if (!picture) engine::missing("the pick hint's hand picture");
  return *picture;
}

engine::Tween linear(engine::Tween t) {
  t.ease(engine::Ease::Linear);
  return t;
}

engine::Collider& colliderOf(engine::SceneObject& o) {
  return o.requireComponent<engine::Collider>();
}

// Starts one fade per direct child that has a sprite; children without one are skipped. The
// explicit start value makes the fade independent of the opacity a sprite has at that moment.
void fadeChildren(engine::SceneObject& parent, float from, float to) {
  for (int i = 0; i < parent.childCount(); ++i)
    if (auto* sprite = parent.child(i).getComponent<engine::SpriteRenderer>())
      linear(engine::fadeTo(*sprite, to, kStep)).from(from);
}

// Flips the sign of the local x scale, so a second call undoes the first: 1 becomes -1, then 1
// again. The z scale is set to 0 each time.
void mirror(engine::SceneObject& o) {
  engine::Vec3 s = o.transform().localScale();
  o.transform().setLocalScale({-s.x, s.y, 0});
}

}  // namespace

// Each block of four rows uses the entries of one reveal: 0 to 3, then 4 to 7, then 8 to 11. A row
// moved into an earlier block would point at an item that has not come out yet. The two x values
// differ for entry 11 alone (1.26 and 1.23).
const MarketSetting::PickStep MarketSetting::kPickingOrder[kItems] = {
    {0, -4.14f, -4.14f, false}, {1, -1.04f, -1.04f, false}, {2, 1.93f, 1.93f, false},
    {3, 4.45f, 4.45f, false},   {7, -3.65f, -3.65f, false}, {6, -0.32f, -0.32f, false},
    {5, 1.66f, 1.66f, false},   {4, 4.18f, 4.18f, false},   {9, -4.05f, -4.05f, true},
    {10, -1.3f, -1.3f, true},   {11, 1.26f, 1.23f, true},   {8, 3.67f, 3.67f, true},
};

// --- Scene start and every frame ---

void MarketSetting::start() {
  if (MobAdsNetwork::instance(context())) MobAdsNetwork::instance(context())->HideBanner();
  // The repair methods branch on this flag, so it must be false until the first side is finished.
  LefthandleDetector = false;
  count = 0;
  PopupBox->setActive(true);
  linear(engine::tween::scale(*PopupBox, kBoxOpen, kStep)).onComplete(this, [this] {
    for (int i = 0; i < 4; ++i) {
      engine::SceneObject& item = *engine::at(PopupBoxItems, i, "PopupBoxItems");
      item.setActive(true);
      linear(engine::tween::scale(item, kItemFull, kStep));
    }
    invoke(kShowindication, kFirstHintDelay);
  });
}

// Checks the counter for exact values. Four placements give 4, which reveals entries 4 to 7 and
// steps the counter to 5; four more give 9, which reveals 8 to 11 and steps it to 10; the last
// four give 14, and the box leaves. Without the extra step the same branch would run again on the
// next frame, and a counter that jumped past 4, 9 or 14 would miss its step.
void MarketSetting::update() {
  if (ItemCounterDrag == 4) {
    ItemCounterDrag = 5;
    revealGroup(4);
  } else if (ItemCounterDrag == 9) {
    ItemCounterDrag = 10;
    revealGroup(8);
  } else if (ItemCounterDrag == 14) {
    ItemCounterDrag = 15;
    sendBoxAway();
  }
}

// Brings out four consecutive entries starting at `first`, so `first + 3` must be a valid index.
// The grill is recognised by its object name, not by its index, and grows to 0.65 instead of full
// size.
void MarketSetting::revealGroup(int first) {
  for (int i = first; i < first + 4; ++i) {
    engine::SceneObject& item = *engine::at(PopupBoxItems, i, "PopupBoxItems");
    item.setActive(true);
    linear(engine::tween::scale(item, item.name() == kGrillName ? kGrillInBox : kItemFull, kStep));
  }
}

// Two moves in a row: up to 2.37 in 0.5 s, then to 7.96 in 0.3 s. The grill can be pressed after
// the second one ends, so the repair cannot open while the box is still leaving.
void MarketSetting::sendBoxAway() {
  PopupBox->setActive(true);
  linear(engine::tween::moveLocalY(*PopupBox, kBoxLiftY, kStep)).onComplete(this, [this] {
    linear(engine::tween::moveLocalY(*PopupBox, kBoxAwayY, kBoxAwaySeconds)).onComplete(this, [this] {
      // PopupBox must not be used after this point; the remaining steps of the scene work without
      // it.
      engine().world().destroy(PopupBox.get());
      Grill->requireComponent<engine::BoxCollider>().setEnabled(true);
      engine::SceneObject& hint = *AfterClickIndication;
      auto& animation = hint.requireComponent<engine::AnimationPlayer>();
      // resetDestinationHint() leaves the player disabled and without a clip, so showing the hint
      // again means enabling the player and selecting a clip as well as activating the object.
      animation.setEnabled(true);
      hint.setActive(true);
      hint.transform().setLocalPosition(kGrillHintAt);
      animation.selectClip(kGrillHintClip);
      animation.play(kGrillHintClip);
      fitDestinationArrow(kGrillHintAt);
    });
  });
}

// Shows both hints for the first row of the picking order: the hand over entry 0 at x -4.14 and
// the mark on the place where that item goes.
void MarketSetting::Showindication() {
  pointPickHint(kPickingOrder[0].hintX, false);
  previewDestination(kPickingOrder[0].entry);
}

// Finds the place and clip by the item's name through MarketSettingDrag's table. With an empty
// reference or a name the table does not know it returns early and leaves the destination hint as
// it was.
void MarketSetting::previewDestination(int entry) {
  const engine::SceneObject* item = engine::at(PopupBoxItems, entry, "PopupBoxItems").get();
  const MarketSettingDrag::Destination* d = item ? MarketSettingDrag::destinationFor(item->name()) : nullptr;
  if (!d) return;
  engine::SceneObject& hint = *AfterClickIndication;
  auto& animation = hint.requireComponent<engine::AnimationPlayer>();
  animation.setEnabled(true);
  hint.setActive(true);
  hint.transform().setLocalPosition(d->at);
  animation.selectClip(d->clip);
  animation.play(d->clip);
  fitDestinationArrow(d->at);
}

// The arrow is on strictly below y -0.5. The grill's hint at y -2.11 gets it; a place at -0.5 or
// higher shows the ring alone.
void MarketSetting::fitDestinationArrow(engine::Vec3 at) {
  for (engine::SceneObject* c : AfterClickIndication->children())
    if (c->name() == kDestinationArrow) c->setActive(at.y < kUnderShelfRowY);
}

// --- Hints ---

void MarketSetting::pointPickHint(float x, bool /*thirdGroup*/) {
  // The second argument has no effect here: the hand is white for every group, whatever the `red`
  // field of the step says. The position is in world units, unlike that of the destination hint,
  // which is set locally.
  engine::SceneObject& hint = *BeforeClickIndication;
  hint.transform().setPosition({x, kPickHintY, 0});
  // The hand keeps its own colours in every group: a tint made the whole picture one flat red.
  handPicture(hint).color = kWhite;
  hint.setActive(true);
}

void MarketSetting::pointHint(engine::Vec3 world) {
  engine::SceneObject& hint = *BeforeClickIndication;
  hint.transform().setPosition(world);
  handPicture(hint).color = kWhite;
  hint.setActive(true);
}

// Undoes what previewDestination() and sendBoxAway() set up. Whoever shows the hint afterwards has
// to enable the player and choose a clip again.
void MarketSetting::resetDestinationHint() {
  engine::SceneObject& hint = *AfterClickIndication;
  hint.setActive(false);
  auto& animation = hint.requireComponent<engine::AnimationPlayer>();
  animation.setEnabled(false);
  animation.clearClip();
}

// --- Opening the repair ---

void MarketSetting::GrillClick() {
  playEffect(&SoundManager::buttonClick);
  AfterClickIndication->setActive(false);
  // Items[7] and Grill are the same object, so this switches off the collider that sendBoxAway()
  // enabled, and a second press cannot open the repair again.
  engine::at(Items, kGrillEntry, "Items")->requireComponent<engine::BoxCollider>().setEnabled(false);
  ShowFixedTrayMiniGame();
}

// The panel slides to local x 0, then the pan opens, and the nails, broken handle and screwdriver
// appear after that. The first nail's hint therefore comes 1 s after the grill press.
void MarketSetting::ShowFixedTrayMiniGame() {
  PanRepairMinigame->setActive(true);
  linear(engine::tween::moveLocalX(*PopUpMinigame, 0, kStep)).onComplete(this, [this] {
    linear(engine::tween::scale(*Pan, kPanOpen, kStep)).onComplete(this, [this] {
      DamageHandle->setActive(true);
      RemovedNail->setActive(true);
      RemoveScrewDriver->setActive(true);
      linear(engine::tween::scale(*RemoveScrewDriver, kScrewDriverIn, kStep));
      pointHint(kNail1OutHint);
    });
  });
}

// --- Taking the nails out ---

void MarketSetting::NailRemovedClick() {
  BeforeClickIndication->setActive(false);
  playEffect(&SoundManager::ItemPick);
  engine::SceneObject& nails = *RemovedNail;
  auto& animation = nails.requireComponent<engine::AnimationPlayer>();
  // One handler serves both nails, and their colliders tell which is due. If the first is on, this
  // press takes nail 1 out; if it is off and the second is on, nail 2. While both are off, as in
  // the 1.3 s between the nails, neither branch runs.
  engine::Collider& first = colliderOf(nails.child(0));
  if (first.enabled()) {
    first.setEnabled(false);
    animation.selectClip(kNail1RemovedClip);
    animation.play(kNail1RemovedClip);
    invoke(kNail2RemovedReady, kNailDelay);
    return;
  }
  engine::Collider& second = colliderOf(nails.child(1));
  if (second.enabled()) {
    second.setEnabled(false);
    animation.play(kNail2RemovedClip);
    // The last nail is out, so the chain goes on to the handle. The offered handles can be dragged
    // 3.6 s after this press: 1.3 s here, 0.7 s for the fade, 0.5 s for the screwdriver and 1.1 s
    // for the pop-up.
    invoke(kRemoveHandle, kNailDelay);
  }
}

// Opens the second half of NailRemovedClick(): with the first collider off and this one on, the
// next press takes nail 2. The hint moves to the place that fits the current side.
void MarketSetting::NailRemovedClickNail2ColliderActivate() {
  colliderOf(RemovedNail->child(1)).setEnabled(true);
  pointHint(LefthandleDetector ? kNail2OutHintFlipped : kNail2OutHint);
}

// --- The broken handle goes, the new one comes ---

void MarketSetting::RemoveHandle() {
  fadeChildren(*DamageHandle, 1, 0);
  invoke(kScrewDriverRemoved, kScrewDriverDelay);
}

// Sends the screwdriver off, to local x 18 on the first side and -18 on the second, then brings in
// the handle pop-up. The first side relies on the pop-up's animation player; the second places and
// fades it in by code. Both wait 1.1 s before the handles become draggable.
void MarketSetting::ScrewDriverRemoved() {
  float awayX = LefthandleDetector ? -kScrewDriverAwayX : kScrewDriverAwayX;
  linear(engine::tween::moveLocalX(*RemoveScrewDriver, awayX, kStep)).onComplete(this, [this] {
    engine::SceneObject& popup = *HandlePopup;
    showHandleHint(false);
    if (!LefthandleDetector) {
      popup.setActive(true);
      popup.requireComponent<engine::AnimationPlayer>().setEnabled(true);
      invoke(kAssignDrag, kHandlesDelay);
      return;
    }
    RemovedNail->setActive(false);
    // SettingCorrectHandle() faded this sprite to 0 at the end of the first side, so it has to be
    // brought back here.
    linear(engine::fadeTo(popup.requireComponent<engine::SpriteRenderer>(), 1, kStep)).from(0.0f);
    // The half turn about y shows the handles from their other face. Our world draws z rotations only,
    // so the turn is also applied as what it looks like, a mirror; without it the offered handles would
    // face the wrong way beside the mirrored outline.
    engine::Vec3 turn = popup.transform().localEulerAngles();
    popup.transform().setLocalEulerAngles({turn.x, turn.y + 180, turn.z});
    // FlipMiniGame() has already mirrored the pop-up once, so this second call gives its x scale
    // the opposite sign again.
    mirror(popup);
    popup.transform().setLocalPosition(kHandlePopupFlipped);
    popup.setActive(true);
    invoke(kAssignDrag, kHandlesDelay);
  });
}

// Makes every child of the pop-up draggable and shows the outline. It runs once per side, since
// SettingCorrectHandle() removes the drag components at the end of each.
void MarketSetting::AssignDragToHandlePopUp() {
  DottedHandle->setActive(true);
  engine::SceneObject& popup = *HandlePopup;
  for (int i = 0; i < popup.childCount(); ++i) popup.child(i).addComponent<MarketSettingDrag>();
  showHandleHint(true);
}

// The hand on the right handle shows only once the handles can be lifted: while the pop-up is still
// arriving a press on it would do nothing.
void MarketSetting::showHandleHint(bool show) {
  if (engine::SceneObject* hand = HandlePopup->find(kHandleHint)) hand->setActive(show);
}

void MarketSetting::SettingCorrectHandle() {
  AfterClickIndication->setActive(false);
  showHandleHint(false);
  DottedHandle->setActive(false);
  CorrectHandle->setActive(true);
  engine::SceneObject& popup = *HandlePopup;
  // Destroys the drag components, not the handles themselves. If they stayed,
  // AssignDragToHandlePopUp() would add a second one to each handle on the other side.
  for (int i = 0; i < popup.childCount(); ++i)
    if (auto* handle = popup.child(i).getComponent<MarketSettingDrag>()) engine().world().destroy(handle);
  linear(engine::tween::scale(popup.child(1), kClosed, kStep));
  // Both handles shrink over the same 0.5 s, so a single completion is enough to continue for the
  // pair.
  linear(engine::tween::scale(popup.child(2), kClosed, kStep)).onComplete(this, [this] {
    linear(engine::fadeTo(HandlePopup->requireComponent<engine::SpriteRenderer>(), 0, kStep)).from(1.0f);
    if (!LefthandleDetector) {
      AttachedNail->setActive(true);
      RemovedNail->setActive(false);
      AttachedScrewDriver->setActive(true);
      linear(engine::tween::scale(*AttachedScrewDriver, kScrewDriverIn, kStep));
      pointHint(kNail1InHint);
      return;
    }
    pointHint(kNail1InHintFlipped);
    engine::SceneObject& nails = *AttachedNail;
    // The clip from the first side is cleared before the flipped scale and positions are written.
    // These are fixed values, not a call to mirror(), so they do not depend on what the object had
    // before.
    nails.requireComponent<engine::AnimationPlayer>().clearClip();
    nails.transform().setLocalScale(kAttachedNailScaleFlipped);
    nails.transform().setLocalPosition(kAttachedNailFlipped);
    for (int i = 0; i < 3; ++i) nails.child(i).transform().setLocalPosition(kAttachedNailChildrenFlipped[i]);
    linear(engine::tween::scale(*AttachedScrewDriver, kScrewDriverIn, kStep));
    // NailAttachedclick() switched this collider off on the first side; without it the first nail
    // could not be pressed. The second nail's collider stays off until its delayed call.
    colliderOf(nails.child(0)).setEnabled(true);
    nails.setActive(true);
  });
}

// --- Putting the nails in ---

void MarketSetting::NailAttachedclick() {
  playEffect(&SoundManager::ItemPick);
  BeforeClickIndication->setActive(false);
  engine::SceneObject& nails = *AttachedNail;
  auto& animation = nails.requireComponent<engine::AnimationPlayer>();
  // Works like NailRemovedClick(), with the colliders as the record of progress, but picks the
  // clip by side because the flipped nails have their own clips.
  engine::Collider& first = colliderOf(nails.child(0));
  if (first.enabled()) {
    first.setEnabled(false);
    animation.play(LefthandleDetector ? kNail1AttachedFlippedClip : kNail1AttachedClip);
    invoke(kNail2AttachedReady, kNailDelay);
    return;
  }
  engine::Collider& second = colliderOf(nails.child(1));
  if (second.enabled()) {
    second.setEnabled(false);
    animation.play(LefthandleDetector ? kNail2AttachedFlippedClip : kNail2AttachedClip);
    invoke(kRepairSecondhandle, kNailDelay);
  }
}

// Lets the second nail be pressed once the first one's 1.3 s are over, and moves the hint to it
// for the current side.
void MarketSetting::NailAttachedclickNail2ColliderActivate() {
  colliderOf(AttachedNail->child(1)).setEnabled(true);
  pointHint(LefthandleDetector ? kNail2InHintFlipped : kNail2InHint);
}

// --- Finishing a side, and the flip ---

void MarketSetting::RepairSecondhandle() {
  // Runs at the end of both sides, despite its name. RemoveRightHandStuff() decides whether the
  // flip or the finish follows.
  linear(engine::tween::moveLocalX(*AttachedScrewDriver, kScrewDriverAwayX, kStep)).onComplete(this, [this] {
    AttachedNail->setActive(false);
    RemoveRightHandStuff();
  });
}

// Closes the pan and lowers the panel, then branches on the side just finished. After the first
// side the panel comes back up to y -0.96 and is flipped while the pan is still at scale 0; after
// the second the repair layer closes and the scene is won.
void MarketSetting::RemoveRightHandStuff() {
  linear(engine::tween::scale(*Pan, kClosed, kStep)).onComplete(this, [this] {
    linear(engine::tween::moveLocalY(*PopUpMinigame, kPanelDownY, kStep)).onComplete(this, [this] {
      if (LefthandleDetector) {
        PanRepairMinigame->setActive(false);
        engine::SceneObject& grill = *Grill;
        grill.requireComponent<engine::SpriteRenderer>().sprite = RepairGrillSprite;
        grill.child(0).setActive(true);
        // The repaired grill takes no more presses, so the repair cannot be started a third time.
        colliderOf(grill).setEnabled(false);
        PlayButton->setActive(true);
        if (engine::SceneObject* medal = Medal.get()) medal->setActive(true);
        playEffect(&SoundManager::WorkingComplete);
        winningParticle->play();
        return;
      }
      linear(engine::tween::moveLocalY(*PopUpMinigame, kPanelUpY, kStep)).onComplete(this, [this] {
        FlipMiniGame();
      });
    });
  });
}

// Prepares the second side: mirrors the panel, swaps the handles shown and fades the broken handle
// back in, then opens the pan and sets out the nails. The next nail hint appears 3.8 s after the
// last nail press of the first side.
void MarketSetting::FlipMiniGame() {
  // From here on the shared repair methods take their second-side branches. Outside start()
  // nothing here sets the flag back to false.
  LefthandleDetector = true;
  mirror(*PopUpMinigame);
  mirror(*HandlePopup);
  HandlePopup->setActive(false);
  CorrectHandle->setActive(false);
  if (engine::SceneObject* first = FirstFixedHandle.get()) first->setActive(true);
  fadeChildren(*DamageHandle, 0, 1);
  linear(engine::tween::scale(*Pan, kPanOpen, kStep)).onComplete(this, [this] {
    engine::SceneObject& nails = *RemovedNail;
    mirror(nails);
    // The clip last played belongs to nail 2 of the first side; it is cleared before the nails are
    // shown and moved to their new places.
    nails.requireComponent<engine::AnimationPlayer>().clearClip();
    nails.setActive(true);
    for (int i = 0; i < 2; ++i) {
      engine::SceneObject& nail = nails.child(i);
      linear(engine::fadeTo(nail.requireComponent<engine::SpriteRenderer>(), 1, kStep)).from(0.0f);
    }
    nails.child(2).transform().setLocalPosition(kRemovedNailChild2Flipped);
    for (int i = 0; i < 2; ++i) {
      engine::Transform& t = nails.child(i).transform();
      engine::Vec3 p = t.localPosition();
      t.setLocalPosition({kRemovedNailXFlipped, p.y, p.z});
    }
    // Just the first nail may be pressed now. The second one's collider was switched off by its
    // own press and comes back through NailRemovedClickNail2ColliderActivate().
    colliderOf(nails.child(0)).setEnabled(true);
    pointHint(kNail1OutHintFlipped);
  });
}

// --- Hand-over ---

void MarketSetting::PlayButtonFunction() {
  playEffect(&SoundManager::buttonClick);
  // The scene changes 0.3 s after the press, through the registered name, not a direct call.
  invoke(kChangeScene, kHopDelay);
}

void MarketSetting::ChangeScene() {
  LoadingMenuScene::HopTo(scenes::kTrayWashing);
}

// Registers the fields and callable steps by name. A method started with invoke() needs its entry
// here, and renaming a C++ method does not change the string that scene content and delayed calls
// use.
void MarketSetting::describe(engine::TypeBuilder<MarketSetting>& t) {
  t.field("DottedItems", &MarketSetting::DottedItems)
      .field("PopupBoxItems", &MarketSetting::PopupBoxItems)
      .field("Items", &MarketSetting::Items)
      .field("PopupBox", &MarketSetting::PopupBox)
      .field("PanRepairMinigame", &MarketSetting::PanRepairMinigame)
      .field("PopUpMinigame", &MarketSetting::PopUpMinigame)
      .field("Pan", &MarketSetting::Pan)
      .field("RemoveScrewDriver", &MarketSetting::RemoveScrewDriver)
      .field("AttachedScrewDriver", &MarketSetting::AttachedScrewDriver)
      .field("RemovedNail", &MarketSetting::RemovedNail)
      .field("AttachedNail", &MarketSetting::AttachedNail)
      .field("DamageHandle", &MarketSetting::DamageHandle)
      .field("HandlePopup", &MarketSetting::HandlePopup)
      .field("DottedHandle", &MarketSetting::DottedHandle)
      .field("CorrectHandle", &MarketSetting::CorrectHandle)
      .field("FirstFixedHandle", &MarketSetting::FirstFixedHandle)
      .field("Grill", &MarketSetting::Grill)
      .field("AfterClickIndication", &MarketSetting::AfterClickIndication)
      .field("BeforeClickIndication", &MarketSetting::BeforeClickIndication)
      .field("PlayButton", &MarketSetting::PlayButton)
      .field("Medal", &MarketSetting::Medal)
      .field("ItemCounterDrag", &MarketSetting::ItemCounterDrag)
      .field("LefthandleDetector", &MarketSetting::LefthandleDetector)
      .field("RepairGrillSprite", &MarketSetting::RepairGrillSprite)
      .field("count", &MarketSetting::count)
      .field("winningParticle", &MarketSetting::winningParticle);
  // "NailRmovedClick" is the registered spelling; a press binding has to match it exactly, not the
  // method's C++ name.
  t.op("GrillClick", &MarketSetting::GrillClick)
      .op("NailRmovedClick", &MarketSetting::NailRemovedClick)
      .op("NailAttachedclick", &MarketSetting::NailAttachedclick)
      .op("SettingCorrectHandle", &MarketSetting::SettingCorrectHandle)
      .op("PlayButtonFunction", &MarketSetting::PlayButtonFunction)
      .op(kShowindication, &MarketSetting::Showindication)
      .op(kNail2RemovedReady, &MarketSetting::NailRemovedClickNail2ColliderActivate)
      .op(kNail2AttachedReady, &MarketSetting::NailAttachedclickNail2ColliderActivate)
      .op(kRemoveHandle, &MarketSetting::RemoveHandle)
      .op(kScrewDriverRemoved, &MarketSetting::ScrewDriverRemoved)
      .op(kAssignDrag, &MarketSetting::AssignDragToHandlePopUp)
      .op(kRepairSecondhandle, &MarketSetting::RepairSecondhandle)
      .op("RemoveRightHandStuff", &MarketSetting::RemoveRightHandStuff)
      .op("FlipMiniGame", &MarketSetting::FlipMiniGame)
      .op(kChangeScene, &MarketSetting::ChangeScene);
}

}  // namespace game
