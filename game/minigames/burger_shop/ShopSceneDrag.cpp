#include "game/minigames/burger_shop/ShopSceneDrag.h"

#include <array>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/minigames/burger_shop/ShopScene.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

constexpr const char* kPlateName = "BurgerPlate";
constexpr const char* kPattyName = "PattyOnGrill";
constexpr const char* kCookedPattyTag = "CookedPatty";
constexpr const char* kAnimalHint = "Animalindication";
constexpr const char* kPlateHint = "BurgerPlateIndication";
constexpr const char* kGrillHint = "GrillIndication";
constexpr float kArrowTurned = 180;
constexpr engine::Vec2 kGrillPoint{1.28f, -2.1f};

// The arrow clip a handle's release (without a drop) goes back to, by slot.
constexpr std::array<const char*, ShopScene::kHandles> kReleaseClips{"BurgerBunIndication",
                                                                     "PattyIndication",
                                                                     "SauceIndication",
                                                                     "TomattoSauceIndication",
                                                                     "BlackSauceIndication",
                                                                     "LattusTrayIndication",
                                                                     "OnionTrayIndication",
                                                                     "TomattoTrayIndication",
                                                                     "Cheese2Indication",
                                                                     "Cheese1Indication",
                                                                     kGrillHint};

}  // namespace

void ShopSceneDrag::findController() {
  shopScene = engine().world().findComponent<ShopScene>();
}

int ShopSceneDrag::slotIndex() const {
  ShopScene& shop = *shopScene;
  for (int k = 0; k < ShopScene::kHandles; ++k)
    if (shop.slot(k).name() == object().name()) return k;
  return -1;
}

void ShopSceneDrag::downReactions() {
  playEffect(&SoundManager::ItemPick);
  ShopScene& shop = *shopScene;
  if (int k = slotIndex(); k >= 0) {
    shop.pressSlot(k, object());
  } else if (object().name() == kPlateName) {
    shop.showArrow(kAnimalHint);
    shop.BurgerPlateClick(object());
  } else if (object().compareTag(kCookedPattyTag)) {
    shop.playArrowClip(kPlateHint);
  }
}

engine::Vec3 ShopSceneDrag::dragPosition(engine::Vec3 pointer) {
  pointer.z = 0;
  return pointer;
}

void ShopSceneDrag::upReactions() {
  ShopScene& shop = *shopScene;
  int k = slotIndex();
  // The arrow goes back to the handle it points at: its clips are named like the market scene's and
  // animate only its own children, so they do not bring it back from the plate or the grill themselves.
  if (k >= 0 && k < ShopScene::kCookedBunSlot) {
    if (auto* sprite = getComponent<engine::SpriteRenderer>()) sprite->color = {1, 1, 1, 0};
    engine::SceneObject* parent = object().parent();
    engine::Vec3 home = parent ? parent->transform().transformPoint(startPosition) : startPosition;
    shop.ArrowIndication->transform().setPosition({home.x, home.y, 0});
    shop.playArrowClip(kReleaseClips[k]);
  } else if (k == ShopScene::kCookedBunSlot) {
    shop.ArrowIndication->transform().setPosition({kGrillPoint.x, kGrillPoint.y, 0});
    shop.playArrowClip(kGrillHint);
  } else if (object().name() == kPlateName) {
    // Away from the customer: the customer can no longer be touched until the plate is lifted again.
    engine::SceneObject& arrow = *shop.ArrowIndication;
    arrow.setActive(true);
    arrow.transform().setEulerAngles({0, 0, kArrowTurned});
    engine::SceneObject& animal = shop.customer();
    animal.requireComponent<engine::BoxCollider>().setEnabled(false);
    engine().world().destroy(animal.getComponent<engine::Rigidbody>());
    shop.playArrowClip(kPlateHint);
  } else if (object().name() == kPattyName) {
    shop.pointArrow({kGrillPoint.x, kGrillPoint.y}, kGrillHint);
  }
}

// The handle is back home and the arrow on it in this same frame: the physics world hears of the move now,
// so a press on the arrow finds the handle there at once.
void ShopSceneDrag::onPointerUp() {
  MiniGameDrag::onPointerUp();
  engine().physics().syncTransforms();
}

void ShopSceneDrag::describe(engine::TypeBuilder<ShopSceneDrag>& t) {
  t.base<MiniGameDrag>();
  t.field("shopScene", &ShopSceneDrag::shopScene);
}

}  // namespace game
