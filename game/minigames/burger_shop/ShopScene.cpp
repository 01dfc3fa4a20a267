/*
 * Runs one customer's visit to the burger shop, from the walk in to the walk out. The greeting
 * leads to a food bubble, then a recipe card, which arms the bun as the first handle. Pressing a
 * handle opens its drop target by adding a trigger and a collision component; each cooking bar,
 * when full, arms the next step. RandomNumber picks the customer's entries in the parallel lists,
 * BeefPattyCounter decides what a patty tap does, and object tags tell cooked food from burnt.
 * Delayed steps are invoked by name, so those names must be registered in describe.
 */
#include "game/minigames/burger_shop/ShopScene.h"

#include <array>
#include <string>

#include "engine/core/ContentError.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/time/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/minigames/burger_shop/AnimalCollision.h"
#include "game/minigames/burger_shop/PattyBtnPress.h"
#include "game/minigames/burger_shop/ShopSceneCollision.h"
#include "game/minigames/burger_shop/ShopSceneDrag.h"
#include "game/services/MobAdsNetwork.h"
#include "game/services/RatePopup.h"
#include "game/services/RatePrompt.h"
#include "game/shell/ChainProgress.h"
#include "game/shell/LoadingMenuScene.h"
#include "game/shell/SceneNames.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// The three clips a customer plays: walking in and out, greeting on arrival, and standing while
// the player cooks.
struct CustomerClips {
  const char* walk;
  const char* hi;
  const char* idle;
};
// Rows follow the customer index shared by Animals, FoodPopUps, IngredientListPopUp and
// CornerImage; reordering one without the others would play another animal's clips. The strings
// must match the clip names exactly, so "RabbiMoving" keeps its spelling.
constexpr std::array<CustomerClips, ShopScene::kCustomers> kCustomerClips{{
    {"ElephantMoving", "ElephantHi", "ElephantIdle"},
    {"FemaleDuckMovement", "FemaleDuckHi", "FemaleDuckIdle"},
    {"HippoMoving", "HippoHi", "HippoIdle"},
    {"MaleDuckMoving", "MaleDuckHi", "MaleDuckIdle"},
    {"RabbiMoving", "RabbitHi", "RabbitIdle"},
}};

// These names are used both to invoke the steps and to register them in describe, so one constant
// keeps the two in step.
constexpr const char* kFoodPopUpForAnimals = "FoodPopUpForAnimals";
constexpr const char* kIdleAnimationForAnimals = "IdleAnimationForAnimals";
constexpr const char* kChangeScene = "ChangeScene";
// Indexed by customer, so foodPopUpClick can invoke the right operation from its number alone:
// index 2 gives the hippo's.
constexpr std::array<const char*, ShopScene::kCustomers> kEnableIngredientList{
    "EnableIngredientListForElephant", "EnableIngredientListForFemaleDuck", "EnableIngredientListForHippo",
    "EnableIngredientListForMaleDuck", "EnableIngredientListForRabbit"};
constexpr const char* kCardClip = "IngridientListAnimation";

// Arrow clips.
constexpr const char* kBunHint = "BurgerBunIndication";
constexpr const char* kGrillHint = "GrillIndication";
constexpr const char* kPlateHint = "BurgerPlateIndication";
constexpr const char* kCheese2Hint = "Cheese2Indication";
constexpr const char* kCheese1Hint = "Cheese1Indication";
constexpr const char* kDustbinHint = "DustbinIndication";
constexpr const char* kAnimalHint = "Animalindication";

// The first clip plays while the patty's second side cooks; the second plays when a bar has filled
// and the food is done.
constexpr const char* kSmokeCooking = "SmokeAnimation";
constexpr const char* kSmokeCooked = "SmokeAnimation2";

// GrillBurnTimer reads these tags to decide what is waiting and what has burnt, and sets the burnt
// bun's tag itself.
constexpr const char* kCookedBunTag = "CookedBurgerbun";
constexpr const char* kBurntBunTag = "BurnBurger";
constexpr const char* kCookedPattyTag = "CookedPatty";
constexpr const char* kBurntPattyTag = "BurnPatty";

// The two fives are unrelated: one is the customer count that ends the shop, the other the level
// handed to completeChain. Changing the first also calls for changing the "/5" in the corner text.
constexpr int kLastCustomer = 5;
constexpr int kLevelAfterShop = 5;

// Local x positions. Both walks take the same time, so their speed depends on the distance:
// leaving covers 15.98 units in 3.5 seconds, about 4.6 a second.
constexpr float kWalkInX = -1.94f, kWalkOutX = -17.92f, kWalkSeconds = 3.5f;
constexpr float kGreetingSeconds = 0.6f, kIdleAfterBubbleSeconds = 1.0f, kCardSetUpSeconds = 1.2f;
constexpr float kCardSeconds = 0.3f;
// The recipe card switches between these two places, each paired with its own scale below.
constexpr Vec3 kCardBigPlace{0.18f, 1.76f, 0}, kCardSmallPlace{-4.06f, 0.77f, 0};
constexpr float kCardBigScale = 0.9f, kCardSmallScale = 0.35f;
constexpr float kCardAwaySeconds = 0.5f, kServedPanelSeconds = 0.5f, kPanelScale = 0.9f;
constexpr float kPlayButtonDelay = 0.3f;

