/*
 * Runs the scene as a chain in which each step starts the next, either from a tween's onComplete
 * or through invoke with the name of an operation registered in describe. One set of tap methods
 * serves both vegetables: OnionPart and TomatoPart pick the lists, and KnifeButtoncounter picks
 * the piece to show. The slice lists shrink as cutting goes on, so element 0 is the next slice to
 * cut, while the piece lists stay whole and are indexed by tap. A step that does not start its
 * successor stops the scene there.
 */
#include "game/minigames/veg_cutting/CuttingVeg.h"

#include <array>

#include "engine/core/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteTweens.h"
#include "engine/time/Tween.h"
#include "engine/ui/Image.h"
#include "game/minigames/drag_handle/AfterRatePrompt.h"
#include "game/services/MobAdsNetwork.h"
#include "game/services/RatePrompt.h"
#include "game/shell/LoadingMenuScene.h"
#include "game/shell/SceneNames.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

// These names are used twice, as the argument of invoke and as the operation name in describe;
// sharing the constant keeps a delayed call and its registration in step.
constexpr const char* kRemoveCountDown1 = "RemoveCountDown1";
constexpr const char* kRemoveCountDown2 = "RemoveCountDown2";
constexpr const char* kRemoveCountDown3 = "RemoveCountDown3";
constexpr const char* kEnableCuttingObject = "EnableCuttingObject";
constexpr const char* kTomatoCuttingItemEnable = "TomattoCuttingItemEnable";
constexpr const char* kChangeScene = "ChangeScene";

constexpr float kCountDownScale = 0.8f;
constexpr engine::Vec3 kCountDownGone{0, 0, 1};
// One picture takes 0.3 s to grow, 0.5 s to hold and 0.3 s to shrink, so the four pictures run for
// about 4.4 s before the onion appears.
constexpr float kCountDownTweenSeconds = 0.3f;
constexpr float kCountDownHoldSeconds = 0.5f;  // each picture stays this long at full size

constexpr float kGrowSeconds = 0.5f;
constexpr float kShowcaseSeconds = 0.35f;  // the plate of finished vegetables pops in
// A local x, like the knife's parked, start and gone places below, while the waiting places for
// taps 2 to 4 are world positions. Moving the knife's parent would therefore shift some of its
// stops and not others.
constexpr float kKnifeFirstX = 0.73f;
constexpr float kKnifeSlideSeconds = 0.5f;
constexpr float kKnifePressScale = 0.9f;
constexpr float kKnifePressSeconds = 0.5f;
constexpr float kKnifeReleaseSeconds = 0.3f;

// Where the knife waits for taps 2, 3 and 4 of each vegetable: over the next cut between two slices.
constexpr float kOnionKnifeY = -2.2f;
// Indexed by the finished tap minus one: after tap 1 the knife goes to 0.41, after tap 3 to -0.41.
// Three entries are enough, since no cut follows the fourth tap.
constexpr std::array<float, 3> kOnionKnifeX{0.41f, -0.03f, -0.41f};
constexpr float kTomatoKnifeY =
    -2.2f;  // as high as the onion's: lower, its tip would touch the bottom of a 16:9 screen
constexpr std::array<float, 3> kTomatoKnifeX{0.46f, -0.05f, -0.51f};

constexpr engine::Vec3 kKnifeParked{-4.6f, -1.9f, 0};  // out of the way while a vegetable leaves
constexpr float kKnifeParkSeconds = 0.3f;
constexpr float kCutPartsGoneX = -16.46f;
constexpr float kCutPartsLeaveSeconds = 0.5f;
constexpr float kKnifeGoneX = -18;
constexpr float kKnifeLeaveSeconds = 0.5f;

constexpr engine::Vec3 kTomatoGrown{1, 1, 0};
constexpr float kLeafPulledY = 1.63f;
constexpr float kLeafSeconds = 0.5f;
constexpr float kTomatoKnifeDelay = 0.5f;
constexpr engine::Vec3 kTomatoKnifeStart{0.84f, kTomatoKnifeY, 0};
constexpr float kTomatoKnifeSeconds = 0.5f;

