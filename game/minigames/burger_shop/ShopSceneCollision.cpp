/*
 * Takes the drops of the burger shop: a collider entering the grill, the plate or the dust bin is
 * matched by target name and handle tag, and the matching handler moves the recipe on. Handlers
 * close the target they were called on, change the pictures, and leave the follow-up to the
 * completion of a tween, which arms the next handle or starts the cooking bar through ShopScene.
 * The two bin handlers run the recipe backwards instead, putting the grill pictures and tray
 * handles back so that a burnt item can be cooked again. Progress is kept in ShopScene, in the
 * tags and in which colliders are on; the component itself holds just a reference to the shop.
 */
#include "game/minigames/burger_shop/ShopSceneCollision.h"

#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "game/minigames/burger_shop/AnimalCollision.h"
#include "game/minigames/burger_shop/PattyBtnPress.h"
#include "game/minigames/burger_shop/ShopScene.h"
#include "game/minigames/burger_shop/ShopSceneDrag.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

using engine::SceneObject;
using engine::Vec3;

// Compared as exact text with the target object's name, so renaming one of these objects in the
// scene stops its drops from being taken, without an error.
constexpr const char* kGrillName = "RawGrill";
constexpr const char* kPlateName = "BurgerPlate";
constexpr const char* kBinName = "Dustbin";

// The tag is the handle's state as far as the targets care: changing it changes which target
// accepts the handle. kFinalBunTag and kNoTag are assigned here but have no branch in
// onTriggerEnter, so a handle carrying either is ignored.
constexpr const char* kBunTag = "BurgerBun";
constexpr const char* kCookedBunTag = "CookedBurgerbun";
constexpr const char* kLettuceTag = "LattusTray";
constexpr const char* kBurntBunTag = "BurnBurger";
constexpr const char* kFinalBunTag = "FinalBun";
constexpr const char* kSauceTag = "Sauce";
constexpr const char* kPattyTag = "Patty";
constexpr const char* kBurntPattyTag = "BurnPatty";
constexpr const char* kCheeseTag = "Cheese";
constexpr const char* kCookedPattyTag = "CookedPatty";
constexpr const char* kOnionTag = "OnionTray";
constexpr const char* kTomatoTag = "TomattoTray";
constexpr const char* kFinishingSauceTag = "SelectedSauce";
constexpr const char* kNoTag = "Untagged";

// Both cheeses arrive under the one tag kCheeseTag, so cheeseOnGrill tells them apart by the name
// of the sprite on the handle.
constexpr const char* kCheese2Sprite = "cheese 2 copy 3";
constexpr const char* kCheese1Sprite = "cheese 1 copy 3";

constexpr const char* kSmokeCooking = "SmokeAnimation";
constexpr const char* kBunHint = "BurgerBunIndication";
constexpr const char* kPattyHint = "PattyIndication";

// Arrow places are fixed numbers and do not follow the handles: a tray moved in the scene needs
// its point changed here too.
constexpr engine::Vec2 kLettucePoint{0.54f, 0.4f}, kSaucePoint{-2.94f, 0.71f}, kPattyPoint{-5.13f, 0.07f};
constexpr engine::Vec2 kOnionPoint{2.92f, 0.4f}, kTomatoPoint{5.37f, 0.4f};
constexpr engine::Vec2 kBlackSaucePoint{-1.47f, 0.4f}, kTomatoSaucePoint{-2.19f, 0.52f};
constexpr engine::Vec2 kPlateArrowPoint{5.37f, -2.83f};
constexpr engine::Vec2 kDeliverySize{1.14f, 0.92f};
// The spaces differ: kCookedBunPark and kUpperBunPlace are local positions, while kPattyOnGrill is
// set through setPosition.
constexpr Vec3 kCookedBunPark{1.33f, -3.47f, 0};
constexpr Vec3 kPattyOnGrill{1.2f, -3.43f, 0};
constexpr Vec3 kUpperBunPlace{2.09f, 0, 0};
constexpr float kUpperBunTurn = 30;
constexpr float kLandSeconds = 0.5f, kLayerSeconds = 0.3f, kPattySize = 1.2f;

