// Frame costs of the toolkit: tween updates, tween churn and band-mesh rebuilds, with the
// heap allocations they make once warmed up.
#include "bench/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/path/PathCreator.h"
#include "engine/path/PathMeshGenerator.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

// Tweens that keep running for as long as a benchmark can last.
void StartFloatTweens(const Object* owner, std::vector<float>& values) {
    for (float& v : values)
        Tweens::To(
            owner, [&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f)
            .SetLoops(-1, LoopType::Yoyo);
}

void BM_TweenUpdate(benchmark::State& state) {
    Engine::Reset();
    std::vector<float> values(static_cast<std::size_t>(state.range(0)));
    StartFloatTweens(GameObject::Create("owner"), values);
    Engine::Tick(kFrame);
    for (auto _ : state) {
        Engine::Tick(kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::Reset();
}
BENCHMARK(BM_TweenUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TweenChurn(benchmark::State& state) {
    Engine::Reset();
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(count);
    std::vector<Tween> handles(count);
    const GameObject* owner = GameObject::Create("owner");
    const auto churn = [&] {
        for (std::size_t i = 0; i < count; ++i) {
            float* v = &values[i];
            handles[i] = Tweens::To(
                             owner, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f)
                             .SetEase(Ease::OutBack)
                             .OnComplete([v] { *v = 0; });
        }
        for (Tween& t : handles)
            t.Kill();
        Engine::Tick(kFrame);
    };
    for (int i = 0; i < 3; ++i) // warm up: slots, free list and active list reach their size
        churn();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        churn();
        allocations += bench::AllocationCount() - before;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    Engine::Reset();
}
BENCHMARK(BM_TweenChurn)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A ring's radius change: the 20-point closed path is set again and the band rebuilt (path
// resampled, every vertex and index rewritten).
void BM_BandMeshRebuild(benchmark::State& state) {
    Engine::Reset();
    std::vector<Vector3> points;
    for (int k = 0; k < 20; ++k) {
        const float a = (20.0f + 18.0f * static_cast<float>(k)) * (Mathf::PI / 180.0f);
        points.emplace_back(2.0f * std::sin(a), 0.09f, 2.0f * std::cos(a));
    }
    const BezierPath ring(points, true, PathSpace::XYZ);
    GameObject* object = GameObject::Create("ring");
    auto* creator = object->AddComponent<PathCreator>();
    auto* generator = object->AddComponent<PathMeshGenerator>();
    creator->SetBezierPath(ring);
    generator->TriggerUpdate();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        creator->SetBezierPath(ring);
        generator->TriggerUpdate();
        allocations += bench::AllocationCount() - before;
        benchmark::DoNotOptimize(generator->mesh());
    }
    state.counters["allocs_per_rebuild"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["vertices"] = static_cast<double>(generator->mesh()->vertices.size());
    Engine::Reset();
}
BENCHMARK(BM_BandMeshRebuild)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
