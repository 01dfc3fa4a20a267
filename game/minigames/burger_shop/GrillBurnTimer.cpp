/*
 * Times how long finished food sits on the grill, first darkening it and then burning it. Each
 * update asks the shop's own objects, tags and tap component what is waiting, so the shop never
 * has to report a lift or a tap. A change of answer undoes the old warning and restarts the clock;
 * otherwise time adds up until warn and then burn run. Burning leaves a tag on the food, and that
 * tag keeps the clock stopped until the food is gone.
 */
#include "game/minigames/burger_shop/GrillBurnTimer.h"

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteTweens.h"
#include "engine/runtime/Engine.h"
#include "game/minigames/burger_shop/PattyBtnPress.h"
#include "game/minigames/burger_shop/ShopScene.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {
// ShopScene.cpp holds its own copies of these three tags; both sets must stay equal, or the timer
// and the shop disagree about what is cooked or burnt.
constexpr const char* kCookedBunTag = "CookedBurgerbun";
constexpr const char* kBurntBunTag = "BurnBurger";
constexpr const char* kBurntPattyTag = "BurnPatty";
constexpr const char* kBurnPattyOp = "BurnThepatty";
constexpr int kScorchChild = 5, kPattySmokeChild = 6;
}  // namespace

void GrillBurnTimer::start() {
  shop_ = engine().world().findComponent<ShopScene>();
}

GrillBurnTimer::Food GrillBurnTimer::waitingFood() const {
  ShopScene* shop = shop_.get();
  if (!shop) return Food::None;
  engine::SceneObject* bun = shop->BunOnGrill.get();
  // A bun needs two signs: the grill picture is showing and the cooked-bun slot has a done or
  // burnt tag. The size test keeps a short list from being indexed past its end.
  if (bun && bun->activeInHierarchy() && shop->SpawningElements.size() > ShopScene::kCookedBunSlot) {
    engine::SceneObject* cooked = shop->SpawningElements[ShopScene::kCookedBunSlot].get();
    if (cooked && (cooked->compareTag(kCookedBunTag) || cooked->compareTag(kBurntBunTag))) return Food::Bun;
  }
  engine::SceneObject* patty = shop->PattyonGrill.get();
  if (patty && patty->activeInHierarchy()) {
    // The burnt tag is tested before the tap because BurnThepatty disables the tap; otherwise a
    // burnt patty would count as gone and its warning would be undone.
    if (patty->compareTag(kBurntPattyTag)) return Food::Patty;
    auto* tap = patty->getComponent<PattyBtnPress>();
    if (tap && tap->enabled()) return Food::Patty;
  }
  return Food::None;
}

// Expects Bun or Patty and a live shop, so update rules out None first.
bool GrillBurnTimer::burnt(Food food) const {
  ShopScene& shop = *shop_;
  if (food == Food::Bun) return shop.slot(ShopScene::kCookedBunSlot).compareTag(kBurntBunTag);
  return shop.PattyonGrill->compareTag(kBurntPattyTag);
}

void GrillBurnTimer::update() {
  Food food = waitingFood();
  // Any change, including to None, takes back the old warning and starts again from zero. A patty
  // tapped at 10 seconds therefore gets the full time on its next wait.
  if (food != tracked_) {
    undo(tracked_);
    tracked_ = food;
    waited_ = 0;
    warned_ = false;
  }
  if (food == Food::None || burnt(food)) return;
  waited_ += engine().clock().deltaTime();
  if (!warned_ && waited_ >= warnAfter) {
    warned_ = true;
    warn(food);
  }
  if (waited_ >= burnAfter) burn(food);
}

void GrillBurnTimer::warn(Food food) {
  ShopScene& shop = *shop_;
  // The darkening fills the gap between the two limits: with 8 and 14 it lasts 6 seconds and ends
  // as the food burns. A negative gap becomes zero.
  float seconds = std::max(0.0f, burnAfter - warnAfter);
  if (food == Food::Bun) {
    for (int k = 0; k < 2; ++k) {
      auto& half = shop.BunOnGrill->child(k).requireComponent<engine::SpriteRenderer>();
      tints_[k] = engine::colorTo(half, bunDarkColor, seconds).ease(engine::Ease::Linear);
    }
    if (DarkSmoke) DarkSmoke->setActive(true);
  } else {
    engine::SceneObject& scorch = shop.PattyonGrill->child(kScorchChild);
    scorch.setActive(true);
    auto& picture = scorch.requireComponent<engine::SpriteRenderer>();
    // Alpha is cleared first so the scorch fades in from nothing on a second warning too.
    picture.color.a = 0;
    scorch_ = engine::fadeTo(picture, 1, seconds).ease(engine::Ease::Linear);
    shop.PattyonGrill->child(kPattySmokeChild).setActive(true);
  }
}

void GrillBurnTimer::burn(Food food) {
  ShopScene& shop = *shop_;
  playEffect(&SoundManager::FalseBurgerCut);
  if (food == Food::Bun) {
    // The tint tweens must stop before the halves turn white, or they would go on darkening the
    // burnt pictures.
    for (auto& t : tints_) t.kill();
    engine::SceneObject& lower = shop.BunOnGrill->child(0);
    engine::SceneObject& upper = shop.BunOnGrill->child(1);
    for (engine::SceneObject* half : {&lower, &upper})
      half->requireComponent<engine::SpriteRenderer>().color = engine::Color::white();
    lower.requireComponent<engine::SpriteRenderer>().sprite = shop.BurnBurgerlower;
    upper.requireComponent<engine::SpriteRenderer>().sprite = shop.BurnBurgerUpper;
    shop.slot(ShopScene::kCookedBunSlot).setTag(kBurntBunTag);
  } else {
    scorch_.kill();
    shop.PattyonGrill->child(kScorchChild).setActive(false);
    // Called by its registered name, so the string must match the one in ShopScene::describe.
    shop.callOperation(kBurnPattyOp);
  }
}

// Also runs after burnt food leaves the grill, which is when the dark smoke goes off. It resets
// tints and warning objects only, not the sprites or the tag.
void GrillBurnTimer::undo(Food food) {
  ShopScene* shop = shop_.get();
  if (!shop || food == Food::None) return;
  if (food == Food::Bun) {
    for (auto& t : tints_) t.kill();
    for (int k = 0; k < 2; ++k)
      shop->BunOnGrill->child(k).requireComponent<engine::SpriteRenderer>().color = engine::Color::white();
    if (DarkSmoke) DarkSmoke->setActive(false);
  } else {
    scorch_.kill();
    shop->PattyonGrill->child(kScorchChild).setActive(false);
    shop->PattyonGrill->child(kPattySmokeChild).setActive(false);
  }
}

void GrillBurnTimer::describe(engine::TypeBuilder<GrillBurnTimer>& t) {
  t.field("warnAfter", &GrillBurnTimer::warnAfter)
      .field("burnAfter", &GrillBurnTimer::burnAfter)
      .field("bunDarkColor", &GrillBurnTimer::bunDarkColor)
      .field("DarkSmoke", &GrillBurnTimer::DarkSmoke);
}

}  // namespace game
