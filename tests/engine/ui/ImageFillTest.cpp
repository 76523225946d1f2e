// The visible part of filled images, by area and by which side it grows from.
#include "engine/files/Files.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <cmath>

using namespace engine;

namespace {

// Measures the triangles an Image produces for its visible part, and checks their area, position
// and texture coordinates. Area() sums triangle sizes whatever their winding, so overlapping
// triangles count twice and show up as too much. Covers() tells whether a point lies in one of
// them, which catches a fill of the right size growing from the wrong side. Both read the vertices
// in groups of three, as FillGeometry() writes them. A last test covers the sprites that images
// draw, loaded from files.
float Area(const std::vector<FillVertex>& t) {
    float area = 0;
    // Adding to i rather than subtracting from size() keeps an empty list from wrapping round to a
    // huge unsigned bound.
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector2 a = t[i].position, b = t[i + 1].position, c = t[i + 2].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

bool Covers(const std::vector<FillVertex>& t, Vector2 p) {
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector2 a = t[i].position, b = t[i + 1].position, c = t[i + 2].position;
        // The sign tells on which side of the line from u to v the point p lies.
        auto side = [&](Vector2 u, Vector2 v) {
            return (v.x - u.x) * (p.y - u.y) - (p.x - u.x) * (v.y - u.y);
        };
        const float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
        // Mixed signs mean the point is outside. Comparing both ways accepts either winding, and a
        // zero, for a point on an edge, counts as inside.
        const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos))
            return true;
    }
    return false;
}

class ImageFill : public ui_test::UiTest {};

TEST_F(ImageFill, FilledImagesShowTheirShareFromTheirOrigin) {
    const Rect r{0, 0, 200, 100}; // y down: the bottom edge is y = 100
    struct Case {
        const char* what;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        // Sample points close to the fill's edge: 0.3 of 200 ends at x 60, so x 50 is covered and
        // x 70 is not.
        Vector2 inside, outside;
    } cases[] = {
        {"horizontal from the left",
         FillMethod::Horizontal,
         FillOrigin::Left,
         true,
         0.3f,
         {50, 50},
         {70, 50}},
        {"horizontal from the right",
         FillMethod::Horizontal,
         FillOrigin::Right,
         true,
         0.3f,
         {190, 50},
         {130, 50}},
        {"vertical from the bottom",
         FillMethod::Vertical,
         FillOrigin::Bottom,
         true,
         0.25f,
         {100, 90},
         {100, 70}},
        {"vertical from the top", FillMethod::Vertical, FillOrigin::Top, true, 0.25f, {100, 10}, {100, 30}},
        // A countdown ring from the bottom, turning clockwise on screen: the left side first.
        {"radial 360 clockwise",
         FillMethod::Radial360,
         FillOrigin::Bottom360,
         true,
         0.25f,
         {60, 90},
         {140, 90}},
        {"radial 360 anticlockwise",
         FillMethod::Radial360,
         FillOrigin::Bottom360,
         false,
         0.25f,
         {140, 90},
         {60, 90}},
        {"radial 360 from the top",
         FillMethod::Radial360,
         FillOrigin::Top360,
         true,
         0.5f,
         {190, 50},
         {10, 50}},
        {"radial 180 from the bottom",
         FillMethod::Radial180,
         FillOrigin::Bottom180,
         true,
         0.5f,
         {20, 20},
         {180, 20}},
        {"radial 90 from the bottom-left",
         FillMethod::Radial90,
         FillOrigin::BottomLeft,
         true,
         0.5f,
         {20, 10},
         {190, 90}},
        {"full ring", FillMethod::Radial360, FillOrigin::Left360, true, 1.0f, {1, 1}, {-1, -1}},
    };
    for (const auto& c : cases) {
        auto* image = Panel(c.what, r);
        image->type = ImageType::Filled;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.amount);
        std::vector<FillVertex> tris;
        image->FillGeometry(r, tris);
        // For the radial 90 case this asks for an edge along the rect's diagonal: half of 20000 is
        // 10000, whereas a true 45 degree ray from the corner of a 200 x 100 rect would cut off
        // just 5000.
        EXPECT_NEAR(Area(tris), c.amount * 200 * 100, 1.0f) << c.what;
        EXPECT_TRUE(Covers(tris, c.inside)) << c.what;
        EXPECT_FALSE(Covers(tris, c.outside)) << c.what;
        for (const auto& v : tris) {
            // Texture coordinates follow the place in the full rect, so a partial fill crops the
            // picture instead of squeezing it. A vertex at x 140 has u = 0.7, however much is
            // shown.
            EXPECT_NEAR(v.uv.x, v.position.x / 200, 1e-5f) << c.what;
            EXPECT_NEAR(v.uv.y, v.position.y / 100, 1e-5f) << c.what;
        }
    }
}

