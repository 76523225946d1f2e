// Frame costs of the toolkit: tween updates, tween churn and band-mesh rebuilds, with the
// heap allocations they make once warmed up.
//
// Goals: BM_TweenMix/10000 at most 7 ns per tween per frame, BM_TweenLife/10000 at most 100 ns
// per tween life, both with no allocation once warmed up (allocs_per_frame 0).
#include "bench/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/path/PathCreator.h"
#include "engine/path/PathMeshGenerator.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialTweens.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

// Runs `frame` once per iteration and reports the heap allocations per frame and the time per
// item (`perItem`: tween, tween life).
template <class Frame>
void RunFrames(benchmark::State& state, std::size_t items, const char* perItem, Frame&& frame) {
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        frame();
        allocations += bench::AllocationCount() - before;
    }
    state.counters[perItem] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(items),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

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
    RunFrames(state, values.size(), "ns_per_tween", [&] {
        Engine::Tick(kFrame);
        benchmark::DoNotOptimize(values.data());
    });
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
    RunFrames(state, count, "ns_per_tween", churn);
    Engine::Reset();
}
BENCHMARK(BM_TweenChurn)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The tweens the game runs, as it runs them: move and scale on objects, material colours,
// getter/setter floats with a target, punch scales; five eases; some with update actions. All
// loop, so that every frame steps all of them.
void BM_TweenMix(benchmark::State& state) {
    Engine::Reset();
    const auto count = static_cast<std::size_t>(state.range(0));
    constexpr std::array<Ease, 5> kEases = {Ease::OutQuad, Ease::OutBack, Ease::InBack, Ease::InOutSine,
                                            Ease::Linear};
    std::vector<float> values(count);
    std::vector<std::shared_ptr<Material>> materials;
    int updates = 0;
    for (std::size_t i = 0; i < count; ++i) {
        GameObject* object = GameObject::Create("tweened");
        Transform* t = object->transform();
        float* v = &values[i];
        Tween tween;
        switch (i % 5) {
        case 0:
            tween = Tweens::Move(t, {1, 2, 3}, 1.0f);
            break;
        case 1:
            tween = Tweens::Scale(t, 1.2f, 0.5f);
            break;
        case 2:
            materials.push_back(Material::Create("tinted"));
            tween = MaterialTweens::Color(object, materials.back().get(), Color(1, 0.5f, 0, 1), 0.5f);
            break;
        case 3:
            tween = Tweens::To(
                        object, [v] { return *v; }, [v](float x) { *v = x; }, 10.0f, 0.8f)
                        .SetTarget(t);
            break;
        default:
            tween = Tweens::PunchScale(t, Vector3(0.1f), 0.6f, 3, 1.0f);
            break;
        }
        tween.SetEase(kEases[(i / 5) % kEases.size()])
            .SetLoops(-1, i % 2 ? LoopType::Yoyo : LoopType::Restart);
        if (i % 4 == 0)
            tween.OnUpdate([&updates] { ++updates; });
    }
    for (int i = 0; i < 3; ++i) // every tween started
        Engine::Tick(kFrame);
    RunFrames(state, count, "ns_per_tween", [] { Engine::Tick(kFrame); });
    benchmark::DoNotOptimize(updates);
    Engine::Reset();
}
BENCHMARK(BM_TweenMix)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Whole tween lives, one frame each: made, stepped to the end, completed with a completion
// action and given back, ten thousand per frame; float tweens with a target and scale tweens.
void BM_TweenLife(benchmark::State& state) {
    Engine::Reset();
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<Transform*> subjects;
    for (std::size_t i = 0; i < count / 2; ++i)
        subjects.push_back(GameObject::Create("subject")->transform());
    const GameObject* owner = GameObject::Create("owner");
    std::vector<float> values(count);
    int completed = 0;
    const auto frame = [&] {
        for (std::size_t i = 0; i < count; ++i) {
            if (i % 2) {
                float* v = &values[i];
                Tweens::To(
                    owner, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, kFrame)
                    .SetEase(Ease::OutBack)
                    .SetTarget(subjects[i / 2])
                    .OnComplete([&completed] { ++completed; });
            } else {
                Tweens::Scale(subjects[i / 2], 1.5f, kFrame).SetEase(Ease::OutQuad).OnComplete([&completed] {
                    ++completed;
                });
            }
        }
        Engine::Tick(kFrame);
    };
    for (int i = 0; i < 3; ++i) // warm up: slots, free list and active list reach their size
        frame();
    RunFrames(state, count, "ns_per_tween_life", frame);
    if (completed != static_cast<int>(count) * (3 + static_cast<int>(state.iterations())))
        state.SkipWithError("a tween did not complete within its frame");
    Engine::Reset();
}
BENCHMARK(BM_TweenLife)->Arg(10000)->Unit(benchmark::kMicrosecond);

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

// main() is bench/BenchMain.cpp.
