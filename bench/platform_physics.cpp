// Point queries on a full board: 700 bubble colliders under one board object, the way the aim and the tap
// handling ask "which bubble is here?".

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/math.h"
#include "platform/engine/engine.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/world.h"

namespace {

constexpr int kColumns = 10;
constexpr int kRows = 70;
constexpr float kRadius = 0.5f;

// A hexagonal board: odd rows shift by half a bubble, rows are sqrt(3)/2 apart.
void BuildBoard(engine::Engine& engine) {
  engine::World& world = engine.GetWorld();
  engine::GameObject* board = world.CreateObject("Board");
  board->GetTransform().SetPosition({-4.5f, 4.0f, 0.0f});
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      engine::GameObject* bubble = world.CreateObject("Bubble", &board->GetTransform());
      const float x = float(column) + (row % 2 == 1 ? 0.5f : 0.0f);
      const float y = -float(row) * 0.8660254f;
      bubble->GetTransform().SetLocalPosition({x, y, 0.0f});
      bubble->AddComponent<engine::CircleCollider2D>(kRadius);
    }
  }
}

// Points spread over the board, about one in ten between bubbles.
std::vector<engine::Vec2> QueryPoints(float offsetY) {
  std::vector<engine::Vec2> points;
  for (int i = 0; i < 256; ++i) {
    const float x = -4.5f + float((i * 37) % 100) * 0.1f;
    const float y = 4.0f - float((i * 53) % 600) * 0.1f + offsetY;
    points.push_back({x, y});
  }
  return points;
}

void BM_OverlapPointOnFullBoard(benchmark::State& state) {
  engine::Engine engine;
  BuildBoard(engine);
  const std::vector<engine::Vec2> points = QueryPoints(0.0f);
  size_t next = 0;
  int hits = 0;
  for (auto _ : state) {
    engine::CircleCollider2D* found = engine.Physics().OverlapPoint(points[next]);
    hits += found != nullptr;
    benchmark::DoNotOptimize(found);
    next = (next + 1) % points.size();
  }
  state.counters["colliders"] = double(engine.Physics().ColliderCount());
  state.counters["hitRate"] = state.iterations() ? double(hits) / double(state.iterations()) : 0.0;
}
BENCHMARK(BM_OverlapPointOnFullBoard);

// Above the board: nothing is hit, but every collider is still examined.
void BM_OverlapPointMissOnFullBoard(benchmark::State& state) {
  engine::Engine engine;
  BuildBoard(engine);
  const std::vector<engine::Vec2> points = QueryPoints(100.0f);
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine.Physics().OverlapPoint(points[next]));
    next = (next + 1) % points.size();
  }
}
BENCHMARK(BM_OverlapPointMissOnFullBoard);

}  // namespace
