// The automation script's `click NAME`, run through the headless backend: it must act exactly
// like a finger on the button.
#include "engine/backend/Script.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Automation.h"
#include "engine/ui/Button.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <sstream>

using namespace engine;

namespace {

// Checks that a scripted click reaches a button through ordinary press handling, so that disabled
// and covered buttons stay silent. MakeButton() builds a panel whose button counts its clicks, and
// Run() parses a script and plays it through a headless backend. Tests then compare the counters
// with the exit code and the text left in err, which Run() empties first so that a script is
// judged by its own output.
class ClickScript : public ui_test::UiTest {
protected:
    Button* MakeButton(const char* name, Rect at, int* clicks) {
        auto* button = Panel(name, at)->gameObject()->AddComponent<Button>();
        button->onClick.Add([clicks] { ++*clicks; });
        return button;
    }
    int Run(const std::string& script) {
        const ScriptParse parse = ParseScript(script);
        EXPECT_TRUE(parse.ok()) << parse.error;
        out.str("");
        err.str("");
        return HeadlessBackend().Run(parse.commands, out, err);
    }
    std::ostringstream out, err;
};

TEST_F(ClickScript, ClicksGoThroughTheSameInputAsATap) {
    int buy = 0, locked = 0, covered = 0;
    MakeButton("Buy", {100, 100, 300, 100}, &buy);
    MakeButton("Locked", {100, 300, 300, 100}, &locked)->interactable = false;
    MakeButton("Covered", {100, 500, 300, 100}, &covered);
    Panel("Curtain", {0, 450, 1080, 300}); // drawn over the last button

    // Curtain spans y 450 to 750 and so hides Covered at 500 to 600. The exit code is still 0: a
    // click that finds its name succeeds whether or not a button reacts.
    EXPECT_EQ(Run("click Buy\nclick Buy\nclick Locked\nclick Covered\n"), 0) << err.str();
    EXPECT_EQ(buy, 2);
    EXPECT_EQ(locked, 0) << "a finger on a non-interactable button does nothing";
    EXPECT_EQ(covered, 0) << "the press lands on whatever lies on top";
}

TEST_F(ClickScript, UnknownOrInactiveNamesStopTheScript) {
    int buy = 0;
    Button* button = MakeButton("Buy", {100, 100, 300, 100}, &buy);
    // The script ends at the failing line, so the click on Buy after it does not run.
    EXPECT_EQ(Run("click Sell\nclick Buy\n"), 3);
    EXPECT_NE(err.str().find("line 1: click Sell"), std::string::npos) << err.str();
    EXPECT_EQ(buy, 0);
    button->gameObject()->SetActive(false);
    EXPECT_EQ(Run("click Buy\n"), 3);
    // Active again, so that the last failure comes from the canvas above it.
    button->gameObject()->SetActive(true);
    canvasObject->SetActive(false);
    EXPECT_EQ(Run("click Buy\n"), 3) << "inactive through its canvas";
}

TEST_F(ClickScript, ClickFindsScaledAndNestedElementsAtTheirScreenCentre) {
    Screen::width = 720;
    Screen::height = 1280;
    int inner = 0;
    auto* window = Box("Window", {100, 100, 800, 800});
    window->SetLocalScale({0.5f, 0.5f, 1});
    auto* button = Box("Inner", {200, 200, 200, 200}, window)->gameObject()->AddComponent<Image>();
    button->gameObject()->AddComponent<Button>()->onClick.Add([&] { ++inner; });
    // Worked through, x is (100 + 150) * 2/3, about 166.67 px.
    const auto centre = Automation::LocateUi("Inner");
    ASSERT_TRUE(centre.has_value());
    // Canvas scale 2/3; the window at 100 scaled by half; the button's centre 300 inside it.
    EXPECT_NEAR(centre->x, (100 + 300 * 0.5f) * 720.0f / 1080.0f, 1e-3f);
    EXPECT_EQ(Run("click Inner\n"), 0) << err.str();
    EXPECT_EQ(inner, 1);
}

} // namespace