// Arrow positions for pointArrow. Hints shown through showArrow alone leave the arrow where it
// last was and rely on the clip.
constexpr Vec2 kGrillPoint{1.28f, -2.1f};
constexpr Vec2 kCheese2Point{-2.72f, -3.08f}, kCheese1Point{-2.72f, -1.63f};
constexpr Vec2 kGrillTriggerSize{2.86f, 1.58f};
constexpr Vec2 kPlateLiftSize{0.83f, 0.8f};
// Length of every cooking bar: the bun, both patty sides and the melting cheese.
constexpr float kCookingSeconds = 4;
constexpr float kPattyTurnHeight = 1.8f, kPattyTurnUp = 0.3f, kPattyTurnDown = 0.5f;
// Channels given out of 255 become the 0 to 1 range a Color takes: 156, 117 and 77 give about
// 0.61, 0.46 and 0.30.
constexpr engine::Color kBurntTint{156 / 255.0f, 117 / 255.0f, 77 / 255.0f, 1};
constexpr float kBinGrowSeconds = 0.3f;

void setColor(SceneObject& o, engine::Color c) {
  o.requireComponent<engine::SpriteRenderer>().color = c;
}
// The box must already be on the object; this only switches it, while the ready functions add new
// ones.
void setBoxEnabled(SceneObject& o, bool on) {
  o.requireComponent<engine::BoxCollider>().setEnabled(on);
}
engine::CircleCollider& circleOf(SceneObject& o) {
  return o.requireComponent<engine::CircleCollider>();
}
// Selects before playing, so the player starts the clip asked for and not the one it had before.
void playOn(SceneObject& o, std::string_view clip) {
  auto& anim = o.requireComponent<engine::AnimationPlayer>();
  anim.selectClip(clip);
  anim.play();
}
// Zero gravity keeps the object from falling once it has a body. An object that already has one is
// left as it is, which makes repeated calls harmless.
void addFloatingBody(SceneObject& o) {
  if (o.getComponent<engine::Rigidbody>()) return;
  o.addComponent<engine::Rigidbody>()->gravityScale = 0;
}
// A tap disabled by BurnThepatty is switched on again, and one that removed itself after a press
// is replaced. Either way the patty ends with one enabled tap, which also makes GrillBurnTimer
// start counting.
void ensureTapEnabled(SceneObject& patty) {
  if (auto* tap = patty.getComponent<PattyBtnPress>())
    tap->setEnabled(true);
  else
    patty.addComponent<PattyBtnPress>();
}

}  // namespace

// ---------------------------------------------------------------- scene start and the customer

void ShopScene::start() {
  // One touch at a time, so two handles cannot be dragged together.
  engine().device().setMultiTouchEnabled(false);
  if (MobAdsNetwork::instance(context())) MobAdsNetwork::instance(context())->HideBanner();
  // 1 means the next patty tap turns it; CheeseApplied raises it to 2, after which a tap lifts it.
  BeefPattyCounter = 1;
  // Records where each handle starts, before anything can be dragged. Entries keep the order of
  // SpawningElements, so startPosition takes the same index as slot.
  for (auto& handle : SpawningElements) {
    Vec3 p = handle.checked("SpawningElements entry").transform().localPosition();
    SpawnElementsStartPosition.push_back({p.x, p.y});
  }
  // The customer orders only once the prompt (if it opens) is closed: nothing of the step happens under it.
  engine::Ref<ShopScene> self(this);
  // The callback may run after this scene has gone, so it holds a Ref and does nothing if the shop
  // no longer exists.
  rate::ShowIfDue([self] {
    if (ShopScene* shop = self.get()) shop->beginCustomer();
  });
  rate::CountEvent();
  // With no prompt on screen the customer starts right here; with one, the callback above starts
  // it on closing.
  const RatePopup* prompt = RatePopup::instance(context()).get();
  if (!prompt || !prompt->isShown()) beginCustomer();
}

// Picks an animal, shows it with its corner picture and the customer count, and walks it in. The
// last pick is kept per context, not in this component, so it survives the scene reload between
// customers.
void ShopScene::beginCustomer() {
  // One draw of the seeded generator, among the animals other than the last one.
  int& previousCustomer = ShopScene::previousCustomer(context());
  // A previous index outside the list means there is nobody to avoid, and all five may be drawn.
  const bool avoid = previousCustomer >= 0 && previousCustomer < kCustomers;
  RandomNumber = engine().random().range(0, avoid ? kCustomers - 1 : kCustomers);
  // The draw covers four numbers, and those from the previous index up move one higher to skip it.
  // With previous 2, draws 0, 1, 2, 3 become 0, 1, 3, 4, each equally likely.
  if (avoid && RandomNumber >= previousCustomer) ++RandomNumber;
  previousCustomer = RandomNumber;
  SceneObject& animal = customer();
  animal.setActive(true);
  engine::at(CornerImage, RandomNumber, "CornerImage").checked("CornerImage entry").setActive(true);
  CornerText->text = std::to_string(GameManager::Instance(context())->AnimalsCount) + "/5";
  playOn(animal, kCustomerClips[RandomNumber].walk);
  engine::tween::moveLocalX(animal, kWalkInX, kWalkSeconds)
      .ease(engine::Ease::Linear)
      .onComplete(this, [this] { greeting(); });
}

