#pragma once
// A small pretend-play room built in code: a 40 x 10.8 background, a camera with CameraController, the
// touch dispatcher and the drag engine, and helpers for items, areas and ground lines. Each test's engine
// is a new session, so the pointer state starts as the app starts.
#include <string>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/framework/CameraController.h"
#include "game/framework/CharacterBarController.h"
#include "game/framework/CharacterManager.h"
#include "game/framework/Interactable.h"
#include "game/framework/ItemMover.h"
#include "game/framework/MainScript.h"
#include "game/framework/PlacingObjectData.h"
#include "game/shell/ShellTestSupport.h"

namespace roomtest {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

/// The drag lock as scripts read it (ItemMover.stop).
inline bool dragLocked() {
  const game::ItemMover* m = game::ItemMover::instance(engine::Context::current()).get();
  return m && m->busy();
}

class RoomFixture : public ::testing::Test, public shelltest::ShellFixture {
 public:
  SceneObject* background = nullptr;
  SceneObject* cameraObject = nullptr;
  SceneObject* manager = nullptr;
  game::MainScript* mainScript = nullptr;
  game::ItemMover* mover = nullptr;
  SceneObject* leftStop = nullptr;
  SceneObject* rightStop = nullptr;

  RoomFixture() {
    e.camera().setScreenSize(1920, 1080);
    e.camera().setPosition({0, 0});
  }

  /// Builds the room's frame; `more` adds the test's own objects before anything wakes up. One frame runs
  /// afterwards, so every component has started.
  template <class F>
  void build(F&& more) {
    e.world().suspendLifecycle();
    game::SoundManager* sounds = soundManager();
    sounds->CharacterScreenInSound = clip("CharacterScreenInSound");
    sounds->CharacterScreenOutSound = clip("CharacterScreenOutSound");
    background = e.world().createObject("Background");
    background->addComponent<engine::SpriteRenderer>()->sprite = sprite("roomKitchenWall");
    cameraObject = e.world().createObject("Main Camera");
    cameraObject->transform().setPosition({0, 0, -10});
    cameraObject->addComponent<game::CameraController>();
    leftStop = e.world().createObject("LeftStop");
    leftStop->transform().setPosition({-19, 0, 0});
    rightStop = e.world().createObject("RightStop");
    rightStop->transform().setPosition({19, 0, 0});
    manager = e.world().createObject("Manager");
    mainScript = manager->addComponent<game::MainScript>();
    mainScript->bgTransform = background;
    mainScript->minimumSortingOrderForScene = 10;
    mover = manager->addComponent<game::ItemMover>();
    mover->leftStop = leftStop;
    mover->rightStop = rightStop;
    mover->isScalingEffectUse = false;
    more();
    e.world().resumeLifecycle();
    frame();
  }
  void build() {
    build([] {});
  }

  /// A draggable item standing with its pivot (bottom centre) at `at`, its box fitted around it.
  game::Interactable* item(const std::string& name, Vec3 at, int order = 0, SceneObject* parent = nullptr,
                           Vec2 size = {1, 1}) {
    SceneObject* o = e.world().createObject(name, parent);
    if (parent)
      o->transform().setLocalPosition(at);
    else
      o->transform().setPosition(at);
    auto* s = o->addComponent<engine::SpriteRenderer>();
    s->sprite = sprite("roomApple");
    s->sortingOrder = order;
    auto* box = o->addComponent<engine::BoxCollider>();
    box->size = size;
    box->offset = {0, size.y / 2};
    return o->addComponent<game::Interactable>();
  }
  /// A trigger area centred on `at` with `points` anchor points (children, in a row 1 apart) or none.
  game::PlacingObjectData* area(const std::string& name, Vec3 at, int points, Vec2 size = {4, 2},
                                int order = 0) {
    SceneObject* o = e.world().createObject(name);
    o->transform().setPosition(at);
    auto* s = o->addComponent<engine::SpriteRenderer>();
    s->sprite = sprite("roomPlate");
    s->sortingOrder = order;
    auto* box = o->addComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    auto* a = o->addComponent<game::PlacingObjectData>();
    a->objectForReference_SP = s;
    for (int i = 0; i < points; ++i) {
      SceneObject* p = e.world().createObject("Point" + std::to_string(i), o);
      p->transform().setLocalPosition({static_cast<float>(i) - (points - 1) * 0.5f, 0, 0});
      a->arrayOfPoints.emplace_back(p);
    }
    return a;
  }
  /// A ground line: its position marks the surface, its box reaches `depth` below it.
  SceneObject* ground(const std::string& name, Vec3 at, float width = 10, float depth = 0.3f) {
    SceneObject* o = e.world().createObject(name);
    o->setTag("Ground");
    o->transform().setPosition(at);
    auto* box = o->addComponent<engine::BoxCollider>();
    box->size = {width, depth};
    box->offset = {0, -depth / 2};
    return o;
  }
  static void listArea(game::Interactable* it, game::PlacingObjectData* a) {
    it->arrayOfAreasToCollideWith.emplace_back(a->getComponent<engine::Collider>());
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  Vec2 screen(Vec2 world) { return e.camera().worldToScreen(world); }
  void press(Vec2 world) {
    e.input().pushDown(0, screen(world));
    frame();
  }
  void moveTo(Vec2 world) {
    e.input().pushMove(0, screen(world));
    frame();
  }
  void release() {
    e.input().pushUp(0, e.input().pointerPosition());
    frame();
  }
  /// Lifts at `from`, moves there in a few steps, lets go and waits until everything has settled.
  void dragItem(Vec2 from, Vec2 to, float settle = 0.8f) {
    press(from);
    for (int i = 1; i <= 4; ++i) moveTo(engine::lerp(from, to, i / 4.0f));
    release();
    advance(settle);
  }
  [[nodiscard]] int soundCount(const std::string& clipName) const {
    int n = 0;
    for (auto& [op, clip] : soundOps())
      if (clip == clipName) ++n;
    return n;
  }
};

}  // namespace roomtest