// Child indices under BurgerInPlate, so the order of its children in the scene must match. Index 0
// is the bottom bun, which bunOnPlate shows together with kTopBunLayer; the fillings then appear
// between the two.
constexpr int kLettuceLayer = 1, kSauceLayer = 2, kPattyLayer = 3, kOnionLayer = 4, kTomatoLayer = 5,
              kFinishingLayer = 6, kTopBunLayer = 7;

// Hides the picture but keeps the object active, so its collider can still be used. The tint is
// replaced too: a colour set before is lost.
void setAlpha0(SceneObject& o) {
  o.requireComponent<engine::SpriteRenderer>().color = {1, 1, 1, 0};
}
void setSprite(SceneObject& o, const engine::SpriteRef& s) {
  o.requireComponent<engine::SpriteRenderer>().sprite = s;
}
// Without a SoundManager the step goes on silently.
void fryOn() {
  if (SoundManager* s = SoundManager::instance(engine::Context::current()).get())
    s->FrySoundStart(s->FrySound);
}

}  // namespace

void ShopSceneCollision::start() {
  shopScene = engine().world().findComponent<ShopScene>();
}

// Looks the shop up again if the reference is empty, for instance when a trigger fires before
// start. The result is dereferenced unchecked, so the scene must contain a ShopScene.
ShopScene& ShopSceneCollision::shop() {
  if (!shopScene) shopScene = engine().world().findComponent<ShopScene>();
  return *shopScene;
}

// At most one handler runs per entry. For example, a "Cheese" handle entering RawGrill reaches
// cheeseOnGrill, while the same handle entering BurgerPlate matches no branch and nothing changes.
void ShopSceneCollision::onTriggerEnter(engine::Collider& other) {
  const std::string& target = object().name();
  SceneObject& h = other.object();
  auto is = [&](const char* name, const char* tag) { return target == name && h.compareTag(tag); };
  if (is(kGrillName, kBunTag))
    bunOnGrill(h);
  else if (is(kPlateName, kCookedBunTag))
    bunOnPlate(h);
  else if (is(kPlateName, kLettuceTag))
    lettuceOnPlate(h);
  else if (is(kBinName, kBurntBunTag))
    burntBunInBin(h);
  else if (is(kPlateName, kSauceTag))
    sauceOnPlate(h);
  else if (is(kGrillName, kPattyTag))
    pattyOnGrill(h);
  else if (is(kBinName, kBurntPattyTag))
    burntPattyInBin(h);
  else if (is(kGrillName, kCheeseTag))
    cheeseOnGrill(h);
  else if (is(kPlateName, kCookedPattyTag))
    pattyOnPlate(h);
  else if (is(kPlateName, kOnionTag))
    onionOnPlate(h);
  else if (is(kPlateName, kTomatoTag))
    tomatoOnPlate(h);
  else if (is(kPlateName, kFinishingSauceTag))
    finishingSauceOnPlate(h);
}

// ---- the bun ----

void ShopSceneCollision::bunOnGrill(SceneObject& h) {
  ShopScene& s = shop();
  fryOn();
  // This destroys the component the method is running on, so the tween callbacks below capture the
  // shop and not this.
  s.closeTarget(object());
  h.setActive(false);
  // The hidden handle waits at its tray instead of being used up, because burntBunInBin brings it
  // back if this bun burns.
  h.transform().setLocalPosition(s.startPosition(ShopScene::kBunSlot));
  s.RemoveIndication();
  SceneObject& bun = *s.BunOnGrill;
  bun.setActive(true);
  s.grow(bun.child(0), 1, kLandSeconds);
  engine::Ref<SceneObject> bunRef(&bun);
  // Both halves take the same 0.5 s, so one completion is enough for the pair. Children 2 and 3
  // then grow for another 0.5 s, which makes the cooking bar start about 1 s after the drop.
  s.grow(bun.child(1), 1, kLandSeconds, [sp = &s, bunRef] {
    ShopScene& s = *sp;
    SceneObject& b = bunRef.checked("BunOnGrill");
    s.SmokeParticle->setActive(true);
    b.child(2).setActive(true);
    b.child(3).setActive(true);
    s.grow(b.child(2), 1, kLandSeconds);
    s.grow(b.child(3), 1, kLandSeconds, [sp = &s] {
      ShopScene& s = *sp;
      s.CookingBarUpdateForBun();
    });
  });
}