// Runs when the walk in ends. The bubble is scheduled even if the customer index is out of range;
// only the greeting clip is skipped then.
void ShopScene::greeting() {
  if (customerInRange()) {
    SceneObject& animal = customer();
    // Clears any rotation the walk left, so the next clip starts upright.
    animal.transform().setLocalEulerAngles({0, 0, 0});
    playOn(animal, kCustomerClips[RandomNumber].hi);
  }
  invoke(kFoodPopUpForAnimals, kGreetingSeconds);
}

// The bubble's collider is switched on together with the bubble so it can be pressed. The customer
// goes idle one second later, whether or not the player has pressed by then.
void ShopScene::FoodPopUpForAnimals() {
  SceneObject& bubble = engine::at(FoodPopUps, RandomNumber, "FoodPopUps").checked("FoodPopUps entry");
  bubble.setActive(true);
  bubble.requireComponent<engine::CapsuleCollider>().setEnabled(true);
  invoke(kIdleAnimationForAnimals, kIdleAfterBubbleSeconds);
}

void ShopScene::IdleAnimationForAnimals() {
  if (!customerInRange()) return;
  SceneObject& animal = customer();
  animal.transform().setLocalEulerAngles({0, 0, 0});
  playOn(animal, kCustomerClips[RandomNumber].idle);
}

// Swaps the bubble for the recipe card and plays the card's opening clip. The card and the bun
// become usable only 1.2 seconds later, through the operation named for this customer.
void ShopScene::foodPopUpClick(int i) {
  playEffect(&SoundManager::buttonClick);
  engine::at(FoodPopUps, i, "FoodPopUps").checked("FoodPopUps entry").setActive(false);
  SceneObject& card = engine::at(IngredientListPopUp, i, "IngredientListPopUp").checked("recipe card");
  card.setActive(true);
  playOn(card, kCardClip);
  invoke(kEnableIngredientList[i], kCardSetUpSeconds);
}

// Makes the card pressable and opens the cooking by arming the bun, the first handle. The drag
// component is added only if missing, since two would handle each press twice.
void ShopScene::enableIngredientList(int i) {
  SceneObject& card = engine::at(IngredientListPopUp, i, "IngredientListPopUp").checked("recipe card");
  setBoxEnabled(card, true);
  SceneObject& bun = slot(kBunSlot);
  setBoxEnabled(bun, true);
  if (!bun.getComponent<ShopSceneDrag>()) bun.addComponent<ShopSceneDrag>();
  showArrow(kBunHint);
}

// The card shrinks away and grows again at its other place; the state flips only when the growing ends,
// so a second press before then goes the same way again.
void ShopScene::ingredientListClick(int i) {
  playEffect(&SoundManager::buttonClick);
  SceneObject& card = engine::at(IngredientListPopUp, i, "IngredientListPopUp").checked("recipe card");
  // The opening clip's player is switched off so it cannot drive the card while the tweens scale
  // it.
  card.requireComponent<engine::AnimationPlayer>().setEnabled(false);
  engine::Ref<SceneObject> cardRef(&card);
  engine::tween::scale(card, Vec3{0, 0, 0}, kCardSeconds)
      .ease(engine::Ease::Linear)
      .onComplete(this, [this, cardRef] {
        SceneObject& c = cardRef.checked("recipe card");
        c.setActive(false);
        // PopUpClick is true while the card is big. From false, the card comes back at (0.18,
        // 1.76) with scale 0.9; from true, at (-4.06, 0.77) with scale 0.35.
        bool enlarge = !PopUpClick;
        c.transform().setLocalPosition(enlarge ? kCardBigPlace : kCardSmallPlace);
        c.setActive(true);
        float s = enlarge ? kCardBigScale : kCardSmallScale;
        engine::tween::scale(c, Vec3{s, s, 0}, kCardSeconds)
            .ease(engine::Ease::Linear)
            .onComplete(this, [this, enlarge] { PopUpClick = enlarge; });
      });
}

// These handlers take no argument because they are registered as named operations. Each passes its
// customer's index: 0 elephant, 1 female duck, 2 hippo, 3 male duck, 4 rabbit.
void ShopScene::ElephantFoodPopUpClick() {
  foodPopUpClick(0);
}
void ShopScene::FemaleDuckFoodPopUpClick() {
  foodPopUpClick(1);
}
void ShopScene::HippoFoodPopUpClick() {
  foodPopUpClick(2);
}
void ShopScene::MaleDuckFoodPopUpClick() {
  foodPopUpClick(3);
}
void ShopScene::RabbitFoodPopUpClick() {
  foodPopUpClick(4);
}
// Reached by name from foodPopUpClick through kEnableIngredientList, so each index here must match
// its place in that array.
void ShopScene::EnableIngredientListForElephant() {
  enableIngredientList(0);
}
void ShopScene::EnableIngredientListForFemaleDuck() {
  enableIngredientList(1);
}
void ShopScene::EnableIngredientListForHippo() {
  enableIngredientList(2);
}
void ShopScene::EnableIngredientListForMaleDuck() {
  enableIngredientList(3);
}
void ShopScene::EnableIngredientListForRabbit() {
  enableIngredientList(4);
}
// Presses on the recipe cards, with the same customer numbering as the bubbles.
void ShopScene::ElephantIngredientListClick() {
  ingredientListClick(0);
}
void ShopScene::FemaleDuckIngredientListClick() {
  ingredientListClick(1);
}
void ShopScene::HippoIngredientListClick() {
  ingredientListClick(2);
}
void ShopScene::MaleDuckIngredientListClick() {
  ingredientListClick(3);
}
void ShopScene::RabbitIngredientListClick() {
  ingredientListClick(4);
}

