#pragma once
// The burger shop ("OpenMarket"). Each load of the scene serves one customer, drawn at random: it walks
// up to the counter, greets, shows the food it wants in a bubble; a press on the bubble brings out its
// recipe card and arms the bun. The player then cooks and builds the burger in one fixed order (bun on
// the grill, bun on the plate, lettuce, first sauce, patty on the grill, turn, cheese, lift, onion,
// tomato, finishing sauce) and hands the plate to the customer, who leaves. The scene then reloads itself
// for the next customer; after the fifth the end panel and the play button lead on to the finale.
//
// Only the handle of the next step is armed (its box collider on and a ShopSceneDrag added), so the burger
// can only be built in its order; the arrow always shows where the next step is. The cooking side
// (grill, bars, plate layers) is driven by this component too; the drops onto the grill, plate and dust
// bin are taken by ShopSceneCollision, which calls back into the helpers below.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteAsset.h"
#include "engine/ui/Text.h"

namespace game {

class ShopScene : public engine::Component {
 public:
  static constexpr int kCustomers = 5;  // customers per visit and customer slots
  static constexpr int kHandles = 11;   // SpawningElements slots

  // Handle slots (SpawningElements).
  enum Slot {
    kBunSlot = 0,
    kPattySlot = 1,
    kSauceSlot = 2,
    kTomatoSauceSlot = 3,
    kBlackSauceSlot = 4,
    kLettuceSlot = 5,
    kOnionSlot = 6,
    kTomatoSlot = 7,
    kCheese2Slot = 8,
    kCheese1Slot = 9,
    kCookedBunSlot = 10,
  };
  static constexpr int kGrillHeatItem = 7;  // ItemList slot whose box collider the grill presses enable
  static constexpr int kPlateItem = 8;      // ItemList slot of the serving plate

  std::vector<engine::Ref<engine::SceneObject>> Animals;  // by customer slot; hidden, tag "Animals"
  std::vector<engine::Ref<engine::SceneObject>> FoodPopUps;
  std::vector<engine::Ref<engine::SceneObject>> ItemList;
  std::vector<engine::Ref<engine::SceneObject>> SpawningElements;  // the eleven handles
  std::vector<engine::Ref<engine::SceneObject>> IngredientListPopUp;
  std::vector<engine::Ref<engine::SceneObject>> CornerImage;
  engine::Ref<engine::Text> CornerText;
  engine::Ref<engine::SceneObject> BurgerPlate;
  engine::Ref<engine::SceneObject> RawGrill;
  engine::Ref<engine::SceneObject> ArrowIndication;
  engine::Ref<engine::SceneObject> BunOnGrill;
  engine::Ref<engine::SceneObject> SmokeParticle;
  engine::Ref<engine::SceneObject> GrillBarCanvas;
  engine::Ref<engine::SceneObject> BurgerInPlate;  // eight layer children
  engine::Ref<engine::SceneObject> DustBin;
  engine::Ref<engine::SceneObject> PattyonGrill;
  engine::Ref<engine::SceneObject> PlayButton;
  engine::Ref<engine::SceneObject> YouDidit;
  int RandomNumber = 0;  // this load's customer slot, 0 to 4
  /// What ShopScene keeps for the whole session (one per engine: see Context::session).
  struct Session {
    /// The customer slot of the shop's previous load (-1: none yet): the next draw leaves it out, so no
    /// animal comes twice in a row. Lives across the shop's reloads of itself.
    int previousCustomer = -1;
  };
  static int& previousCustomer(engine::Context& c) { return c.session<Session>().previousCustomer; }
  int BeefPattyCounter = 0;  // 1: the next tap turns the patty; 2: the next tap lifts it

 private:
  bool PopUpClick = false;  // the recipe card is enlarged in the middle

 public:
  std::vector<engine::Vec2> SpawnElementsStartPosition;  // local (x, y) of each handle at scene start
  engine::SpriteRef BurnBurgerUpper, BurnBurgerlower;
  engine::SpriteRef NormalBurgerUpper, NormalBurgerLower, CookedPatty, NotCookedCheese2, NotCookedCheese1,
      Cheese1, Cheese2;
  bool Cheese1Active = false;
  bool Cheese2Active = false;
  bool BurnItemCooking = false;

  // Scene start.
  void start() override;