void ShopSceneCollision::bunOnPlate(SceneObject& h) {
  ShopScene& s = shop();
  playEffect(&SoundManager::ItemDrop);
  s.closeTarget(object());
  // The grill stops taking drops as well: the next two steps, lettuce and sauce, both land on the
  // plate.
  engine().world().destroy(s.RawGrill->getComponent<engine::BoxCollider>());
  h.setActive(false);
  s.RemoveIndication();
  h.transform().setLocalPosition(kCookedBunPark);
  SceneObject& burger = *s.BurgerInPlate;
  burger.child(0).setActive(true);
  burger.child(kTopBunLayer).setActive(true);
  s.grow(burger.child(0), 1, kLayerSeconds);
  // Only the second tween carries the follow-up; the bottom bun has the same 0.3 s and ends with
  // it.
  s.grow(burger.child(kTopBunLayer), 1, kLayerSeconds, [sp = &s] {
    ShopScene& s = *sp;
    s.armSlot(ShopScene::kLettuceSlot);
    s.pointArrow(kLettucePoint, "LattusTrayIndication");
  });
  s.useUp(h);
}

void ShopSceneCollision::burntBunInBin(SceneObject& h) {
  ShopScene& s = shop();
  playEffect(&SoundManager::ItemDrop);
  // With this tag the cooked bun matches no branch of onTriggerEnter, so another entry while the
  // bin shrinks cannot start this handler again.
  s.slot(ShopScene::kCookedBunSlot).setTag(kFinalBunTag);
  s.closeTarget(object());
  engine().world().destroy(s.RawGrill->getComponent<engine::BoxCollider>());
  setAlpha0(h);
  s.RemoveIndication();
  engine::Ref<SceneObject> handle(&h);
  // The reset waits for the bin to shrink, so the fresh bun can be picked up only after 0.3 s.
  engine::tween::scale(*s.DustBin, Vec3{0, 0, 0}, kLayerSeconds)
      .ease(engine::Ease::Linear)
      .onComplete(&s, [sp = &s, handle] {
        ShopScene& s = *sp;
        s.DustBin->setActive(false);
        SceneObject& bun = s.slot(ShopScene::kBunSlot);
        // bunOnGrill only hid this handle and moved it home, so it is switched on again directly,
        // without armSlot. Its own picture stays transparent.
        bun.setActive(true);
        setAlpha0(bun);
        bun.requireComponent<engine::BoxCollider>().setEnabled(true);
        SceneObject& dropped = handle.checked("burnt bun");
        dropped.transform().setLocalPosition(s.startPosition(ShopScene::kCookedBunSlot));
        dropped.requireComponent<engine::BoxCollider>().setEnabled(false);
        SceneObject& grill = *s.BunOnGrill;
        SceneObject& upper = grill.child(1);
        // The bun on the grill goes back to its uncooked pose, sprites and zero scale, because
        // bunOnGrill grows both halves to 1 and would show no growth from a bun left at full size.
        upper.transform().setLocalEulerAngles({0, 0, kUpperBunTurn});
        upper.transform().setLocalPosition(kUpperBunPlace);
        upper.transform().setLocalScale({0, 0, 0});
        grill.child(0).transform().setLocalScale({0, 0, 0});
        setSprite(upper, s.NormalBurgerUpper);
        setSprite(grill.child(0), s.NormalBurgerLower);
        // A fresh bun is the next step: show where it is.
        s.showArrow(kBunHint);
      });
}

// ---- plate layers ----

// A layer that lands on the plate: the handle is used up, the layer grows in, and only then is the next step
// armed and pointed at, so the arrow never shows a step that is not live yet.
void ShopSceneCollision::layerOnPlate(SceneObject& h, int layer, void (*next)(ShopScene&)) {
  // `next` is a plain function pointer, so the callers' lambdas cannot capture anything; what they
  // need comes through the shop argument. Both it and the shop pointer stay usable after
  // closeTarget has destroyed this component.
  ShopScene& s = shop();
  playEffect(&SoundManager::ItemDrop);
  s.useUp(h);
  s.closeTarget(object());
  h.setActive(false);
  s.RemoveIndication();
  SceneObject& grown = s.BurgerInPlate->child(layer);
  grown.setActive(true);
  s.grow(grown, 1, kLayerSeconds, [sp = &s, next] { next(*sp); });
}