// Before this press the customer has neither an enabled collider nor a body, so only a plate that is
// being carried can reach it.
void ShopScene::BurgerPlateClick(SceneObject& /*Burger*/) {
  // The burger becomes a child of the plate, so it travels with it to the customer.
  BurgerInPlate->setParent(BurgerPlate.get(), true);
  for (int k = 0; k < kCustomers; ++k) {
    SceneObject& animal = engine::at(Animals, k, "Animals").checked("Animals entry");
    // The active animal is the customer being served. The loop stops at the first one found, so
    // the others stay without a collider or body.
    if (!animal.activeSelf()) continue;
    setBoxEnabled(animal, true);
    addFloatingBody(animal);
    return;
  }
}

// The end of a visit, as a chain: the card shrinks for 0.5 seconds, the customer walks off for
// 3.5, and then either the closing panel opens or the shop loads again.
void ShopScene::AnimalMovingOutSideTheScene() {
  SceneObject& animal = customer();
  playOn(animal, kCustomerClips[RandomNumber].walk);
  SceneObject& card =
      engine::at(IngredientListPopUp, RandomNumber, "IngredientListPopUp").checked("recipe card");
  // The later steps run seconds from now, so they hold the animal by Ref and check it when they
  // use it.
  engine::Ref<SceneObject> animalRef(&animal);
  engine::tween::scale(card, Vec3{0, 0, 0}, kCardAwaySeconds)
      .ease(engine::Ease::Linear)
      .onComplete(this, [this, animalRef] {
        engine::at(FoodPopUps, RandomNumber, "FoodPopUps").checked("FoodPopUps entry").setActive(false);
        engine::tween::moveLocalX(animalRef.checked("customer"), kWalkOutX, kWalkSeconds)
            .ease(engine::Ease::Linear)
            .onComplete(this, [this, animalRef] {
              animalRef.checked("customer").setActive(false);
              GameManager& game = *GameManager::Instance(context());
              // Counts 1 to 4 load the shop again for another customer; at 5 the panel grows in,
              // and the play button appears only once it has finished growing.
              if (game.AnimalsCount == kLastCustomer) {
                playEffect(&SoundManager::WorkingComplete);
                completeChain(engine().settings(), kLevelAfterShop);  // saved now, not at the next screen
                YouDidit->setActive(true);
                engine::tween::scale(YouDidit->child(0), Vec3{kPanelScale, kPanelScale, 0},
                                     kServedPanelSeconds)
                    .ease(engine::Ease::Linear)
                    .onComplete(this, [this] { PlayButton->setActive(true); });
              } else {
                // Straight to the next customer: no transition screen between customers.
                engine().scenes().loadScene(std::string(scenes::kBurgerShop));
                // The count lives in GameManager, not in this scene, so it carries over to the
                // next customer's corner text and to the test above.
                ++game.AnimalsCount;
              }
            });
      });
}

// The change of scene follows 0.3 seconds after the click, through the named operation.
void ShopScene::PlayButtonFunction() {
  playEffect(&SoundManager::buttonClick);
  invoke(kChangeScene, kPlayButtonDelay);
}

// Passes the same level to completeChain as the last customer's walk out did.
void ShopScene::ChangeScene() {
  LoadingMenuScene::HopTo(scenes::kFinale);
  completeChain(engine().settings(), kLevelAfterShop);
}

void ShopScene::RemoveIndication() {
  ArrowIndication->setActive(false);
}

// ---------------------------------------------------------------- press operations

void ShopScene::pressSlot(int k, SceneObject& h) {
  switch (k) {
    case kBunSlot:
      return BurgerBoxClick(h);
    case kPattySlot:
      return BeefPattyBoxClick(h);
    case kSauceSlot:
      return SauceClick(h);
    case kTomatoSauceSlot:
      return TomatoSauceClick(h);
    case kBlackSauceSlot:
      return BlackSauceClick(h);
    case kLettuceSlot:
      return LettuceBoxClick(h);
    case kOnionSlot:
      return OnionTrayClick(h);
    case kTomatoSlot:
      return TomatoTrayClick(h);
    case kCheese2Slot:
      return Cheese2Click(h);
    case kCheese1Slot:
      return Cheese1Click(h);
    case kCookedBunSlot:
      return BurgerOnGrillCliCk(h);
    default:
      return;
  }
}

// Shared by the bun, the raw patty and the first cheese: opens the grill as a drop target,
// switches on the heat item's box and moves the arrow to the grill. The old hint goes first
// because the arrow is a single shared object.
void ShopScene::pressForGrill(SceneObject& h) {
  RemoveIndication();
  setColor(h, engine::Color::white());
  readyGrill();
  setBoxEnabled(item(kGrillHeatItem), true);
  pointArrow(kGrillPoint, kGrillHint);
}

// Shared by the sauces and vegetables, which go straight to the plate without cooking. The arrow
// keeps its position and changes only its clip.
void ShopScene::pressForPlate(SceneObject& h) {
  RemoveIndication();
  setColor(h, engine::Color::white());
  readyPlate({1.14f, 0.92f});
  showArrow(kPlateHint);
}