constexpr float kChangeSceneDelay = 0.3f;

void playHint(engine::SceneObject& hint) {
  // Switched on first, so that the player starts on an active object; a hint without a player is
  // simply shown.
  hint.setActive(true);
  if (auto* player = hint.getComponent<engine::AnimationPlayer>()) player->play();
}

const char* slicesName(bool onion) {
  return onion ? "onionList" : "TomatoList";
}
const char* piecesName(bool onion) {
  return onion ? "CutOnionList" : "CutTomatoList";
}

// Drops the front entry so that the next slice becomes element 0. The lookup before it is made
// only for its check under the list's name, since erasing from an empty vector is undefined.
void eraseFirst(std::vector<engine::Ref<engine::SceneObject>>& list, const char* what) {
  (void)engine::at(list, 0, what);
  list.erase(list.begin());
}

}  // namespace

// --- Scene start ---

void CuttingVeg::start() {
  if (MobAdsNetwork::instance(context())) MobAdsNetwork::instance(context())->ShowBanner();
  KnifeButtoncounter = 1;
  afterRatePrompt(*this, &CuttingVeg::beginCountDown);
}

void CuttingVeg::beginCountDown() {
  // The first picture has no earlier one to shrink away, which is why this step does not go
  // through nextCountDownPicture.
  showCountDownPicture(0);
  engine::tween::scale(*CountDownTimer, kCountDownScale, kCountDownTweenSeconds)
      .ease(engine::Ease::Linear)
      .onComplete(this, [this] { invoke(kRemoveCountDown1, kCountDownHoldSeconds); });
}

// --- Countdown ---

void CuttingVeg::RemoveCountDown1() {
  nextCountDownPicture(1, kRemoveCountDown2);
}
void CuttingVeg::RemoveCountDown2() {
  nextCountDownPicture(2, kRemoveCountDown3);
}
void CuttingVeg::RemoveCountDown3() {
  nextCountDownPicture(3, kEnableCuttingObject);
}

// Shrinks the old picture to nothing, swaps it while it cannot be seen, then grows the new one.
// nextOperation is kept as a plain pointer until both tweens are over, so it must point to a
// string that lives on, like the constants above.
void CuttingVeg::nextCountDownPicture(int index, const char* nextOperation) {
  engine::tween::scale(*CountDownTimer, 0.0f, kCountDownTweenSeconds)
      .ease(engine::Ease::Linear)
      .onComplete(this, [this, index, nextOperation] {
        showCountDownPicture(index);
        engine::tween::scale(*CountDownTimer, kCountDownScale, kCountDownTweenSeconds)
            .ease(engine::Ease::Linear)
            .onComplete(this, [this, nextOperation] { invoke(nextOperation, kCountDownHoldSeconds); });
      });
}

void CuttingVeg::showCountDownPicture(int index) {
  const engine::SpriteRef& picture = engine::at(CountDownSprites, index, "CountDownSprites");
  engine::SceneObject& timer = *CountDownTimer;
  // The timer may be drawn by the interface or in the world; either way it only swaps its picture.
  if (auto* image = timer.getComponent<engine::Image>())
    image->sprite = picture;
  else
    timer.requireComponent<engine::SpriteRenderer>().sprite = picture;
}

// --- The onion comes in ---

void CuttingVeg::EnableCuttingObject() {
  engine::tween::scale(*CountDownTimer, kCountDownGone, kCountDownTweenSeconds)
      .ease(engine::Ease::Linear)
      .onComplete(this, [this] {
        Onion->setActive(true);
        // Set before the knife can take a tap, because knifeClick chooses the vegetable from this
        // flag.
        OnionPart = true;
        KnifeButtoncounter = 1;
        engine::tween::scale(*Onion, 1.0f, kGrowSeconds).ease(engine::Ease::Linear).onComplete(this, [this] {
          onionGrown();
        });
      });
}

