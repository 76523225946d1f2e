// Every text the game draws can be read against what is drawn behind it: at least 4.5:1
// contrast, 3:1 for the caption of a control that cannot be used now. What is behind a text is
// worked out from the laid-out interface (every image drawn before it under its glyphs), over
// black and over white where the 3D view shows through, since any sculpture may stand there.
#include "engine/core/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/interface/ButtonLook.h"
#include "game/interface/GameWindow.h"
#include "game/interface/Interface.h"
#include "game/sculptures/SculptureCore.h"
#include "tests/support/GameSceneTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

using engine::Color;
using engine::Vector2;

double Channel(float c) {
    const double v = std::clamp(static_cast<double>(c), 0.0, 1.0);
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Luminance(const Color& c) {
    return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b);
}

double Contrast(const Color& a, const Color& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `over` drawn with its alpha on top of the opaque `under`, as the interface blends.
Color Over(const Color& over, const Color& under) {
    const float a = over.a;
    return {over.r * a + under.r * (1 - a), over.g * a + under.g * (1 - a), over.b * a + under.b * (1 - a),
            1.0f};
}

bool Inside(const Vector2 corners[4], Vector2 p) {
    float sign = 0;
    for (int i = 0; i < 4; ++i) {
        const Vector2 a = corners[i], b = corners[(i + 1) % 4];
        const float edge = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (edge != 0 && sign != 0 && (edge > 0) != (sign > 0))
            return false;
        if (edge != 0)
            sign = edge;
    }
    return true;
}

// Whether the text is the caption of a control that cannot be used now.
bool OnDisabledControl(const engine::GameObject* object) {
    for (const engine::Transform* t = object->transform(); t; t = t->parent())
        if (const auto* look = t->gameObject()->GetComponent<ButtonLook>())
            if (const engine::Selectable* control = look->_control.Get())
                return !control->interactable;
    return false;
}

std::string PathOf(const engine::GameObject* object) {
    std::string path = object->name;
    for (const engine::Transform* t = object->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

class Readability : public testing_support::GameSceneTest {
protected:
    // One line for every text on screen now that is drawn at full strength and cannot be
    // read against what lies behind it.
    std::vector<std::string> Unreadable() {
        std::vector<std::string> found;
        const engine::UiDrawList& list = engine::UiLayout::Build();
        for (std::size_t i = 0; i < list.elements.size(); ++i) {
            const engine::UiElement& e = list.elements[i];
            if (e.kind != engine::UiElement::Kind::Text || !e.invertible || e.glyphCount == 0 ||
                e.color.a < 0.95f)
                continue;
            float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
            for (std::uint32_t g = e.firstGlyph; g < e.firstGlyph + e.glyphCount; ++g) {
                const engine::Rect& box = list.glyphs[g].box;
                if (box.width <= 0 || box.height <= 0)
                    continue;
                for (const Vector2 corner :
                     {Vector2{box.x, box.y}, Vector2{box.x + box.width, box.y + box.height}}) {
                    const Vector2 p = e.toScreen.Apply(corner);
                    left = std::min(left, p.x), right = std::max(right, p.x);
                    top = std::min(top, p.y), bottom = std::max(bottom, p.y);
                }
            }
            if (right <= left)
                continue;
            // The middle of the text and four points a quarter of the way in from its corners.
            const float cx = (left + right) * 0.5f, cy = (top + bottom) * 0.5f;
            const float dx = (right - left) * 0.25f, dy = (bottom - top) * 0.25f;
            const double needed = OnDisabledControl(e.gameObject) ? 3.0 : 4.5;
            double worst = 1e9;
            for (const Vector2 p :
                 {Vector2{cx, cy}, Vector2{left + dx, top + dy}, Vector2{right - dx, top + dy},
                  Vector2{left + dx, bottom - dy}, Vector2{right - dx, bottom - dy}})
                for (const Color& scene : {Color(0, 0, 0, 1), Color(1, 1, 1, 1)}) {
                    Color behind = scene;
                    for (std::size_t j = 0; j < i; ++j) {
                        const engine::UiElement& under = list.elements[j];
                        if (under.kind == engine::UiElement::Kind::Image && under.invertible &&
                            Inside(under.corners, p))
                            behind = Over(under.color, behind);
                    }
                    worst = std::min(worst, Contrast(Over(e.color, behind), behind));
                }
            if (worst < needed) {
                std::ostringstream line;
                line << PathOf(e.gameObject) << " \"" << static_cast<const engine::Text*>(e.graphic)->text
                     << "\": " << worst << ":1, needs " << needed << ":1";
                found.push_back(line.str());
            }
        }
        return found;
    }

    void Click(std::string_view name) {
        const auto centre = engine::Automation::LocateUi(name);
        ASSERT_TRUE(centre) << name;
        Tap(*centre);
    }

    bool Visible(std::string_view name) const { return engine::Automation::LocateUi(name).has_value(); }
    // The first shown image on an object of that name.
    static const engine::Image* Shown(std::string_view name) {
        for (const engine::Image* image : engine::FindObjectsOfType<engine::Image>())
            if (image->gameObject()->name == name)
                return image;
        return nullptr;
    }

    // Runs frames until `done` holds (at most `seconds`); false when it never did.
    bool Until(float seconds, const std::function<bool()>& done) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done())
                return true;
            Frames(1);
        }
        return done();
    }
};