void ShopScene::BurgerBoxClick(SceneObject& Burger) {
  pressForGrill(Burger);
}
void ShopScene::BeefPattyBoxClick(SceneObject& Patty) {
  pressForGrill(Patty);
}
// The smoke goes off while the cheese is carried; CheeseApplied turns it on again for the melting.
void ShopScene::Cheese1Click(SceneObject& Cheese1) {
  RemoveIndication();
  SmokeParticle->setActive(false);
  pressForGrill(Cheese1);
}
// Unlike the first cheese, this one hides the cooking bar and leaves the heat item's box alone,
// which is why it does not go through pressForGrill.
void ShopScene::Cheese2Click(SceneObject& Cheese2) {
  RemoveIndication();
  SmokeParticle->setActive(false);
  GrillBarCanvas->setActive(false);
  setColor(Cheese2, engine::Color::white());
  readyGrill();
  pointArrow(kGrillPoint, kGrillHint);
}
void ShopScene::LettuceBoxClick(SceneObject& Lettuce) {
  pressForPlate(Lettuce);
}
void ShopScene::SauceClick(SceneObject& Sauce) {
  pressForPlate(Sauce);
}
void ShopScene::OnionTrayClick(SceneObject& onion) {
  pressForPlate(onion);
}
void ShopScene::TomatoTrayClick(SceneObject& Tomato) {
  pressForPlate(Tomato);
}
void ShopScene::BlackSauceClick(SceneObject& BlackSauce) {
  pressForPlate(BlackSauce);
}
void ShopScene::TomatoSauceClick(SceneObject& TomatoSauce) {
  pressForPlate(TomatoSauce);
}

// Lifts the finished bun. Hiding BunOnGrill also tells GrillBurnTimer that the bun has left, so it
// takes back its darkening. The tag then decides the target: a cooked bun opens the plate, a burnt
// one brings out the bin.
void ShopScene::BurgerOnGrillCliCk(SceneObject& Burger) {
  RemoveIndication();
  if (SoundManager* s = SoundManager::instance(context()).get()) s->FrySoundStop();
  setColor(Burger, engine::Color::white());
  setBoxEnabled(Burger, true);
  BunOnGrill->setActive(false);
  SmokeParticle->setActive(false);
  GrillBarCanvas->setActive(false);
  SceneObject& cooked = slot(kCookedBunSlot);
  if (cooked.compareTag(kCookedBunTag)) {
    readyPlate({1.14f, 0.92f});
    showArrow(kPlateHint);
  } else if (cooked.compareTag(kBurntBunTag)) {
    SceneObject& bin = *DustBin;
    bin.setActive(true);
    // The collision component marks a bin that is already open, so a second lift of the same bun
    // adds no second trigger.
    if (!bin.getComponent<ShopSceneCollision>()) {
      bin.addComponent<engine::BoxCollider>()->isTrigger = true;
      bin.addComponent<ShopSceneCollision>();
    }
    grow(bin, 1, kBinGrowSeconds);
    // Replaces the white set above, so the carried bun looks as burnt as it did on the grill.
    setColor(cooked, kBurntTint);
    showArrow(kDustbinHint);
  }
}

// ---------------------------------------------------------------- cooking

void ShopScene::CookingBarUpdateForBun() {
  cookingBar([this] {
    playSmoke(kSmokeCooked);
    SceneObject& cooked = slot(kCookedBunSlot);
    setBoxEnabled(cooked, true);
    if (!cooked.getComponent<ShopSceneDrag>()) cooked.addComponent<ShopSceneDrag>();
    cooked.setTag(kCookedBunTag);
    pointArrow(kGrillPoint, kGrillHint);
  });
}

// Finishes the patty's first side. The tap added here lets the player turn it and starts the
// burning clock.
void ShopScene::CookingBarUpdateForpatty() {
  cookingBar([this] {
    pointArrow(kGrillPoint, kGrillHint);
    SceneObject& patty = *PattyonGrill;
    ensureTapEnabled(patty);
    playSmoke(kSmokeCooked);
    circleOf(patty).setEnabled(true);
  });
}

// One tap handler for both stages: 1 turns the patty, 2 lifts it, and any other value only hides
// the arrow. PattyBtnPress removes itself after each tap, so a stage cannot run twice from one tap
// component.
void ShopScene::BeefPattyClick() {
  RemoveIndication();
  if (BeefPattyCounter == 1)
    turnPatty();
  else if (BeefPattyCounter == 2)
    liftPatty();
}

// Tosses the patty: up for 0.3 seconds with a full spin, down for 0.5, then the second side starts
// cooking. The sprite changes at the top, between the two moves.
void ShopScene::turnPatty() {
  playEffect(&SoundManager::ItemPick);
  SceneObject& patty = *PattyonGrill;
  // No pointer can hit the patty while it is in the air; AgainBurnPatty switches the circle on
  // again.
  circleOf(patty).setEnabled(false);
  patty.child(3).setActive(false);
  SceneObject& picture = patty.child(0);
  engine::Ref<SceneObject> pictureRef(&picture);
  engine::tween::moveLocalY(picture, kPattyTurnHeight, kPattyTurnUp).ease(engine::Ease::Linear);
  // A turn of 360 degrees ends at the angle it began with, so a shortest-path rotation would not
  // move at all; the mode asks for the whole spin.
  engine::tween::rotateLocal(picture, Vec3{0, 0, 360}, kPattyTurnUp, engine::RotateMode::Beyond360)
      .ease(engine::Ease::Linear)
      .onComplete(this, [this, pictureRef] {
        SmokeParticle->setActive(true);
        SceneObject& pic = pictureRef.checked("patty picture");
        pic.requireComponent<engine::SpriteRenderer>().sprite = CookedPatty;
        engine::tween::moveLocalY(pic, 0, kPattyTurnDown).ease(engine::Ease::Linear).onComplete(this, [this] {
          // Child 3 is hidden for the toss and returns on landing, together with the cooking
          // smoke.
          PattyonGrill->child(3).setActive(true);
          playSmoke(kSmokeCooking);
          GrillBarCanvas->setActive(false);
          AgainBurnPatty();
        });
      });
}

