#include "game/foundation/UITools.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/foundation/NumberPattern.h"

#include <vector>

namespace Tovalin::UI::Tools {

namespace {

struct Row {
    double threshold;
    // The top two rows compare the amount as a double, so amounts that round up to 1e18 or 1e19
    // already count in the larger unit.
    bool compareAsDouble;
    double divisor;
    NumberPattern pattern;
};

const Row* Rows() {
    // B and larger keep two decimals only below 10; K and M up to 100.
    static const Row rows[] = {
        {1e19, true, 1e18, NumberPattern("0.#Qi")},  {1e18, true, 1e18, NumberPattern("0.##Qi")},
        {1e16, false, 1e15, NumberPattern("0.#Qa")}, {1e15, false, 1e15, NumberPattern("0.##Qa")},
        {1e13, false, 1e12, NumberPattern("0.#T")},  {1e12, false, 1e12, NumberPattern("0.##T")},
        {1e10, false, 1e9, NumberPattern("0.#B")},   {1e9, false, 1e9, NumberPattern("0.##B")},
        {1e8, false, 1e6, NumberPattern("0.#M")},    {1e6, false, 1e6, NumberPattern("0.##M")},
        {1e5, false, 1e3, NumberPattern("0.#K")},    {1e3, false, 1e3, NumberPattern("0.##K")},
        {0, false, 1, NumberPattern("#,0")},
    };
    return rows;
}

} // namespace

bool UITools::IsPointerOverUI() {
    // Asked every frame by the sculpture and the camera: one list, kept, allocates nothing.
    static std::vector<engine::RaycastResult> hits;
    engine::EventSystem::RaycastAll(engine::Vector2(engine::Input::mousePosition()), hits);
    return !hits.empty();
}

std::string UITools::ShrinkWorker(std::uint64_t Value) {
    const NumberCulture& culture = NumberCulture::Current();
    const double asDouble = static_cast<double>(Value);
    for (const Row* row = Rows();; ++row) {
        const bool holds = row->compareAsDouble ? asDouble >= row->threshold
                                                : Value >= static_cast<std::uint64_t>(row->threshold);
        if (holds)
            return row->pattern.Format(asDouble / row->divisor, culture);
    }
}

} // namespace Tovalin::UI::Tools
