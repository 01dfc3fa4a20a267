/*
 * Turns the dragging of a washing tool into progress on the tray. A press raises the tool's
 * drawing order and starts its sound, a counted drag step adds to the tool's own Timer, and the
 * whole part of Timer goes into a counter on WashingTray that sets the opacity of the soap and
 * bubble layers. When the counter reaches the stage's end value, the scene's matching Applied
 * method is called. The stage comes from the object's name alone, so an item with another name can
 * be picked up but does no rubbing.
 */
#include "game/minigames/tray_washing/WashingTrayDrag.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/minigames/tray_washing/WashingTray.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

constexpr const char* kOwnHand = "Hand";  // the tool's hint hand, a child of the tool

constexpr const char* kBottleName = "DishWaterBottle";
constexpr const char* kBrushName = "Brush";
constexpr const char* kClothName = "Cloth";

// Opacities at counter 1, 2, ... (index counter - 1); a stage's table ends where the stage does.
constexpr float kSoapLinesWhileSoaping[] = {0.2f, 0.4f, 0.6f, 0.8f, 1};
constexpr float kBubblesWhileBrushing[] = {0.2f, 0.4f, 0.6f, 0.8f, 1, 1};
constexpr float kSoapLinesWhileBrushing[] = {1, 0.8f, 0.6f, 0.4f, 0.2f, 0};
constexpr float kBubblesWhileWiping[] = {1, 0.8f, 0.6f, 0.4f, 0.2f, 0};

template <size_t N>
float entry(const float (&table)[N], int counter) {
  // Counters are 1-based: 3 in the soaping table reads index 2, which is 0.6. Counter 0, before
  // the first whole unit of Timer, and values past the end give -1, which setAlpha leaves alone.
  return counter >= 1 && counter <= static_cast<int>(N) ? table[counter - 1] : -1;
}

void setAlpha(engine::SceneObject& layer, float alpha) {
  // Writes white with the new alpha, so a tint on the layer is replaced. 0 is a real value that
  // hides the layer; only negatives are skipped.
  if (alpha >= 0) layer.requireComponent<engine::SpriteRenderer>().color = {1, 1, 1, alpha};
}

}  // namespace

WashingTrayDrag::Stage WashingTrayDrag::stageOf(const std::string& toolName) {
  if (toolName == kBottleName) return Stage::Soap;
  if (toolName == kBrushName) return Stage::Brush;
  if (toolName == kClothName) return Stage::Cloth;
  return Stage::None;
}

int WashingTrayDrag::doneAt(Stage stage) {
  // If a stage lasted longer than its tables, entry would return -1 and the layers would stop
  // changing before the stage ended.
  return stage == Stage::Soap ? 5 : 6;
}

WashingTrayDrag::LayerAlphas WashingTrayDrag::alphasFor(Stage stage, int counter) {
  switch (stage) {
    case Stage::Soap:
      return {entry(kSoapLinesWhileSoaping, counter), -1};
    case Stage::Brush:
      // Brushing moves both layers, in opposite directions: at counter 2 the soap lines are at 0.8
      // and the bubbles at 0.4.
      return {entry(kSoapLinesWhileBrushing, counter), entry(kBubblesWhileBrushing, counter)};
    case Stage::Cloth:
      return {-1, entry(kBubblesWhileWiping, counter)};
    case Stage::None:
      break;
  }
  return {};
}

bool WashingTrayDrag::inTrayArea(engine::Vec3 w) {
  return w.x > kAreaMinX && w.x < kAreaMaxX && w.y > kAreaMinY && w.y < kAreaMaxY;
}

void WashingTrayDrag::findController() {
  washingtray = engine().world().findComponent<WashingTray>();
}

void WashingTrayDrag::setOwnAnimation(bool on) {
  object().requireComponent<engine::AnimationPlayer>().setEnabled(on);
}

// --- Pointer handlers ---

