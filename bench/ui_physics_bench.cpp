// Costs of the physics step with a medusa-like scene, of raycasts through the interface and
// of laying out a label, with the heap allocations they make once warmed up.
#include "bench/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace engine;

// Passed to Engine::Tick and also used by Swing to advance its phase, so the two stay in step when
// it changes.
constexpr float kFixedStep = 0.02f;

// A tentacle tip swinging through the base, moved in the fixed step like an animated part.
struct Swing : Component {
    float phase = 0;
    int entries = 0;
    void FixedUpdate() override {
        // 0.06 radians a step, so a full swing takes about 105 steps. Every tip starts at phase 0,
        // so they all rise and fall together.
        phase += kFixedStep * 3.0f;
        // Spreads the tips round a circle in 64 slots: an id of 70 gives slot 6, about 0.59
        // radians. Ids that differ by a multiple of 64 share a place.
        const float angle = static_cast<float>(GetInstanceID() % 64) * 0.0981748f; // 2 pi / 64
        const float r = 3.0f;
        // The height runs from 0.1 to 1.1. With the base centred on the origin its top is at 0.5,
        // so a tip of radius 0.2 touches it below 0.7 and is clear above, which gives an entry and
        // an exit in each swing. The circle's radius of 3 stays within the base's half width of 4.
        transform()->SetPosition({r * std::cos(angle), 0.6f + 0.5f * std::sin(phase), r * std::sin(angle)});
    }
    void OnTriggerEnter(Collider&) override { ++entries; }
};

// Times one step of a scene where the tips keep crossing the base's surface, so the cost includes
// contacts that begin and end, not just resting overlaps.
void BM_PhysicsStep(benchmark::State& state) {
    // The library may call this function several times while it settles on an iteration count, and
    // the engine's state is shared, so each call starts from an empty scene.
    Engine::Reset();
    Layers::Define(8, "SculptureBase");
    GameObject* base = GameObject::Create("Base");
    base->layer = 8;
    base->AddComponent<BoxCollider>()->SetSize({8, 1, 8});
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* tip = GameObject::Create("Tip");
        auto* sphere = tip->AddComponent<SphereCollider>();
        sphere->SetRadius(0.2f);
        sphere->SetIsTrigger(true);
        // Kinematic because Swing places the tip itself in every step.
        tip->AddComponent<Rigidbody>()->SetIsKinematic(true);
        tip->AddComponent<Swing>();
    }
    // 200 steps advance the phase by 12 radians, nearly two swings, so storage that grows with the
    // first contacts is allocated before counting starts.
    for (int i = 0; i < 200; ++i) // every tip in and out of the base a few times
        Engine::Tick(kFixedStep);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        Engine::Tick(kFixedStep); // exactly one fixed step
        allocations += bench::AllocationCount() - before;
    }
    // The mean over all iterations; the lower bound of 1 keeps the division defined when none ran.
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    Engine::Reset();
    Layers::ResetToDefaults();
}
BENCHMARK(BM_PhysicsStep)->Arg(64)->Unit(benchmark::kMicrosecond);

// Twenty panels of ten buttons each, with a label on every button: 200 raycast targets.
void BuildInterface(int targets) {
    Engine::Reset();
    Screen::width = 1080;
    Screen::height = 1920;
    GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
    root->AddComponent<Canvas>();
    const int perPanel = 10;
    // Whole panels only: 200 targets make 20 panels, and a remainder below ten is dropped.
    for (int p = 0; p < targets / perPanel; ++p) {
        auto* panel =
            GameObject::CreateWith<RectTransform>("Panel", root->transform())->transformAs<RectTransform>();
        panel->SetAnchors({0, 0}, {1, 0});
        panel->SetPivot({0.5f, 0});
        panel->SetSizeDelta({0, 90});
        // Panels 90 high at a spacing of 95 leave gaps of 5; the twentieth spans 1805 to 1895,
        // inside the screen height of 1920.
        panel->SetAnchoredPosition({0, 95.0f * static_cast<float>(p)});
        for (int b = 0; b < perPanel; ++b) {
            auto* r = GameObject::CreateWith<RectTransform>("Button", panel)->transformAs<RectTransform>();
            r->SetAnchors({0, 0}, {0, 0});
            r->SetPivot({0, 0});
            r->SetSizeDelta({100, 80});
            // Buttons 100 wide at a spacing of 107 leave gaps of 7; the tenth spans 968 to 1068,
            // inside the width of 1080.
            r->SetAnchoredPosition({5.0f + 107.0f * static_cast<float>(b), 5});
            r->gameObject()->AddComponent<Image>();
            r->gameObject()->AddComponent<Button>();
            auto* label = GameObject::CreateWith<RectTransform>("Label", r)->AddComponent<Text>();
            label->text = "Buy";
        }
    }
}

