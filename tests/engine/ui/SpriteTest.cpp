// Procedural sprites: what each registration asks the renderer to draw.
#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Walks the enum from 0 up to Count, so an icon added without a parseable name fails here. The
// literals below show the loose matching: case, hyphens and underscores make no difference, while
// an unknown or empty name yields no icon at all.
TEST(Sprites, IconNamesRoundTripAndIgnoreCaseAndSeparators) {
    for (int i = 0; i < static_cast<int>(SpriteIcon::Count); ++i) {
        const auto icon = static_cast<SpriteIcon>(i);
        EXPECT_EQ(SpriteIconFromName(SpriteIconName(icon)), icon) << SpriteIconName(icon);
    }
    EXPECT_EQ(SpriteIconFromName("SoundOff"), SpriteIcon::SoundOff);
    EXPECT_EQ(SpriteIconFromName("vibration-on"), SpriteIcon::VibrationOn);
    EXPECT_EQ(SpriteIconFromName("ARROW_LEFT"), SpriteIcon::ArrowLeft);
    EXPECT_FALSE(SpriteIconFromName("rounded_button"));
    EXPECT_FALSE(SpriteIconFromName(""));
}

// One row: the name and size to register, then the fields expected on the sprite. The icon is
// compared only when the shape is Icon, so the Coin in the other rows is filler.
struct NamedCase {
    const char* name;
    Vector2 size;
    SpriteShape shape;
    float cornerRadius;
    SpriteIcon icon;
};

class ProceduralByName : public ::testing::TestWithParam<NamedCase> {};

TEST_P(ProceduralByName, PicksTheShapeFromTheName) {
    const NamedCase& c = GetParam();
    const Sprite* s = Sprites::RegisterProcedural(c.name, c.size);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kind, Sprite::Kind::Procedural);
    EXPECT_EQ(s->shape, c.shape);
    EXPECT_EQ(s->cornerRadius, c.cornerRadius);
    if (c.shape == SpriteShape::Icon) {
        EXPECT_EQ(s->icon, c.icon);
    }
    EXPECT_EQ(s->size, c.size);
}

// The name alone decides the shape: an icon name wins in either case, "rounded_12" carries its
// radius of 12 in the suffix, and a name with no meaning, such as "plain", falls back to a
// rectangle.
INSTANTIATE_TEST_SUITE_P(
    Sprites, ProceduralByName,
    ::testing::Values(NamedCase{"sound_off", {64, 64}, SpriteShape::Icon, 0, SpriteIcon::SoundOff},
                      NamedCase{"Gear", {32, 32}, SpriteShape::Icon, 0, SpriteIcon::Gear},
                      NamedCase{"circle", {64, 64}, SpriteShape::Circle, 0, SpriteIcon::Coin},
                      NamedCase{"rounded_12", {24, 40}, SpriteShape::Rounded, 12, SpriteIcon::Coin},
                      NamedCase{"plain", {8, 8}, SpriteShape::Rectangle, 0, SpriteIcon::Coin}));

// Registering a known name rewrites the existing sprite in place, so pointers handed out earlier
// stay valid and show the new look.
TEST(Sprites, ReRegisteringANameChangesWhatItDrawsAndKeepsThePointer) {
    const Sprite* first = Sprites::RegisterIcon("badge", SpriteIcon::Lock, {64, 64});
    const Sprite* again = Sprites::RegisterRounded("badge", {100, 50}, 80);
    EXPECT_EQ(first, again);
    EXPECT_EQ(again->shape, SpriteShape::Rounded);
    EXPECT_EQ(again->cornerRadius, 80.0f); // a radius beyond half the side is the renderer's to cap
    // A negative radius is stored as 0, unlike an oversized one, which is kept as given.
    EXPECT_EQ(Sprites::RegisterRounded("badge", {10, 10}, -3)->cornerRadius, 0.0f);
    EXPECT_EQ(Sprites::Find("badge"), first);
}

} // namespace