TEST_F(Readability, EveryTextStandsOutFromWhatIsBehindIt) {
    // The next map is offered from the start, so that its price is on screen too.
    const std::string content = CopyContent();
    EditContent(content, "Configs/GameConfig", [](Json& j) { j["_incomeLevelForNextMap"] = 0; });
    LaunchApp(content);

    ASSERT_TRUE(Until(5, [&] { return Visible("ConsentContinue"); }));
    EXPECT_THAT(Unreadable(), testing::IsEmpty()) << "the consent prompt";
    const engine::Image* consent = Shown("Panel");
    ASSERT_NE(consent, nullptr);
    EXPECT_EQ(consent->color.a, 1.0f) << "the title must not show through";
    Click("ConsentContinue");
    ASSERT_TRUE(Until(10, [] { return engine::SceneManager::GetActiveScene().name == "Game"; }));
    Seconds(1.0f);
    // A new player: the part hint, two of three cards out of reach, the next map's price.
    EXPECT_THAT(Unreadable(), testing::IsEmpty()) << "the first start";

    Click("SettingsButton");
    Seconds(0.5f);
    const engine::Image* panel = Shown("SettingsPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->color.a, 1.0f) << "labels must not show through";
    EXPECT_THAT(Unreadable(), testing::IsEmpty()) << "the settings panel";
    Click("SettingsButton");

    // Taps make the sculpture pay: income labels rise over it; then a level-up label.
    Click("BuyParts");
    for (int i = 0; i < 12; ++i) {
        Tap(SculptureScreenPoint());
        Seconds(0.25f);
    }
    ASSERT_FALSE(Interface::Instance()->_windows.Game->ActiveLabels().empty());
    Interface::Instance()->_windows.Game->ShowLevelUpLabel(Sculpture()->CentrePoint());
    Seconds(0.3f);
    EXPECT_THAT(Unreadable(), testing::IsEmpty()) << "labels over the sculpture";

    // The countdown before an interstitial, then the ad itself.
    ASSERT_TRUE(Until(400, [&] { return Dump()["ui"]["countdown"]["visible"] == true; }));
    Seconds(0.6f);
    EXPECT_THAT(Unreadable(), testing::IsEmpty()) << "the countdown";
    ASSERT_TRUE(Until(20, [&] { return Dump()["ads"]["onScreen"] == "interstitial"; }));
    Seconds(0.5f);
    EXPECT_THAT(Unreadable(), testing::IsEmpty()) << "the interstitial";
}

} // namespace
