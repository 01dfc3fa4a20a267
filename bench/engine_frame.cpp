// One engine frame under a typical busy scene, and the cost of making and freeing many objects.
//
//   BM_FrameWithTweens       1,000 objects with a per-frame component, 500 endless tweens of mixed kinds
//                            (world and local moves, rotations, scales, a getter/setter value); one
//                            Engine::frame(1/60) per iteration. Budget: under 0.2 ms. Arg: tween count.
//   BM_CreateDestroyObjects  10,000 objects created, destroyed and freed (one frame) per iteration, bare or
//                            with a component each; fails if World::objectCount() grows across rounds.
//   BM_SpriteHierarchyFrame  500 sprites at the bottom of a hierarchy four deep (5 roots, 5 children each,
//                            5 below those, 4 sprites below each), the roots turning every frame so every
//                            sprite's world transform changes: one Engine::frame(1/60) and the frame's draw
//                            list built (world and interface), per iteration. Budget: under 0.2 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteAsset.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "engine/time/TweenManager.h"
#include "engine/ui/UiSystem.h"

namespace {

constexpr float kFrame = 1.0f / 60;

/// The smallest useful per-frame component: it touches its own state every frame.
struct Spinner : engine::Component {
  float turned = 0;  // degrees
  void update() override { turned += 1.5f; }
};

engine::EngineConfig benchConfig() {
  return {.contentDir = {}, .settingsFile = {}, .seed = 1};
}

void BM_FrameWithTweens(benchmark::State& state) {
  engine::Engine e(benchConfig());
  std::vector<engine::SceneObject*> objects;
  for (int i = 0; i < 1000; ++i) {
    engine::SceneObject* o = e.world().createObject("item" + std::to_string(i));
    o->addComponent<Spinner>();
    objects.push_back(o);
  }
  const int tweenCount = static_cast<int>(state.range(0));
  for (int i = 0; i < tweenCount; ++i) {
    engine::SceneObject& o = *objects[static_cast<size_t>(i)];
    float length = 0.5f + static_cast<float>(i % 7) * 0.25f;
    engine::Tween t;
    switch (i % 5) {
      case 0:
        t = engine::tween::moveLocal(o, {static_cast<float>(i % 13), 2, 0}, length);
        break;
      case 1:
        t = engine::tween::move(o, {-3, static_cast<float>(i % 5), 0}, length);
        break;
      case 2:
        t = engine::tween::rotate(o, {0, 0, 360}, length, engine::RotateMode::Beyond360)
                .ease(engine::Ease::Linear);
        break;
      case 3:
        t = engine::tween::scale(o, 1.1f, length);
        break;
      case 4: {
        auto* s = o.getComponent<Spinner>();
        t = engine::tween::to(
            s, [s] { return s->turned; }, [s](float v) { s->turned = v; }, 90.0f, length);
        break;
      }
    }
    t.loops(-1, i % 2 ? engine::LoopType::Yoyo : engine::LoopType::Restart);
  }
  for (int i = 0; i < 3; ++i) e.frame(kFrame);  // starts run, every tween has begun

  for (auto _ : state) e.frame(kFrame);

  state.counters["objects"] = static_cast<double>(e.world().objectCount());
  state.counters["tweens"] = static_cast<double>(e.tweens().activeCount());
}
// 500 tweens as asked; 0 gives the same frame without them, so the difference is the tweens' share.
BENCHMARK(BM_FrameWithTweens)->Arg(500)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_CreateDestroyObjects(benchmark::State& state) {
  const bool withComponent = state.range(0) != 0;
  engine::Engine e(benchConfig());
  e.frame(kFrame);
  const size_t before = e.world().objectCount();
  size_t after = before;
  std::vector<engine::SceneObject*> made;
  made.reserve(10000);
  for (auto _ : state) {
    made.clear();
    for (int i = 0; i < 10000; ++i) {
      engine::SceneObject* o = e.world().createObject("crumb");
      if (withComponent) o->addComponent<Spinner>();
      made.push_back(o);
    }
    for (engine::SceneObject* o : made) e.world().destroy(o);
    e.frame(kFrame);  // destruction is applied at the end of the frame
    after = e.world().objectCount();
    if (after != before) {
      state.SkipWithError("World::objectCount() grew across rounds");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * 10000);
  state.counters["objectCountGrowth"] = static_cast<double>(after - before);
}
BENCHMARK(BM_CreateDestroyObjects)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// Turns its object a little every frame, as a swaying prop does.
struct Turner : engine::Component {
  void update() override {
    engine::Vec3 r = transform().localEulerAngles();
    transform().setLocalEulerAngles({r.x, r.y, r.z + 0.5f});
  }
};

void BM_SpriteHierarchyFrame(benchmark::State& state) {
  engine::Engine e(benchConfig());
  auto picture = std::make_shared<engine::SpriteAsset>();
  picture->name = "crate";
  picture->pixelSize = {120, 90};
  int sprites = 0;
  for (int a = 0; a < 5; ++a) {
    engine::SceneObject* root = e.world().createObject("shelf" + std::to_string(a));
    root->addComponent<Turner>();
    root->transform().setLocalPosition({static_cast<float>(a) * 3 - 6, 0, 0});
    for (int b = 0; b < 5; ++b) {
      engine::SceneObject* row = e.world().createObject("row", root);
      row->transform().setLocalPosition({0, static_cast<float>(b) - 2, 0});
      for (int c = 0; c < 5; ++c) {
        engine::SceneObject* box = e.world().createObject("box", row);
        box->transform().setLocalPosition({static_cast<float>(c) * 0.5f, 0, 0});
        box->transform().setLocalScale({0.9f, 0.9f, 1});
        for (int d = 0; d < 4; ++d) {
          engine::SceneObject* item = e.world().createObject("item", box);
          item->transform().setLocalPosition({0.1f * static_cast<float>(d), 0.1f, 0});
          auto* sr = item->addComponent<engine::SpriteRenderer>();
          sr->sprite = picture;
          sr->sortingOrder = d;
          ++sprites;
        }
      }
    }
  }
  engine::DrawList list;
  for (int i = 0; i < 3; ++i) e.frame(kFrame);
  for (auto _ : state) {
    e.frame(kFrame);
    e.render().collect(list);
    e.ui().collect(list);
    benchmark::DoNotOptimize(list.sprites.data());
  }
  state.counters["sprites"] = static_cast<double>(sprites);
  state.counters["drawn"] = static_cast<double>(list.sprites.size());
}
BENCHMARK(BM_SpriteHierarchyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