void CuttingVeg::onionGrown() {
  Knife->setActive(true);
  engine::tween::moveLocalX(*Knife, kKnifeFirstX, kKnifeSlideSeconds)
      .ease(engine::Ease::Linear)
      .onComplete(this, [this] { knifeArrived(); });
}

void CuttingVeg::knifeArrived() {
  knifeCollider().setEnabled(true);
  // The first hint plays where the scene placed it; showIndicationAt moves it for the later cuts.
  playHint(*Indication);
}

// --- Knife taps ---

void CuttingVeg::knifeClick() {
  // A step in progress keeps the collider off; a tap that still reaches here must not start another.
  if (!knifeCollider().enabled()) return;
  playEffect(&SoundManager::VegCuttingSound);
  // Off for the whole step: the knife takes 0.5 s to press and 0.3 s to lift, and after taps 1 to
  // 3 afterCut turns the collider on again. After the onion's fourth tap it stays off until the
  // knife has reached the tomato.
  knifeCollider().setEnabled(false);
  hideIndication();

  Vegetable v;
  if (OnionPart) {
    v = Vegetable::Onion;
    Onion->setActive(false);
  } else if (TomatoPart) {
    v = Vegetable::Tomato;
    Tomato->setActive(false);
  } else {
    return;
  }
  // On tap 1 this puts the five slices in place of the whole vegetable. On later taps the
  // remaining slices are already active, and the cut ones have been erased from the list; left in,
  // they would reappear beside their chopped pieces.
  for (auto& slice : slicesOf(v)) slice->setActive(true);
  engine::tween::scale(*Knife, kKnifePressScale, kKnifePressSeconds)
      .ease(engine::Ease::Linear)
      .onComplete(this, [this, v] { cutStep(v); });
}

// Runs when the knife is fully pressed. On tap 2, for example, the slice now at index 0 is hidden
// and the piece at index 1 appears. The slice is erased only in afterCut, so the list and
// KnifeButtoncounter move on together.
void CuttingVeg::cutStep(Vegetable v) {
  const int tap = KnifeButtoncounter;
  // Keeps tap - 1 inside the piece list, as KnifeButtoncounter is a public, registered field that
  // can be set from elsewhere.
  if (tap < 1 || tap > kTapsPerVegetable) return;
  const bool onion = v == Vegetable::Onion;
  engine::at(slicesOf(v), 0, slicesName(onion))->setActive(false);
  engine::at(piecesOf(v), tap - 1, piecesName(onion))->setActive(true);
  engine::tween::scale(*Knife, 1.0f, kKnifeReleaseSeconds)
      .ease(engine::Ease::Linear)
      .onComplete(this, [this, v, tap] { afterCut(v, tap); });
}

// Either gets ready for the next tap or, after the fourth, clears the last slice and sends the
// knife away. Starting from five slices, taps 1 to 3 leave four, three and two; tap 4 removes both
// of those and shows pieces 3 and 4, so the slice list ends empty.
void CuttingVeg::afterCut(Vegetable v, int tap) {
  auto& slices = slicesOf(v);
  const bool onion = v == Vegetable::Onion;
  if (tap < kTapsPerVegetable) {
    eraseFirst(slices, slicesName(onion));
    KnifeButtoncounter = tap + 1;
    const float x = (onion ? kOnionKnifeX : kTomatoKnifeX)[tap - 1];
    const engine::Vec3 at = Knife->transform().position();
    // The slide to the onion's first cut changed x alone, so the height is set here as well; z is
    // kept.
    Knife->transform().setPosition({x, onion ? kOnionKnifeY : kTomatoKnifeY, at.z});
    knifeCollider().setEnabled(true);
    showIndicationAt(x);
    return;
  }
  // Four taps for five slices: the last one cuts the last two apart.
  eraseFirst(slices, slicesName(onion));
  engine::at(slices, 0, slicesName(onion))->setActive(false);
  engine::at(piecesOf(v), kTapsPerVegetable, piecesName(onion))->setActive(true);
  eraseFirst(slices, slicesName(onion));
  engine::tween::moveLocal(*Knife, kKnifeParked, kKnifeParkSeconds)
      .ease(engine::Ease::Linear)
      .onComplete(this, [this, onion] { onion ? onionCut() : tomatoCut(); });
}

