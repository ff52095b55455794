// The fluid manager's collider pass: one overlap-circle query per particle, twice a frame.
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>
#include "platform/engine/EngineContext.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/runtime/Random.h"
#include "platform/scene/GameObject.h"
#include "common/GameSetup.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/SceneManager.h"

namespace {

// A level-sized playfield (about 320 x 570 world units) with 20 walls: zig-zag ledges and a few bowls,
// plus 3 trigger items, and 4000 particle positions spread over it (so some queries hit, most of the
// broadphase is exercised).
struct Level {
    std::vector<Vec2> points;
    Level() {
        GameSetup::Apply();
        EngineContext::Reset();
        SceneManager::CreateScene("bench");
        // Each benchmark builds its own Level; the fixed seed gives them the same 4000 points.
        Random::InitState(7);
        for (int i = 0; i < 20; ++i) {
            GameObject* wall = GameObject::Create("wall");
            // Odd walls go on Colliders and even ones on layer 0, so the query's mask has to cover
            // both.
            wall->layer = i % 2 ? LayerMask::NameToLayer("Colliders") : 0;
            // Four columns from x -140 to 140 repeat while y climbs 26 per wall: i = 5 lands in
            // column 1, at about (-46.7, -130).
            wall->transform()->SetPosition({-140.0f + 280.0f * (float)(i % 4) / 3.0f, -260.0f + 26.0f * (float)i, 0});
            // Spreads the tilts between -20 and 19 degrees: i = 3 gives 51 % 40 - 20 = -9.
            wall->transform()->SetEulerAngles({0, 0, (float)(i * 17 % 40) - 20});
            std::vector<Vec2> outline;
            // A bowl: outer arc one way, inner arc back (concave, ~24 triangles).
            for (int k = 0; k <= 12; ++k) {
                // The angle runs from 3.3 to 6.1 radians, within pi to 2 pi, so the sine stays
                // negative and the arc hangs below its centre at y = 10.
                float t = 3.3f + 2.8f * (float)k / 12.0f;
                outline.push_back({40 * std::cos(t), 14 * std::sin(t) + 10});
            }
            for (int k = 12; k >= 0; --k) {
                // Going back over the same angles closes a ring of 26 points; running forwards
                // again would make the two joining edges cross.
                float t = 3.3f + 2.8f * (float)k / 12.0f;
                outline.push_back({34 * std::cos(t), 10 * std::sin(t) + 10});
            }
            wall->AddComponent<PolygonCollider2D>()->SetPoints(outline);
        }
        for (int i = 0; i < 3; ++i) {
            GameObject* fly = GameObject::Create("fly");
            fly->layer = LayerMask::NameToLayer("Flies");
            fly->transform()->SetPosition({-80.0f + 80.0f * (float)i, 200, 0});
            auto* c = fly->AddComponent<CircleCollider2D>();
            c->SetRadius(12);
            c->SetIsTrigger(true);
        }
        for (int i = 0; i < 4000; ++i) points.push_back({Random::Simulation().Range(-160.0f, 160.0f), Random::Simulation().Range(-285.0f, 285.0f)});
    }
};

void BM_OverlapCircle4000(benchmark::State& state) {
    Level level;
    ContactFilter2D filter;
    // The flies are triggers and would be left out of the hits without this.
    filter.useTriggers = true;
    filter.SetLayerMask(LayerMask::GetMask({"Default", "Colliders", "Flies"}));
    Collider2D* hits[10];
    long found = 0;
    for (auto _ : state) {
        for (const Vec2& p : level.points) found += Physics2D::OverlapCircle(p, 2, filter, hits, 10);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)level.points.size());
    // With both flags the library reports elapsed seconds divided by queries: 4000 queries in 2 ms
    // give 5e-7, which the console prints as 500n.
    state.counters["ns_per_query"] = benchmark::Counter((double)state.iterations() * (double)level.points.size(),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hits_per_query"] = (double)found / ((double)state.iterations() * (double)level.points.size());
    // Level frees only its points when it goes out of scope; the objects it created belong to the
    // engine and go with this reset.
    EngineContext::Reset();
}
BENCHMARK(BM_OverlapCircle4000)->Unit(benchmark::kMicrosecond);

// The push-out step that follows a solid hit.
void BM_ClosestPoint4000(benchmark::State& state) {
    Level level;
    // All the points are measured against this single wall, so most lie far outside it.
    Collider2D* wall = GameObject::FindObjectOfType<PolygonCollider2D>();
    for (auto _ : state)
        for (const Vec2& p : level.points) benchmark::DoNotOptimize(wall->ClosestPoint(p));
    state.SetItemsProcessed(state.iterations() * (int64_t)level.points.size());
    // Read before the reset below, while the wall still exists.
    state.counters["fixtures"] = wall->shapeCount();
    EngineContext::Reset();
}
BENCHMARK(BM_ClosestPoint4000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