void ShopSceneCollision::lettuceOnPlate(SceneObject& h) {
  layerOnPlate(h, kLettuceLayer, [](ShopScene& s) {
    s.armSlot(ShopScene::kSauceSlot);
    s.pointArrow(kSaucePoint, "SauceIndication");
  });
}

void ShopSceneCollision::sauceOnPlate(SceneObject& h) {
  // The step after this one leaves the plate: the patty has to be cooked on the grill before
  // pattyOnPlate can add its layer.
  layerOnPlate(h, kSauceLayer, [](ShopScene& s) {
    s.armSlot(ShopScene::kPattySlot);
    s.pointArrow(kPattyPoint, kPattyHint);
  });
}

void ShopSceneCollision::pattyOnPlate(SceneObject& patty) {
  ShopScene& s = shop();
  playEffect(&SoundManager::ItemDrop);
  engine::World& world = engine().world();
  // This is the patty object from the grill, not a tray handle. It carries a tap component and a
  // circle collider that useUp does not cover, so its parts are removed one by one.
  world.destroy(patty.getComponent<ShopSceneDrag>());
  world.destroy(patty.getComponent<PattyBtnPress>());
  world.destroy(patty.getComponent<engine::CircleCollider>());
  world.destroy(patty.getComponent<engine::Rigidbody>());
  patty.setActive(false);
  SceneObject& layer = s.BurgerInPlate->child(kPattyLayer);
  layer.setActive(true);
  // Both slices are hidden first, so exactly one shows for a known customer: child 0 for a big
  // one, child 1 for a duck. The numbering differs from the patty on the grill, where the big
  // customers' slice is child 2.
  layer.child(0).setActive(false);
  layer.child(1).setActive(false);
  if (s.bigCustomer() || s.duckCustomer()) {
    SceneObject& cheese = layer.child(s.bigCustomer() ? 0 : 1);
    cheese.setActive(true);
    s.grow(cheese, 1, kLayerSeconds);
  }
  // The arrow moves on when the onion can be lifted, so it never shows a step that is not live yet.
  s.grow(layer, 1, kLayerSeconds, [sp = &s] {
    ShopScene& s = *sp;
    s.armSlot(ShopScene::kOnionSlot);
    s.pointArrow(kOnionPoint, "OnionTrayIndication");
  });
  // The cheese step is over once the patty is on the plate, so neither tray may be pressed any
  // more.
  s.slot(ShopScene::kCheese2Slot).requireComponent<engine::BoxCollider>().setEnabled(false);
  s.slot(ShopScene::kCheese1Slot).requireComponent<engine::BoxCollider>().setEnabled(false);
}

void ShopSceneCollision::onionOnPlate(SceneObject& h) {
  layerOnPlate(h, kOnionLayer, [](ShopScene& s) {
    s.armSlot(ShopScene::kTomatoSlot);
    s.pointArrow(kTomatoPoint, "TomattoTrayIndication");
  });
}

void ShopSceneCollision::tomatoOnPlate(SceneObject& h) {
  layerOnPlate(h, kTomatoLayer, [](ShopScene& s) {
    // The finishing sauce depends on the customer: the Rabbit, a big customer, gets the black
    // sauce, and either duck gets the tomato sauce. Just that one handle is armed.
    if (s.bigCustomer()) {
      s.armSlot(ShopScene::kBlackSauceSlot);
      s.pointArrow(kBlackSaucePoint, "BlackSauceIndication");
    } else if (s.duckCustomer()) {
      s.armSlot(ShopScene::kTomatoSauceSlot);
      s.pointArrow(kTomatoSaucePoint, "TomattoSauceIndication");
    }
  });
}