void CuttingVeg::onionCut() {
  // The flags change while the knife is parked with its collider off, so no tap can fall between
  // the two vegetables. The tomato appears only after the chopped onion has left, and the counter
  // then returns to 1 for the tomato's own four taps.
  TomatoPart = true;
  OnionPart = false;
  knifeCollider().setEnabled(false);
  engine::tween::moveLocalX(*CutOnionParent, kCutPartsGoneX, kCutPartsLeaveSeconds)
      .ease(engine::Ease::Linear)
      .onComplete(this, [this] {
        Tomato->setActive(true);
        tomatoCollider().setEnabled(true);
        playHint(*TomatoLeaveIndication);
        // Nothing waits for this tween: the collider is already on, so the leaf can be tapped
        // while the tomato is still growing.
        engine::tween::scale(*Tomato, kTomatoGrown, kGrowSeconds).ease(engine::Ease::Linear);
        KnifeButtoncounter = 1;
      });
}

// Here the knife leaves after the pieces, and its exit leads to the end of the scene. From the
// tomato's fourth tap to knifeGone it takes 0.5 + 0.3 + 0.3 + 0.5 + 0.5, about 2.1 s.
void CuttingVeg::tomatoCut() {
  engine::tween::moveLocalX(*CutTomatoParent, kCutPartsGoneX, kCutPartsLeaveSeconds)
      .ease(engine::Ease::Linear)
      .onComplete(this, [this] {
        engine::tween::moveLocalX(*Knife, kKnifeGoneX, kKnifeLeaveSeconds)
            .ease(engine::Ease::Linear)
            .onComplete(this, [this] { knifeGone(); });
      });
}

void CuttingVeg::knifeGone() {
  PlayButton->setActive(true);
  if (engine::SceneObject* medal = Medal.get()) medal->setActive(true);
  if (engine::SceneObject* plate = showcase.get()) {
    // Shrunk before it is switched on, so the plate does not flash at its full size before it pops
    // in.
    plate->transform().setLocalScale({0, 0, 1});
    plate->setActive(true);
    engine::tween::scale(*plate, 1.0f, kShowcaseSeconds);
  }
  playEffect(&SoundManager::WorkingComplete);
  Particle1->play();
}

// --- The tomato's leaf ---

void CuttingVeg::TomatoLeaveRemoved() {
  playEffect(&SoundManager::buttonClick);
  // The leaf is found by its place among the children; one added ahead of it would be lifted and
  // faded instead.
  engine::SceneObject& leaf = Tomato->child(0);
  engine::tween::moveLocalY(leaf, kLeafPulledY, kLeafSeconds).ease(engine::Ease::Linear);
  engine::fadeTo(leaf.requireComponent<engine::SpriteRenderer>(), 0, kLeafSeconds).ease(engine::Ease::Linear);
  TomatoLeaveIndication->setActive(false);
  // The delay equals the 0.5 s of the leaf's move and fade, so the knife sets off just as the leaf
  // is gone, and the first cut can be tapped another 0.5 s later. Change kLeafSeconds and
  // kTomatoKnifeDelay together.
  invoke(kTomatoCuttingItemEnable, kTomatoKnifeDelay);
}

void CuttingVeg::TomatoCuttingItemEnable() {
  engine::tween::moveLocal(*Knife, kTomatoKnifeStart, kTomatoKnifeSeconds)
      .ease(engine::Ease::Linear)
      .onComplete(this, [this] {
        knifeCollider().setEnabled(true);
        tomatoCollider().setEnabled(true);
        showIndicationAt(kTomatoKnifeStart.x);
      });
}

// --- Leaving ---

void CuttingVeg::playButtonFunction() {
  playEffect(&SoundManager::buttonClick);
  invoke(kChangeScene, kChangeSceneDelay);
}