TEST_F(ImageFill, EmptyFillsSimpleImagesAndKeptAspect) {
    auto* image = Panel("Icon", {0, 0, 200, 100});
    std::vector<FillVertex> tris;
    image->FillGeometry({0, 0, 200, 100}, tris);
    EXPECT_NEAR(Area(tris), 200 * 100, 1e-3f) << "a simple image covers its rect";
    image->type = ImageType::Filled;
    // Amounts below zero are clamped to 0.
    image->SetFillAmount(-2);
    EXPECT_EQ(image->fillAmount(), 0.0f);
    // The vector still holds the triangles of the call before, so finding it empty also shows that
    // FillGeometry() clears its output.
    image->FillGeometry({0, 0, 200, 100}, tris);
    EXPECT_TRUE(tris.empty());

    image->type = ImageType::Simple;
    image->sprite = Sprites::RegisterProcedural("coin", {64, 64});
    // The square sprite fits the height of 100 and is centred in the 200 wide rect, so it covers x
    // 50 to 150; x 40 falls in the empty margin.
    image->preserveAspect = true;
    image->FillGeometry({0, 0, 200, 100}, tris);
    EXPECT_NEAR(Area(tris), 100 * 100, 1e-3f);
    EXPECT_TRUE(Covers(tris, {100, 50}));
    EXPECT_FALSE(Covers(tris, {40, 50}));
    image->overrideSprite = Sprites::RegisterProcedural("coin-wide", {128, 64});
    // The override is 128 x 64 and the plain sprite 64 x 64, so the expected size shows that the
    // override wins.
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->rect().size(), Vector2(128, 64));
}

TEST_F(ImageFill, FileSpritesReadTheirSizeAndBadFilesWarn) {
    // A 3 x 2 PNG, written byte for byte.
    const unsigned char png[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49,
                                 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06,
                                 0x00, 0x00, 0x00, 0x9D, 0x74, 0x66, 0x1A, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44,
                                 0x41, 0x54, 0x78, 0x9C, 0x63, 0x60, 0x60, 0x60, 0xF8, 0x0F, 0xC5, 0x40, 0x0C,
                                 0x00, 0x18, 0x00, 0x03, 0xFF, 0x00, 0x6F, 0xD1, 0x52, 0x9B, 0x00, 0x00, 0x00,
                                 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    const std::string path = TempDir() + "/icon.png";
    // The length is passed explicitly because the data contains zero bytes, at which a string
    // built from the pointer alone would end.
    ASSERT_TRUE(Files::WriteAllText(path, std::string(reinterpret_cast<const char*>(png), sizeof png)));
    const Sprite* s = Sprites::RegisterFile("icon", path);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->size, Vector2(3, 2));
    EXPECT_EQ(s->kind, Sprite::Kind::File);

    // A failed load under a name already in use returns null and logs the path, but must not
    // disturb the sprite that s points to.
    EXPECT_EQ(Sprites::RegisterFile("icon", TempDir() + "/missing.png"), nullptr);
    EXPECT_TRUE(LogContains("missing.png"));
    EXPECT_EQ(Sprites::Find("icon"), s) << "the earlier registration is kept";
    EXPECT_EQ(Sprites::Find("icon")->size, Vector2(3, 2));
}

} // namespace