// The second tap, after the cheese has melted: clears the grill's smoke and bar and opens the
// plate. The patty's circle becomes a trigger, so it can overlap the plate without pushing against
// it.
void ShopScene::liftPatty() {
  if (SoundManager* s = SoundManager::instance(context()).get()) s->FrySoundStop();
  SmokeParticle->setActive(false);
  GrillBarCanvas->setActive(false);
  SceneObject& plate = *BurgerPlate;
  if (!plate.getComponent<ShopSceneCollision>()) {
    plate.addComponent<ShopSceneCollision>();
    auto* box = plate.addComponent<engine::BoxCollider>();
    box->isTrigger = true;
    // Smaller than the 1.14 by 0.92 area used for other food. The size applies only if the plate
    // is not already open.
    box->size = kPlateLiftSize;
  }
  showArrow(kPlateHint);
  engine::CircleCollider& circle = circleOf(*PattyonGrill);
  circle.setEnabled(true);
  circle.isTrigger = true;
  PattyonGrill->child(3).setActive(false);
}

// Cooks the second side and then arms the cheese this customer wants: Cheese2 for elephant, hippo
// and rabbit, Cheese1 for the ducks. No tap is added, so the patty does not burn while it waits
// for cheese.
void ShopScene::AgainBurnPatty() {
  cookingBar([this] {
    playSmoke(kSmokeCooked);
    // After a burnt patty the cheese handle still carries the drag handle it got the first time: its
    // collider comes on again, but a second drag handle would run each press twice.
    auto armCheese = [this](int k) {
      SceneObject& cheese = slot(k);
      setBoxEnabled(cheese, true);
      if (!cheese.getComponent<ShopSceneDrag>()) cheese.addComponent<ShopSceneDrag>();
    };
    if (bigCustomer()) {
      armCheese(kCheese2Slot);
      pointArrow(kCheese2Point, kCheese2Hint);
    } else if (duckCustomer()) {
      armCheese(kCheese1Slot);
      pointArrow(kCheese1Point, kCheese1Hint);
    }
    circleOf(*PattyonGrill).setEnabled(true);
  });
}

// Melts the cheese with one more bar. When it fills, the patty counts as cooked, shows the melted
// picture for this customer and can be dragged and tapped, which starts the burning clock again.
void ShopScene::CheeseApplied() {
  RemoveIndication();
  SmokeParticle->setActive(true);
  cookingBar([this] {
    SceneObject& patty = *PattyonGrill;
    patty.setTag(kCookedPattyTag);
    showArrow(kGrillHint);
    playSmoke(kSmokeCooked);
    // Each cheese has its own child picture on the patty: child 1 for the ducks' cheese, child 2
    // for the others'.
    if (duckCustomer()) patty.child(1).requireComponent<engine::SpriteRenderer>().sprite = Cheese1;
    if (bigCustomer()) patty.child(2).requireComponent<engine::SpriteRenderer>().sprite = Cheese2;
    // The body and drag handle are added together, so finding the handle means both are there, for
    // example on a patty that burnt earlier.
    if (!patty.getComponent<ShopSceneDrag>()) {
      addFloatingBody(patty);
      patty.addComponent<ShopSceneDrag>();
    }
    circleOf(patty).setEnabled(true);
    if (auto* box = item(kPlateItem).getComponent<engine::BoxCollider>()) box->setEnabled(true);
    // Set along with the tap below, so the next tap lifts the patty instead of turning it again.
    BeefPattyCounter = 2;
    ensureTapEnabled(patty);
  });
}

// Called by name from GrillBurnTimer. Marks the patty burnt, shows the burnt picture, brings out
// the bin and lets the patty be dragged there. BeefPattyCounter stays as it was, so the stage in
// which it burnt is not lost.
void ShopScene::BurnThepatty() {
  SceneObject& patty = *PattyonGrill;
  patty.setTag(kBurntPattyTag);
  BurnItemCooking = true;
  // Disabled and not destroyed: PattyBtnPress ignores presses while disabled, and ensureTapEnabled
  // can bring it back for the next patty.
  if (auto* tap = patty.getComponent<PattyBtnPress>()) tap->setEnabled(false);
  // Child 4 is the burnt picture and takes the place of child 0, the normal one.
  patty.child(4).setActive(true);
  patty.child(0).setActive(false);
  SceneObject& bin = *DustBin;
  bin.setActive(true);
  auto* box = bin.addComponent<engine::BoxCollider>();
  box->size = {1, 0.7f};
  box->isTrigger = true;
  bin.addComponent<ShopSceneCollision>();
  grow(bin, 1, kBinGrowSeconds);
  patty.child(3).setActive(false);
  SmokeParticle->setActive(false);
  GrillBarCanvas->setActive(false);
  if (!patty.getComponent<ShopSceneDrag>()) {
    addFloatingBody(patty);
    patty.addComponent<ShopSceneDrag>();
  }
  showArrow(kDustbinHint);
}

