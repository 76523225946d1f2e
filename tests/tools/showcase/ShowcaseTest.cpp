// The showcase as a script sees it: screenshots with the backdrop at a corner, the button's
// colour at its centre, the label's strokes, the ring where the camera projects it, and a
// click that changes the label in the next screenshot.
#include "tools/showcase/Showcase.h"
#include "engine/backend/Script.h"
#include "engine/backend/gles3/Screenshot.h"
#include "engine/core/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/files/Files.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "tests/engine/backend/sdl/ScreenFixture.h"

#include <GLES3/gl3.h>

#include <sstream>

using namespace engine;
using namespace testing_support;
namespace sc = showcase;

namespace {

// A screenshot's pixels, four bytes each, row after row, with (0, 0) at the top left.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    std::array<int, 3> At(Vector2 p) const {
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        // Outside the picture each channel is -1, which no stored byte can be; without this test
        // the index could run past the end of `rgba`.
        if (x < 0 || y < 0 || x >= width || y >= height)
            return {-1, -1, -1};
        // In a picture 360 wide, the pixel (10, 2) starts at byte (2 × 360 + 10) × 4 = 2920. The
        // casts come first so that the product is not computed in int.
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
            4u;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

class Showcase : public ScreenTest {
protected:
    void SetUp() override {
        // The scene is built only on a screen that opened.
        if (!OpenSized(360, 640))
            return;
        showcase::Build();
    }
    // Returns the script's exit code, 0 for success. What went wrong is collected in `err`, which
    // the tests print when the code is not 0.
    int Run(const std::string& script) {
        const auto parsed = ParseScript(script);
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        return screen.RunScript(parsed.commands, out, err);
    }
    std::string Shot(const char* name) { return Files::Join(TempDir(), name); }
    Picture Load(const std::string& path) {
        Picture p;
        std::string error;
        EXPECT_TRUE(ReadImage(path, p.width, p.height, p.rgba, error)) << error;
        return p;
    }
    // The label's rect on screen.
    Rect LabelRect() const {
        GameObject* label = nullptr;
        for (Text* t : FindObjectsOfType<Text>())
            if (t->gameObject()->name == sc::kLabel)
                label = t->gameObject();
        Vector3 corners[4];
        label->transformAs<RectTransform>()->GetWorldCorners(corners);
        // Corners 0 and 2 lie opposite each other, so their difference is the size. The pixel
        // loops need corner 0 to have the smaller x and y, since a negative size would give them
        // nothing to visit.
        return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
    }
    // Counts the pixels close to the label's colour. The tolerance of 40 is wide so that softened
    // stroke edges can count too; a flat fill such as the button's is held to 4.
    static int LabelPixels(const Picture& p, const Rect& r) {
        int strokes = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
                if (Near(p.At({x, y}), Bytes(sc::kLabelColor), 40))
                    ++strokes;
        return strokes;
    }
    std::ostringstream out, err;
};

TEST_F(Showcase, AScreenshotShowsBackdropButtonLabelAndRing) {
    ASSERT_EQ(Run("frames 10\nscreenshot " + Shot("a.png") + "\n"), 0) << err.str();
    const Picture p = Load(Shot("a.png"));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    Color top, bottom;
    gles3::Renderer::BackdropFor(sc::kSky, top, bottom);
    EXPECT_TRUE(Near(p.At({0, 0}), Bytes(top), 3)) << "the backdrop at the top-left corner";
    EXPECT_TRUE(Near(p.At({static_cast<float>(p.width - 1), 0}), Bytes(top), 3));

    const auto button = Automation::LocateUi(sc::kButton);
    ASSERT_TRUE(button);
    EXPECT_TRUE(Near(p.At(*button), Bytes(sc::kButtonColor), 4)) << "the button's colour at its centre";

    const Rect label = LabelRect();
    EXPECT_GT(LabelPixels(p, label), 40) << "the label's strokes";

    // The band's top, nearest the camera, where the engine's camera puts it.
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const Vector3 onRing = camera->WorldToScreenPoint({0.0f, sc::kRingHeight, -sc::kRingRadius});
    const auto ring = p.At({onRing.x, onRing.y});
    EXPECT_GT(ring[0], ring[1] + 30) << "orange: red over green";
    EXPECT_GT(ring[1], ring[2] + 30) << "orange: green over blue";
    // Just inside the ring's hole the backdrop's sky shows again.
    const Vector3 hole = camera->WorldToScreenPoint({0.0f, sc::kRingHeight, -sc::kRingRadius + 0.5f});
    EXPECT_GT(p.At({hole.x, hole.y})[2], 150) << "blue sky through the ring";
}

TEST_F(Showcase, AScriptedClickChangesTheLabelInTheNextScreenshot) {
    // No "frames" command stands between the click and the second screenshot, so that picture must
    // already show the click's effect.
    ASSERT_EQ(Run("frames 5\nscreenshot " + Shot("before.png") + "\nclick " + sc::kButton + "\nscreenshot " +
                  Shot("after.png") + "\n"),
              0)
        << err.str();
    const Picture before = Load(Shot("before.png")), after = Load(Shot("after.png"));
    // Both pictures are compared inside one rect, read after the script has run.
    const Rect label = LabelRect();
    int changed = 0;
    for (int y = static_cast<int>(label.y); y < static_cast<int>(label.yMax()); ++y)
        for (int x = static_cast<int>(label.x); x < static_cast<int>(label.xMax()); ++x)
            if (!Near(before.At({x, y}), after.At({x, y}), 30))
                ++changed;
    EXPECT_GT(changed, 40) << "the new label's strokes";
    // Changed pixels alone could also mean that the label vanished, so the new text must have
    // strokes of its own.
    EXPECT_GT(LabelPixels(after, label), 40);
}

TEST_F(Showcase, UsesEveryKindOfDraw) {
    // Half a second of frames, which gives the particles time to build up before the counts are
    // read.
    for (int i = 0; i < 30; ++i)
        screen.Step(1.0f / 60.0f, false);
    const auto& stats = screen.renderer()->stats();
    // Lower bounds, so that adding to the scene does not fail the test.
    EXPECT_GE(stats.meshes, 7) << "pedestal, core, crown, two pillars, the band's three parts";
    EXPECT_GT(stats.particles, 10);
    EXPECT_GT(stats.uiVertices, 200);
}

} // namespace