void CuttingVeg::ChangeScene() {
  LoadingMenuScene::HopTo(scenes::kLettuceWashing);
}

// --- Helpers ---

std::vector<engine::Ref<engine::SceneObject>>& CuttingVeg::slicesOf(Vegetable v) {
  // Returned by reference, since afterCut erases from the field itself; with a copy, the cut
  // slices would stay in the list.
  return v == Vegetable::Onion ? onionList : TomatoList;
}

std::vector<engine::Ref<engine::SceneObject>>& CuttingVeg::piecesOf(Vegetable v) {
  return v == Vegetable::Onion ? CutOnionList : CutTomatoList;
}

engine::Collider& CuttingVeg::knifeCollider() const {
  return Knife->requireComponent<engine::BoxCollider>();
}

engine::Collider& CuttingVeg::tomatoCollider() const {
  return Tomato->requireComponent<engine::Collider>();
}

void CuttingVeg::showIndicationAt(float worldX) {
  engine::SceneObject& hint = *Indication;
  const engine::Vec3 at = hint.transform().position();
  // Only x follows the cut; the height and depth the scene gave the hint are kept. It is moved
  // before playHint shows it, so it does not appear at the previous cut first.
  hint.transform().setPosition({worldX, at.y, at.z});
  playHint(hint);
}

void CuttingVeg::hideIndication() {
  engine::SceneObject& hint = *Indication;
  // The reverse order of playHint: the player is stopped while its object is still active.
  if (auto* player = hint.getComponent<engine::AnimationPlayer>()) player->stop();
  hint.setActive(false);
}

// --- Field and operation table ---

void CuttingVeg::describe(engine::TypeBuilder<CuttingVeg>& t) {
  t.field("CountDownTimer", &CuttingVeg::CountDownTimer)
      .field("Onion", &CuttingVeg::Onion)
      .field("Knife", &CuttingVeg::Knife)
      .field("Tomato", &CuttingVeg::Tomato)
      .field("CutOnionParent", &CuttingVeg::CutOnionParent)
      .field("CutTomatoParent", &CuttingVeg::CutTomatoParent)
      .field("PlayButton", &CuttingVeg::PlayButton)
      .field("Medal", &CuttingVeg::Medal)
      .field("showcase", &CuttingVeg::showcase)
      .field("Indication", &CuttingVeg::Indication)
      .field("TomatoLeaveIndication", &CuttingVeg::TomatoLeaveIndication)
      .field("CountDownSprites", &CuttingVeg::CountDownSprites)
      .field("onionList", &CuttingVeg::onionList)
      .field("CutOnionList", &CuttingVeg::CutOnionList)
      .field("TomatoList", &CuttingVeg::TomatoList)
      .field("CutTomatoList", &CuttingVeg::CutTomatoList)
      .field("KnifeButtoncounter", &CuttingVeg::KnifeButtoncounter)
      .field("TomatoPart", &CuttingVeg::TomatoPart)
      .field("OnionPart", &CuttingVeg::OnionPart)
      .field("Particle1", &CuttingVeg::Particle1);
  // The scene's taps and the delayed calls find their methods by these names, so each must match
  // its caller letter for letter, "knifeCick" included.
  t.op("knifeCick", &CuttingVeg::knifeClick)
      .op("TomatoLeaveRemoved", &CuttingVeg::TomatoLeaveRemoved)
      .op("playButtonFunction", &CuttingVeg::playButtonFunction)
      .op(kRemoveCountDown1, &CuttingVeg::RemoveCountDown1)
      .op(kRemoveCountDown2, &CuttingVeg::RemoveCountDown2)
      .op(kRemoveCountDown3, &CuttingVeg::RemoveCountDown3)
      .op(kEnableCuttingObject, &CuttingVeg::EnableCuttingObject)
      .op(kTomatoCuttingItemEnable, &CuttingVeg::TomatoCuttingItemEnable)
      .op(kChangeScene, &CuttingVeg::ChangeScene);
}

}  // namespace game