// ---------------------------------------------------------------- shared steps

SceneObject& ShopScene::slot(int k) const {
  return engine::at(SpawningElements, k, "SpawningElements").checked("SpawningElements entry");
}

// Depends on RandomNumber, so call it only after beginCustomer has chosen the animal.
SceneObject& ShopScene::customer() const {
  return engine::at(Animals, RandomNumber, "Animals").checked("Animals entry");
}

SceneObject& ShopScene::item(int k) const {
  return engine::at(ItemList, k, "ItemList").checked("ItemList entry");
}

// Asks which animal is active, not RandomNumber: indices 0, 2 and 4 are the elephant, hippo and
// rabbit, who get Cheese2.
bool ShopScene::bigCustomer() const {
  for (int k : {0, 2, 4})
    if (engine::at(Animals, k, "Animals").checked("Animals entry").activeSelf()) return true;
  return false;
}

// The other two animals, indices 1 and 3, who get Cheese1. With no animal active, both tests are
// false and no cheese is armed.
bool ShopScene::duckCustomer() const {
  for (int k : {1, 3})
    if (engine::at(Animals, k, "Animals").checked("Animals entry").activeSelf()) return true;
  return false;
}

// An existing drag handle counts as armed and ends the call before the collider is touched. A
// handle whose collider was switched off but kept its drag component must be switched on
// separately, as AgainBurnPatty does for the cheese.
void ShopScene::armSlot(int k) {
  SceneObject& h = slot(k);
  if (h.getComponent<ShopSceneDrag>()) return;
  setBoxEnabled(h, true);
  h.addComponent<ShopSceneDrag>();
}

// Moves the arrow before showing it, so it does not appear at its old place first.
void ShopScene::pointArrow(Vec2 at, std::string_view clip) {
  ArrowIndication->transform().setPosition({at.x, at.y, 0});
  showArrow(clip);
}

// Switches the arrow on first because RemoveIndication may have hidden it.
void ShopScene::showArrow(std::string_view clip) {
  ArrowIndication->setActive(true);
  playArrowClip(clip);
}

void ShopScene::playArrowClip(std::string_view clip) {
  playOn(*ArrowIndication, clip);
}

// Opens the grill as a drop target. The collision component marks it as open, so a repeated press
// keeps the existing trigger and adds no second one.
void ShopScene::readyGrill() {
  SceneObject& grill = *RawGrill;
  if (grill.getComponent<ShopSceneCollision>()) return;
  grill.addComponent<ShopSceneCollision>();
  auto* box = grill.addComponent<engine::BoxCollider>();
  box->isTrigger = true;
  box->size = kGrillTriggerSize;
}

// Opens the plate in the same way. If it is already open, the size passed in is ignored and the
// earlier one stays.
void ShopScene::readyPlate(Vec2 size) {
  SceneObject& plate = *BurgerPlate;
  if (plate.getComponent<ShopSceneCollision>()) return;
  auto* box = plate.addComponent<engine::BoxCollider>();
  box->isTrigger = true;
  box->size = size;
  plate.addComponent<ShopSceneCollision>();
}

// Undoes readyGrill or readyPlate. The collision component has to go along with the box, since it
// is the mark those methods test before opening the target again.
void ShopScene::closeTarget(SceneObject& target) {
  engine::World& world = engine().world();
  world.destroy(target.getComponent<ShopSceneCollision>());
  world.destroy(target.getComponent<engine::BoxCollider>());
}

// Strips a handle of its drag, body and collider once its food has been used. armSlot requires a
// box collider, so a handle used up this way needs a new one before it can be armed again.
void ShopScene::useUp(SceneObject& handle) {
  engine::World& world = engine().world();
  world.destroy(handle.getComponent<ShopSceneDrag>());
  world.destroy(handle.getComponent<engine::Rigidbody>());
  world.destroy(handle.getComponent<engine::BoxCollider>());
}

// Scales x and y alike. The callback is optional, and an empty one is not attached to the tween.
void ShopScene::grow(SceneObject& target, float s, float seconds, std::function<void()> done) {
  auto t = engine::tween::scale(target, Vec3{s, s, 0}, seconds).ease(engine::Ease::Linear);
  if (done) t.onComplete(this, std::move(done));
}

// The timer behind each cooking step: shows the bar, empties it, fills it evenly over 4 seconds
// and then runs the step's own ending. The bar stays visible when full, so a later step has to
// hide it.
void ShopScene::cookingBar(std::function<void()> done) {
  GrillBarCanvas->setActive(true);
  auto& fill = GrillBarCanvas->child(1).requireComponent<engine::Image>();
  fill.setFillAmount(0);
  engine::tween::fillTo(fill, 1, kCookingSeconds)
      .ease(engine::Ease::Linear)
      .onComplete(this, std::move(done));
}

// Only changes the clip; showing or hiding the smoke is left to the caller.
void ShopScene::playSmoke(std::string_view clip) {
  playOn(*SmokeParticle, clip);
}

// Gives the local position recorded in start, with z set to 0. Valid only once start has filled
// the list.
Vec3 ShopScene::startPosition(int k) const {
  Vec2 p = engine::at(SpawnElementsStartPosition, k, "SpawnElementsStartPosition");
  return {p.x, p.y, 0};
}