void BM_UiRaycast(benchmark::State& state) {
    BuildInterface(static_cast<int>(state.range(0)));
    // Built once before the loop, so the timing covers the raycast alone.
    const UiDrawList& list = UiLayout::Build();
    // Kept across iterations so that its capacity is reused; a new vector each time would add its
    // own growth to the count.
    std::vector<UiLayout::Hit> hits;
    std::uint64_t allocations = 0;
    std::size_t found = 0;
    float y = 0;
    for (auto _ : state) {
        // Sweeps the screen in steps of 37, from 0 up to 1924 and back to 0, so the rays meet
        // different rows and gaps. The fixed x of 540 is the left edge of the sixth button, 5 + 5
        // * 107.
        y = y > 1900 ? 0 : y + 37;
        const std::uint64_t before = bench::AllocationCount();
        UiLayout::Raycast(list, {540, y}, hits);
        allocations += bench::AllocationCount() - before;
        found += hits.size();
    }
    // Uses the hit total so that the compiler cannot discard it as unused.
    benchmark::DoNotOptimize(found);
    state.counters["allocs_per_raycast"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    Engine::Reset();
}
BENCHMARK(BM_UiRaycast)->Arg(200)->Unit(benchmark::kMicrosecond);

// The once-per-frame layout that raycasts and the renderer read.
void BM_UiLayout(benchmark::State& state) {
    BuildInterface(static_cast<int>(state.range(0)));
    // The first layout of the new scene is paid for here; the loop then repeats it with nothing
    // changed.
    UiLayout::Build();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        benchmark::DoNotOptimize(UiLayout::Build().elements.data());
        allocations += bench::AllocationCount() - before;
    }
    state.counters["allocs_per_layout"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    Engine::Reset();
}
BENCHMARK(BM_UiLayout)->Arg(200)->Unit(benchmark::kMicrosecond);

constexpr const char* kLabel = "$15K/<size=25>sec</font>"; // 24 characters, as the income counter

// A full layout of the label every time, into buffers that are kept.
void BM_TextLayout(benchmark::State& state) {
    TextSettings settings;
    settings.font = Font::Default();
    settings.fontSize = 40;
    settings.alignment = TextAlignment::Center;
    settings.rect = {-200, -50, 400, 100};
    TextLayoutResult out;
    // Fills the buffers of the result once, so the loop measures layouts that can reuse them.
    LayoutText(kLabel, settings, out);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        LayoutText(kLabel, settings, out);
        allocations += bench::AllocationCount() - before;
        benchmark::DoNotOptimize(out.glyphs.data());
    }
    state.counters["allocs_per_layout"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_TextLayout)->Unit(benchmark::kMicrosecond);

// A label asked for its layout again with nothing changed, as the per-frame layout does.
void BM_TextLayoutUnchanged(benchmark::State& state) {
    Engine::Reset();
    auto* label = GameObject::CreateWith<RectTransform>("Label")->AddComponent<Text>();
    label->text = kLabel;
    label->fontSize = 40;
    const Rect rect{-200, -50, 400, 100};
    // The same rectangle is passed here and in the loop, and text and size stay as set, so each
    // timed call repeats this one exactly.
    label->LayoutIn(rect);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        benchmark::DoNotOptimize(label->LayoutIn(rect).glyphs.data());
        allocations += bench::AllocationCount() - before;
    }
    state.counters["allocs_per_layout"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    Engine::Reset();
}
BENCHMARK(BM_TextLayoutUnchanged)->Unit(benchmark::kMicrosecond);

} // namespace

// main() is bench/BenchMain.cpp.
