// The procedural icons: shapes that fill their box and stay in it.
#include "engine/backend/gles3/Icons.h"
#include "engine/backend/gles3/SdfAtlas.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::gles3;

namespace {

// Every icon covers a fair part of its box, and its field has faded out at the cell's border,
// so that neighbours in the atlas never show through.
TEST(Icons, EveryIconFillsItsBoxAndStaysInsideIt) {
    constexpr int inner = 48, padding = 6, size = inner + 2 * padding;
    for (int i = 0; i < static_cast<int>(Icon::Count); ++i) {
        const Icon icon = static_cast<Icon>(i);
        const auto field = RasteriseField(inner, padding, [icon](float x, float y) {
            return IconDistance(icon, {x, y});
        });
        int inside = 0;
        for (auto v : field)
            inside += v >= 128;
        EXPECT_GT(inside, inner * inner / 8) << SpriteIconName(icon);
        EXPECT_LT(inside, inner * inner * 9 / 10) << SpriteIconName(icon);
        for (int k = 0; k < size; ++k)
            for (int border : {k, (size - 1) * size + k, k * size, k * size + size - 1})
                ASSERT_LT(field[static_cast<std::size_t>(border)], 128) << SpriteIconName(icon);
    }
}

// A point that must be ink and one that must be paper, for each icon.
TEST(Icons, ShapesHaveTheirHoles) {
    struct Case {
        Icon icon;
        Vector2 ink, paper;
    } cases[] = {
        {Icon::Coin, {0.8f, 0.0f}, {0.0f, 0.0f}},          // the slot in the middle
        {Icon::Gear, {0.0f, -0.5f}, {0.0f, 0.0f}},         // the axle hole
        {Icon::Lock, {-0.4f, 0.5f}, {0.0f, -0.2f}},        // body, and the space under the shackle
        {Icon::SoundOn, {-0.6f, 0.0f}, {0.1f, 0.0f}},      // speaker, and the gap before the waves
        {Icon::SoundOff, {0.52f, 0.0f}, {0.52f, 0.45f}},   // the cross's middle and beside it
        {Icon::VibrationOn, {0.0f, -0.56f}, {0.0f, 0.0f}}, // the phone's frame and its screen
        {Icon::ArrowRight, {0.6f, 0.0f}, {-0.6f, 0.6f}},   {Icon::ArrowLeft, {-0.6f, 0.0f}, {0.6f, 0.6f}},
        {Icon::ArrowUp, {0.0f, -0.6f}, {0.6f, 0.6f}},      {Icon::ArrowDown, {0.0f, 0.6f}, {0.6f, -0.6f}},
        {Icon::Hand, {-0.12f, -0.6f}, {0.3f, -0.6f}}, // the pointing finger, and beside it
        {Icon::Video, {-0.6f, 0.3f}, {-0.2f, 0.0f}},  // the body, and the play mark cut in it
    };
    for (const auto& c : cases) {
        EXPECT_LT(IconDistance(c.icon, c.ink), 0.0f) << SpriteIconName(c.icon);
        EXPECT_GT(IconDistance(c.icon, c.paper), 0.0f) << SpriteIconName(c.icon);
    }
}

} // namespace