// The tool's own hint hand rides on the tool: held, it would be drawn over the tool in the child's fingers.
void WashingTrayDrag::showOwnHand(bool on) {
  for (engine::SceneObject* c : object().children())
    if (c->name() == kOwnHand) c->setActive(on);
}

void WashingTrayDrag::downReactions() {
  playEffect(&SoundManager::ItemPick);
  showOwnHand(false);
  Dragobject = engine::Ref<engine::SceneObject>(&object());
  WashingTray& scene = *washingtray;
  Stage stage = stageOf(object().name());
  if (stage != Stage::None) {
    setOwnAnimation(false);
    scene.SwapIndication->setActive(true);
    if (stage == Stage::Soap) {
      engine::ParticleEffect& stream = *scene.BottleParticle;
      stream.object().setActive(true);
      // One above the held tool's 25, so the stream is drawn over the bottle.
      stream.sortingOrder = kStreamHeldOrder;
      stream.play();
    }
    if (SoundManager* s = SoundManager::instance(context()).get()) s->FrySoundStart(s->BrushSound);
  }
  auto& sprite = object().requireComponent<engine::SpriteRenderer>();
  // Read before it is overwritten, since upReactions writes this value back; in the other order
  // the tool would keep 25 after its release.
  SortingOrder = sprite.sortingOrder;
  sprite.sortingOrder = kHeldSortingOrder;
}

void WashingTrayDrag::dragReactions() {
  if (stageOf(object().name()) != Stage::None) rub();
}

void WashingTrayDrag::rub() {
  if (!inTrayArea(transform().position()) || !movedThisStep()) return;
  WashingTray& scene = *washingtray;
  Stage stage = stageOf(object().name());
  // Brush and cloth share TimerCounter2, but each handle has its own Timer, so the cloth's first
  // counted step replaces the brush's value with its own count.
  int& counter = stage == Stage::Soap ? scene.TimerCounter : scene.TimerCounter2;
  if (counter != kNeverCounter) {
    // With a physics step of 0.02 s, a counted step adds 0.16: the counter first reads 1 on the
    // 7th step (1.12) and 5 on the 32nd (5.12).
    Timer += engine().clock().fixedDeltaTime() * kRubRate;
    counter = static_cast<int>(std::floor(Timer));
  }
  LayerAlphas alphas = alphasFor(stage, counter);
  setAlpha(*scene.SoapLineLayer, alphas.soapLines);
  setAlpha(*scene.BubbleLayer, alphas.bubbles);
  markStepHandled();
  if (counter != doneAt(stage)) return;
  if (stage == Stage::Soap)
    scene.SoapApplied();
  else if (stage == Stage::Brush)
    scene.BrushApplied();
  else
    scene.ClothApplied();
}

void WashingTrayDrag::upReactions() {
  // Comes before the stage check, because downReactions raises an item whatever its name. A press
  // has to come first, as SortingOrder is 0 until then.
  object().requireComponent<engine::SpriteRenderer>().sortingOrder = SortingOrder;
  showOwnHand(true);
  Stage stage = stageOf(object().name());
  if (stage == Stage::None) return;
  WashingTray& scene = *washingtray;
  setOwnAnimation(true);
  scene.SwapIndication->setActive(false);
  if (stage == Stage::Soap) {
    engine::ParticleEffect& stream = *scene.BottleParticle;
    stream.object().setActive(false);
    stream.sortingOrder = kStreamOrder;
  }
  if (SoundManager* s = SoundManager::instance(context()).get()) s->FrySoundStop();
}

void WashingTrayDrag::describe(engine::TypeBuilder<WashingTrayDrag>& t) {
  t.base<MiniGameDrag>()
      .field("washingtray", &WashingTrayDrag::washingtray)
      .field("Timer", &WashingTrayDrag::Timer)
      .field("newpos", &WashingTrayDrag::newpos)
      .field("Dragobject", &WashingTrayDrag::Dragobject)
      .field("SortingOrder", &WashingTrayDrag::SortingOrder);
}

}  // namespace game
