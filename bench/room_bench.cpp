// The pretend-play framework under a crowded room: 200 items standing in a 40-unit kitchen.
//
//   BM_PressPickUp        One press that lifts an item where four overlap: the circle query (radius 0.1),
//                         the tapping-order walk over the candidates' sprites, and the lift itself
//                         (detach, drag layer, events); the state is put back between presses. Budget:
//                         under 20 µs.
//   BM_PressPickUpSynced  The same, with the physics world brought up to date with the 200 colliders
//                         first, as the first query of a frame does.
//   BM_MoveFrame          One move of the held item (two camera conversions, the stops, the height
//                         scaling). Budget: under 5 µs and no allocation ("allocs" counts them per move).
//   BM_DepthSort          The world depth re-numbering of 200 free-standing items that touch one another
//                         in a chain (one group of 200). Budget: under 50 µs.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/GameTypes.h"
#include "game/framework/CameraController.h"
#include "game/framework/Interactable.h"
#include "game/framework/ItemMover.h"
#include "game/framework/MainScript.h"

namespace {
std::atomic<long long> allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

struct Room {
  engine::Engine e{{.contentDir = std::filesystem::path(KITCHEN_SOURCE_DIR) / "content"}};
  game::ItemMover* mover = nullptr;
  std::vector<game::Interactable*> items;

  /// `chain`: the items overlap their neighbours in one long row; otherwise a grid of 20 x 10.
  explicit Room(bool chain) {
    game::registerGameTypes();
    e.camera().setScreenSize(1920, 1080);
    engine::World& w = e.world();
    w.suspendLifecycle();
    SceneObject* bg = w.createObject("Background");
    bg->addComponent<engine::SpriteRenderer>()->sprite =
        e.assets().get<engine::SpriteAsset>("roomKitchenWall");
    SceneObject* cam = w.createObject("Main Camera");
    cam->transform().setPosition({0, 0, -10});
    cam->addComponent<game::CameraController>();
    SceneObject* manager = w.createObject("Manager");
    auto* main = manager->addComponent<game::MainScript>();
    main->bgTransform = bg;
    main->minimumSortingOrderForScene = 10;
    mover = manager->addComponent<game::ItemMover>();
    SceneObject* left = w.createObject("LeftStop");
    left->transform().setPosition({-19, 0, 0});
    SceneObject* right = w.createObject("RightStop");
    right->transform().setPosition({19, 0, 0});
    mover->leftStop = left;
    mover->rightStop = right;
    auto apple = e.assets().get<engine::SpriteAsset>("roomApple");
    for (int i = 0; i < 200; ++i) {
      SceneObject* o = w.createObject("Item" + std::to_string(i));
      Vec3 at = chain ? Vec3{-15 + i * 0.15f, -1 + (i % 10) * 0.1f, 0}
                      : Vec3{-9.5f + (i % 20) * 1.0f, -4.5f + (i / 20) * 0.9f, 0};
      o->transform().setPosition(at);
      auto* s = o->addComponent<engine::SpriteRenderer>();
      s->sprite = apple;
      s->sortingOrder = i % 7;
      SceneObject* leaf = w.createObject("Leaf", o);
      leaf->addComponent<engine::SpriteRenderer>()->sortingOrder = i % 7 + 1;
      auto* box = o->addComponent<engine::BoxCollider>();
      box->size = {1.2f, 1.3f};
      box->offset = {0, 0.65f};
      items.push_back(o->addComponent<game::Interactable>());
    }
    w.resumeLifecycle();
    e.frame(1.0f / 60);
    e.frame(1.0f / 60);
  }
  void putBack() {
    game::ItemMover::selectedItem(e).reset();
    game::CameraController::stop(e) = false;
  }
};

void BM_PressPickUp(benchmark::State& state) {
  Room room(false);
  const bool sync = state.range(0) != 0;
  // Between four items of the grid, each covering the press.
  const Vec2 press = room.e.camera().worldToScreen({-0.0f, -0.6f});
  int lifted = 0;
  for (auto _ : state) {
    if (sync) room.e.physics().syncTransforms();
    room.mover->OnTouchBegin(room.e.pointer().eventAt(press, 0));
    lifted += game::ItemMover::selectedItem(room.e) ? 1 : 0;
    room.putBack();
  }
  if (lifted != static_cast<int>(state.iterations())) state.SkipWithError("a press lifted nothing");
  state.SetLabel(sync ? "with the physics sync" : "query and walk");
}
BENCHMARK(BM_PressPickUp)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_MoveFrame(benchmark::State& state) {
  Room room(false);
  const Vec2 press = room.e.camera().worldToScreen({0.0f, -0.6f});
  room.mover->OnTouchBegin(room.e.pointer().eventAt(press, 0));
  if (!game::ItemMover::selectedItem(room.e)) return state.SkipWithError("nothing lifted");
  const engine::PointerEvent finger = room.e.pointer().eventAt({1500, 300}, 0);
  long long before = allocations.load();
  for (auto _ : state) room.mover->OnTouchMoved(finger);
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations.load() - before) /
                                                static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MoveFrame)->Unit(benchmark::kMicrosecond);

void BM_DepthSort(benchmark::State& state) {
  Room room(true);
  room.e.physics().syncTransforms();
  for (auto _ : state) room.items[100]->ChangeMySortingOrderAccordingToWorld();
  // Check the group really is the whole chain: the front item ends highest.
  if (room.items.front()->GetLowestSortingOrder() == room.items.back()->GetLowestSortingOrder())
    state.SkipWithError("the chain was not ordered");
}
BENCHMARK(BM_DepthSort)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