void ShopSceneCollision::finishingSauceOnPlate(SceneObject& h) {
  ShopScene& s = shop();
  playEffect(&SoundManager::ItemDrop);
  s.useUp(h);
  h.setActive(false);
  SceneObject& plate = object();
  // The drop trigger must go before the delivery box is added below: the plate stops being a
  // target and becomes the thing that is dragged.
  s.closeTarget(plate);
  bool big = s.bigCustomer();
  if (big || s.duckCustomer()) {
    // AnimalCollision marks a plate already prepared for delivery, so the box and the drag are not
    // added twice.
    if (!plate.getComponent<AnimalCollision>()) {
      auto* box = plate.addComponent<engine::BoxCollider>();
      box->isTrigger = true;
      box->size = kDeliverySize;
      plate.addComponent<AnimalCollision>();
      plate.addComponent<ShopSceneDrag>();
    }
    // The index order is the reverse of the cheese layer's: here child 1 belongs to the big
    // customers and child 0 to the ducks.
    SceneObject& sauce = s.BurgerInPlate->child(kFinishingLayer).child(big ? 1 : 0);
    sauce.setActive(true);
    s.grow(sauce, 1, kLayerSeconds);
  }
  s.pointArrow(kPlateArrowPoint, "Animalindication");
}

// ---- the patty ----

void ShopSceneCollision::pattyOnGrill(SceneObject& h) {
  ShopScene& s = shop();
  fryOn();
  s.closeTarget(object());
  h.setActive(false);
  // As with the bun, the tray handle is kept at home for burntPattyInBin to bring back.
  h.transform().setLocalPosition(s.startPosition(ShopScene::kPattySlot));
  s.RemoveIndication();
  SceneObject& patty = *s.PattyonGrill;
  patty.setActive(true);
  engine::Ref<SceneObject> pattyRef(&patty);
  // The patty grows for 0.5 s, then the cue (child 3) for 0.5 s, so the cooking bar starts about 1
  // s after the drop. Both end at scale 1.2, not 1 like the other layers.
  s.grow(patty.child(0), kPattySize, kLandSeconds, [sp = &s, pattyRef] {
    ShopScene& s = *sp;
    SceneObject& smoke = *s.SmokeParticle;
    smoke.child(0).setActive(false);
    smoke.transform().setPosition({0.75f, 0.11f, 0});
    smoke.setActive(true);
    s.playSmoke(kSmokeCooking);
    SceneObject& cue = pattyRef.checked("PattyOnGrill").child(3);
    cue.setActive(true);
    s.grow(cue, kPattySize, kLandSeconds, [sp = &s] {
      ShopScene& s = *sp;
      s.CookingBarUpdateForpatty();
    });
  });
}

void ShopSceneCollision::cheeseOnGrill(SceneObject& h) {
  ShopScene& s = shop();
  const auto* sprite = h.requireComponent<engine::SpriteRenderer>().sprite.get();
  std::string_view name = sprite ? std::string_view(sprite->name) : std::string_view();
  bool second = name == kCheese2Sprite;
  // A sprite that is neither cheese, or no sprite at all, leaves before anything is changed, so
  // the handle stays in play.
  if (!second && name != kCheese1Sprite) return;
  int slot = second ? ShopScene::kCheese2Slot : ShopScene::kCheese1Slot;
  s.slot(slot).requireComponent<engine::BoxCollider>().setEnabled(false);
  // Taps on the patty are cut off from here until its circle collider is enabled again.
  s.PattyonGrill->requireComponent<engine::CircleCollider>().setEnabled(false);
  s.GrillBarCanvas->setActive(false);
  // The slice and its flag are set only when the cheese suits the customer: cheese 2 for the
  // Elephant shows child 2 and sets Cheese2Active, cheese 1 for a duck shows child 1 and sets
  // Cheese1Active.
  if (second && s.bigCustomer()) {
    s.PattyonGrill->child(2).setActive(true);
    s.Cheese2Active = true;
  } else if (!second && s.duckCustomer()) {
    s.PattyonGrill->child(1).setActive(true);
    s.Cheese1Active = true;
  }
  h.setActive(true);
  setAlpha0(h);
  // Its collider is off now, so no release will come to put it back: it goes home at once, to be where
  // its tray is if a burnt patty makes it the next step again.
  h.transform().setLocalPosition(s.startPosition(slot));
  s.CheeseApplied();
  if (!second) s.SmokeParticle->setActive(true);
  s.playSmoke(kSmokeCooking);
}