  // --- Customers and orders ---
  // Bound in the scene to a press on each customer's food bubble and recipe card.
  void ElephantFoodPopUpClick();
  void FemaleDuckFoodPopUpClick();
  void HippoFoodPopUpClick();
  void MaleDuckFoodPopUpClick();
  void RabbitFoodPopUpClick();
  void ElephantIngredientListClick();
  void FemaleDuckIngredientListClick();
  void HippoIngredientListClick();
  void MaleDuckIngredientListClick();
  void RabbitIngredientListClick();
  /// A press on the finished plate: the burger goes with the plate and the customer can be touched.
  void BurgerPlateClick(engine::SceneObject& Burger);
  /// The served customer walks off; then the next customer, or the end of the visit.
  void AnimalMovingOutSideTheScene();
  void PlayButtonFunction();
  void RemoveIndication();

  // --- Grill and assembly: the handles' press operations (H is the pressed handle) ---
  void BurgerBoxClick(engine::SceneObject& Burger);
  void BeefPattyBoxClick(engine::SceneObject& Patty);
  void Cheese1Click(engine::SceneObject& Cheese1);
  void Cheese2Click(engine::SceneObject& Cheese2);
  void LettuceBoxClick(engine::SceneObject& Lettuce);
  void SauceClick(engine::SceneObject& Sauce);
  void OnionTrayClick(engine::SceneObject& onion);
  void TomatoTrayClick(engine::SceneObject& Tomato);
  void BlackSauceClick(engine::SceneObject& BlackSauce);
  void TomatoSauceClick(engine::SceneObject& TomatoSauce);
  void BurgerOnGrillCliCk(engine::SceneObject& Burger);
  /// Calls slot k's press operation with its handle.
  void pressSlot(int k, engine::SceneObject& handle);

  void CookingBarUpdateForBun();
  void CookingBarUpdateForpatty();
  /// The tap on the patty: turns it (counter 1) or lifts it (counter 2).
  void BeefPattyClick();
  void CheeseApplied();

  // --- Steps shared with the drop targets and handles ---
  [[nodiscard]] engine::SceneObject& slot(int k) const;
  [[nodiscard]] engine::SceneObject& customer() const;
  [[nodiscard]] engine::SceneObject& item(int k) const;
  /// A big customer (Elephant, Hippo, Rabbit) or a duck is the one being served.
  [[nodiscard]] bool bigCustomer() const;
  [[nodiscard]] bool duckCustomer() const;
  /// Enables the handle's box collider and adds a ShopSceneDrag, unless it has one already.
  void armSlot(int k);
  void pointArrow(engine::Vec2 at, std::string_view clip);
  void showArrow(std::string_view clip);
  /// Plays a clip on the arrow, visible or not.
  void playArrowClip(std::string_view clip);
  void readyGrill();
  void readyPlate(engine::Vec2 size);
  /// Destroys the target's ShopSceneCollision and its box collider.
  void closeTarget(engine::SceneObject& target);
  /// Destroys the handle's ShopSceneDrag, rigid body and box collider: it is out of play.
  void useUp(engine::SceneObject& handle);
  /// Scale tween to (s, s, 0), linear; `done` may be empty.
  void grow(engine::SceneObject& target, float s, float seconds, std::function<void()> done = nullptr);
  /// Shows the cooking bar, fills it in 4 s, then runs `done`.
  void cookingBar(std::function<void()> done);
  void playSmoke(std::string_view clip);
  [[nodiscard]] std::vector<engine::Vec2>& startPositions() { return SpawnElementsStartPosition; }
  [[nodiscard]] engine::Vec3 startPosition(int k) const;
  [[nodiscard]] bool recipeEnlarged() const { return PopUpClick; }

  static void describe(engine::TypeBuilder<ShopScene>& t);

 private:
  /// The first customer walks in: at once, or once the rate prompt the scene opened has closed.
  void beginCustomer();
  void greeting();
  void FoodPopUpForAnimals();
  void IdleAnimationForAnimals();
  void foodPopUpClick(int i);
  void enableIngredientList(int i);
  void EnableIngredientListForElephant();
  void EnableIngredientListForFemaleDuck();
  void EnableIngredientListForHippo();
  void EnableIngredientListForMaleDuck();
  void EnableIngredientListForRabbit();
  void ingredientListClick(int i);
  void ChangeScene();
  void pressForGrill(engine::SceneObject& handle);
  void pressForPlate(engine::SceneObject& handle);
  void turnPatty();
  void liftPatty();
  void AgainBurnPatty();
  void BurnThepatty();
  [[nodiscard]] bool customerInRange() const { return RandomNumber >= 0 && RandomNumber < kCustomers; }
};

}  // namespace game