// Binds content names to members. The strings must stay as they are even if a member is renamed,
// or saved values would no longer reach their fields.
void ShopScene::describe(engine::TypeBuilder<ShopScene>& t) {
  t.field("Animals", &ShopScene::Animals)
      .field("FoodPopUps", &ShopScene::FoodPopUps)
      .field("ItemList", &ShopScene::ItemList)
      .field("SpawningElements", &ShopScene::SpawningElements)
      .field("IngredientListPopUp", &ShopScene::IngredientListPopUp)
      .field("CornerImage", &ShopScene::CornerImage)
      .field("CornerText", &ShopScene::CornerText)
      .field("BurgerPlate", &ShopScene::BurgerPlate)
      .field("RawGrill", &ShopScene::RawGrill)
      .field("ArrowIndication", &ShopScene::ArrowIndication)
      .field("BunOnGrill", &ShopScene::BunOnGrill)
      .field("SmokeParticle", &ShopScene::SmokeParticle)
      .field("GrillBarCanvas", &ShopScene::GrillBarCanvas)
      .field("BurgerInPlate", &ShopScene::BurgerInPlate)
      .field("DustBin", &ShopScene::DustBin)
      .field("PattyonGrill", &ShopScene::PattyonGrill)
      .field("PlayButton", &ShopScene::PlayButton)
      .field("YouDidit", &ShopScene::YouDidit)
      .field("RandomNumber", &ShopScene::RandomNumber)
      .field("BeefPattyCounter", &ShopScene::BeefPattyCounter)
      .field("PopUpClick", &ShopScene::PopUpClick)
      .field("SpawnElementsStartPosition", &ShopScene::SpawnElementsStartPosition)
      .field("BurnBurgerUpper", &ShopScene::BurnBurgerUpper)
      .field("BurnBurgerlower", &ShopScene::BurnBurgerlower)
      .field("NormalBurgerUpper", &ShopScene::NormalBurgerUpper)
      .field("NormalBurgerLower", &ShopScene::NormalBurgerLower)
      .field("CookedPatty", &ShopScene::CookedPatty)
      .field("NotCookedCheese2", &ShopScene::NotCookedCheese2)
      .field("NotCookedCheese1", &ShopScene::NotCookedCheese1)
      .field("Cheese1", &ShopScene::Cheese1)
      .field("Cheese2", &ShopScene::Cheese2)
      .field("Cheese1Active", &ShopScene::Cheese1Active)
      .field("Cheese2Active", &ShopScene::Cheese2Active)
      .field("BurnItemCooking", &ShopScene::BurnItemCooking);
  // Operations are found by these strings, both by invoke in this class and by GrillBurnTimer's
  // call. A string may differ from its method, as "BeafPattyCliCk" does for BeefPattyClick, so
  // search for both before changing either.
  t.op(kFoodPopUpForAnimals, &ShopScene::FoodPopUpForAnimals)
      .op(kIdleAnimationForAnimals, &ShopScene::IdleAnimationForAnimals)
      .op("ElephantFoodPopUpClick", &ShopScene::ElephantFoodPopUpClick)
      .op("FemaleDuckFoodPopUpClick", &ShopScene::FemaleDuckFoodPopUpClick)
      .op("HippoFoodPopUpClick", &ShopScene::HippoFoodPopUpClick)
      .op("MaleDuckFoodPopUpClick", &ShopScene::MaleDuckFoodPopUpClick)
      .op("RabbitFoodPopUpClick", &ShopScene::RabbitFoodPopUpClick)
      .op(kEnableIngredientList[0], &ShopScene::EnableIngredientListForElephant)
      .op(kEnableIngredientList[1], &ShopScene::EnableIngredientListForFemaleDuck)
      .op(kEnableIngredientList[2], &ShopScene::EnableIngredientListForHippo)
      .op(kEnableIngredientList[3], &ShopScene::EnableIngredientListForMaleDuck)
      .op(kEnableIngredientList[4], &ShopScene::EnableIngredientListForRabbit)
      .op("ElephantIngredientListClick", &ShopScene::ElephantIngredientListClick)
      .op("FemaleDuckIngredientListClick", &ShopScene::FemaleDuckIngredientListClick)
      .op("HippoIngredientListClick", &ShopScene::HippoIngredientListClick)
      .op("MaleDuckIngredientListClick", &ShopScene::MaleDuckIngredientListClick)
      .op("RabbitIngredientListClick", &ShopScene::RabbitIngredientListClick)
      .op("AnimalMovingOutSideTheScene", &ShopScene::AnimalMovingOutSideTheScene)
      .op("PlayButtonFunction", &ShopScene::PlayButtonFunction)
      .op(kChangeScene, &ShopScene::ChangeScene)
      .op("RemoveIndication", &ShopScene::RemoveIndication)
      .op("CookingBarUpdateForBun", &ShopScene::CookingBarUpdateForBun)
      .op("CookingBarUpdateForpatty", &ShopScene::CookingBarUpdateForpatty)
      .op("BeafPattyCliCk", &ShopScene::BeefPattyClick)
      .op("AgainBurnPatty", &ShopScene::AgainBurnPatty)
      .op("CheeseApplied", &ShopScene::CheeseApplied)
      // Nothing in the shop's own logic calls this: the scene content sets it off (GrillBurnTimer).
      .op("BurnThepatty", &ShopScene::BurnThepatty);
}

}  // namespace game