void ShopSceneCollision::burntPattyInBin(SceneObject& patty) {
  ShopScene& s = shop();
  playEffect(&SoundManager::ItemDrop);
  s.RemoveIndication();
  s.closeTarget(object());
  // An untagged patty matches no target, so it cannot be binned a second time while the reset is
  // pending.
  patty.setTag(kNoTag);
  patty.setActive(false);
  SceneObject& handle = s.slot(ShopScene::kPattySlot);
  handle.setActive(true);
  setAlpha0(handle);
  SceneObject& bin = *s.DustBin;
  bin.setActive(false);
  engine::Ref<SceneObject> pattyRef(&patty);
  engine::tween::scale(bin, Vec3{0, 0, 0}, kLayerSeconds)
      .ease(engine::Ease::Linear)
      .onComplete(&s, [this, &s, pattyRef] {
        s.DustBin->setActive(false);
        SceneObject& h = s.slot(ShopScene::kPattySlot);
        h.requireComponent<engine::BoxCollider>().setEnabled(true);
        h.transform().setLocalPosition(s.startPosition(ShopScene::kPattySlot));
        resetPatty(s, pattyRef.checked("PattyOnGrill"));
      });
  // Only the parts used for dragging are removed. The circle collider stays, since the same object
  // serves as the next patty and is tapped again.
  engine().world().destroy(patty.getComponent<ShopSceneDrag>());
  engine().world().destroy(patty.getComponent<engine::Rigidbody>());
  engine().world().destroy(patty.getComponent<engine::BoxCollider>());
}

// Turns the binned patty object back into an uncooked one instead of creating another. Every
// change made while cooking has to be undone here, or it would show on the next patty.
void ShopSceneCollision::resetPatty(ShopScene& s, SceneObject& patty) {
  patty.transform().setPosition(kPattyOnGrill);
  SceneObject& picture = patty.child(0);
  // The uncooked look is copied from the tray handle, whose sprite stays set even while its colour
  // is transparent.
  setSprite(picture, s.slot(ShopScene::kPattySlot).requireComponent<engine::SpriteRenderer>().sprite);
  picture.transform().setLocalScale({0, 0, 0});
  patty.child(4).setActive(false);
  picture.setActive(true);
  engine::Ref<SceneObject> pattyRef(&patty);
  // The cue follows the picture, 0.3 s each, so the patty is fully back about 0.6 s after the
  // reset begins.
  s.grow(picture, kPattySize, kLayerSeconds, [sp = &s, pattyRef] {
    ShopScene& s = *sp;
    SceneObject& cue = pattyRef.checked("PattyOnGrill").child(3);
    cue.setActive(true);
    s.grow(cue, kPattySize, kLayerSeconds);
  });
  // Children 1 and 2 are the cheese slices: they are hidden and get their unmelted sprites back,
  // ready for cheeseOnGrill to show one again.
  for (int k : {5, 6, 1, 2}) patty.child(k).setActive(false);
  setSprite(patty.child(1), s.NotCookedCheese1);
  setSprite(patty.child(2), s.NotCookedCheese2);
  s.slot(ShopScene::kCheese2Slot).requireComponent<engine::BoxCollider>().setEnabled(false);
  s.slot(ShopScene::kCheese1Slot).requireComponent<engine::BoxCollider>().setEnabled(false);
  s.playSmoke(kSmokeCooking);
  // At 1 the next tap turns the patty. Left at 2, it would lift a patty that had not been turned.
  s.BeefPattyCounter = 1;
  s.Cheese1Active = false;
  s.Cheese2Active = false;
  // A fresh patty is the next step: show where it is.
  s.pointArrow(kPattyPoint, kPattyHint);
}

void ShopSceneCollision::describe(engine::TypeBuilder<ShopSceneCollision>& t) {
  t.field("shopScene", &ShopSceneCollision::shopScene);
}

}  // namespace game
