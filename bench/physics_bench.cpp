// Physics costs.
//
//   BM_FixedStepWithTriggers  200 colliders: 150 static (trigger boxes and solid circles on a grid) and
//                             50 on moving dynamic bodies (trigger boxes, no gravity) crossing them; one
//                             PhysicsWorld::step(0.02) per iteration: sync, simulate, write back, trigger
//                             dispatch to a component on every object. Budget: under 0.5 ms.
//   BM_PointQuery             1,000 static colliders on a grid; one overlapCircle(point, 0.1) per
//                             iteration at a moving point, as a tap looks for what is under the finger.
//                             Budget: under 5 us.
//   BM_SyncTransforms         the same 1,000 colliders brought up to date with their transforms (what a
//                             frame's first query pays once).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"

namespace {

engine::EngineConfig benchConfig() {
  engine::EngineConfig c;
  c.seed = 1;
  return c;
}

struct ContactCounter : engine::Component {
  long long contacts = 0;
  void onTriggerEnter(engine::Collider&) override { ++contacts; }
  void onTriggerStay(engine::Collider&) override { ++contacts; }
  void onTriggerExit(engine::Collider&) override { ++contacts; }
};

void BM_FixedStepWithTriggers(benchmark::State& state) {
  engine::Engine e(benchConfig());
  std::vector<ContactCounter*> counters;
  for (int i = 0; i < 150; ++i) {
    engine::SceneObject* o = e.world().createObject("static" + std::to_string(i));
    o->transform().setPosition(
        {static_cast<float>(i % 15) - 7.0f, static_cast<float>(i / 15) * 0.8f - 4.0f, 0});
    if (i % 2 == 0) {
      auto* b = o->addComponent<engine::BoxCollider>();
      b->size = {0.6f, 0.6f};
      b->isTrigger = true;
    } else {
      o->addComponent<engine::CircleCollider>()->radius = 0.3f;
    }
    counters.push_back(o->addComponent<ContactCounter>());
  }
  std::vector<engine::Rigidbody*> movers;
  for (int i = 0; i < 50; ++i) {
    engine::SceneObject* o = e.world().createObject("mover" + std::to_string(i));
    o->transform().setPosition({static_cast<float>(i % 10) - 5.0f, static_cast<float>(i / 10) - 2.5f, 0});
    auto* b = o->addComponent<engine::BoxCollider>();
    b->size = {0.4f, 0.4f};
    b->isTrigger = true;
    auto* rb = o->addComponent<engine::Rigidbody>();
    rb->gravityScale = 0;
    rb->setVelocity({(i % 3 - 1) * 2.0f + 1.0f, (i % 5 - 2) * 1.0f});
    movers.push_back(rb);
    counters.push_back(o->addComponent<ContactCounter>());
  }
  e.physics().step(engine::Clock::kFixedStep);
  int n = 0;
  for (auto _ : state) {
    e.physics().step(0.02f);
    // Turn back every second so the movers keep crossing the grid.
    if (++n % 50 == 0)
      for (auto* rb : movers) rb->setVelocity(-rb->velocity());
  }
  long long total = 0;
  for (auto* c : counters) total += c->contacts;
  state.counters["contactCallsPerStep"] = static_cast<double>(total) / static_cast<double>(n ? n : 1);
}
BENCHMARK(BM_FixedStepWithTriggers)->Unit(benchmark::kMicrosecond);

void buildGrid(engine::Engine& e) {
  for (int i = 0; i < 1000; ++i) {
    engine::SceneObject* o = e.world().createObject("c" + std::to_string(i));
    o->transform().setPosition(
        {static_cast<float>(i % 40) * 0.5f - 10.0f, static_cast<float>(i / 40) * 0.5f - 6.0f, 0});
    if (i % 3 == 0)
      o->addComponent<engine::CircleCollider>()->radius = 0.2f;
    else
      o->addComponent<engine::BoxCollider>()->size = {0.4f, 0.4f};
  }
}

void BM_PointQuery(benchmark::State& state) {
  engine::Engine e(benchConfig());
  buildGrid(e);
  auto& physics = e.physics();
  (void)physics.overlapCircle({0, 0}, 0.1f);  // this frame's sync
  float t = 0;
  size_t found = 0;
  for (auto _ : state) {
    t += 0.37f;
    if (t > 19) t -= 19;
    auto hits = physics.overlapCircle({t - 9.5f, t * 0.55f - 5.0f}, 0.1f);
    found += hits.size();
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["hitsPerQuery"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PointQuery)->Unit(benchmark::kMicrosecond);

void BM_SyncTransforms(benchmark::State& state) {
  engine::Engine e(benchConfig());
  buildGrid(e);
  for (auto _ : state) e.physics().syncTransforms();
}
BENCHMARK(BM_SyncTransforms)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
