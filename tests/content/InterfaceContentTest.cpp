// The interface's content files: the shipped ones load, and a bad value stops start-up with
// one message naming the file and the field.
#include "tests/content/ContentTest.h"

#include "content/builders/Content.h"
#include "content/builders/ui/InterfaceContent.h"
#include "content/builders/ui/UiBuild.h"
#include "engine/core/Template.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <functional>

using ::testing::AllOf;
using ::testing::HasSubstr;
using Json = nlohmann::ordered_json;

namespace {

class InterfaceContentFiles : public testing_support::ShippedContentTest {};

TEST_F(InterfaceContentFiles, TheShippedContentCoversEveryLevel) {
    // Reads the source folder directly, not the fixture's copy. It has to succeed before the
    // interface content and the theme are looked up below.
    ASSERT_NO_THROW(content::RegisterAll(SCULPTURE_SOURCE_CONTENT_DIR));
    const auto& c = content::ui::Content();
    // There may be more coin sprites than levels, but not fewer, so that every registered level
    // has one.
    EXPECT_GE(c.moneySprites.size(), engine::Templates::FindAll("Levels").size());
    for (const engine::Sprite* sprite : c.moneySprites)
        EXPECT_NE(sprite, nullptr);
    EXPECT_GT(content::ui::GetTheme().bodySize, 0.0f);
}

TEST_F(InterfaceContentFiles, BadValuesNameTheirFileAndField) {
    struct Case {
        const char* path;
        const char* field;
        std::function<void(Json&)> edit;
    };
    const std::vector<Case> cases = {
        {"UI/GameInterface", "moneySprites",
         [](Json& j) { j["moneySprites"] = Json::array({"UI/Coins/Coin_0.png"}); }},
        {"UI/GameInterface", "moneySprites[1]",
         [](Json& j) { j["moneySprites"][1] = "UI/Coins/NoSuchCoin.png"; }},
        {"UI/GameInterface", "texts.hintParts", [](Json& j) { j["texts"]["hintParts"] = ""; }},
        {"UI/GameInterface", "texts.levelUp", [](Json& j) { j["texts"].erase("levelUp"); }},
        {"UI/GameInterface", "incomeLabel._xPositionCurve[1]",
         [](Json& j) { j["incomeLabel"]["_xPositionCurve"] = Json::parse("[[0.5, 0], [0.2, 1]]"); }},
        {"UI/GameInterface", "gameWindow._showLabelsDuration",
         [](Json& j) { j["gameWindow"]["_showLabelsDuration"] = -1; }},
        {"UI/GameInterface", "gameWindow.labelsLeastScale",
         [](Json& j) { j["gameWindow"]["labelsLeastScale"] = 0; }},
        {"UI/GameInterface", "incomeLabel.climb", [](Json& j) { j["incomeLabel"]["climb"] = "Steady"; }},
        {"UI/GameInterface", "levelUpLabel.fadeRoom", [](Json& j) { j["levelUpLabel"]["fadeRoom"] = 3; }},
        {"UI/GameInterface", "hud.moneySize", [](Json& j) { j["hud"]["moneySize"] = Json::array({1}); }},
        {"UI/GameInterface", "confetti.distance", [](Json& j) { j["confetti"]["distance"] = -2; }},
        {"UI/Confetti", "systems[1].shape.shapeType",
         [](Json& j) { j["systems"][1]["shape"]["shapeType"] = "Star"; }},
        {"UI/Theme", "accent", [](Json& j) { j["accent"] = "green"; }},
        {"UI/Theme", "bannerHeight", [](Json& j) { j.erase("bannerHeight"); }},
    };
    for (const Case& c : cases) {
        Fresh();
        Edit(c.path, c.edit);
        EXPECT_THAT(ErrorOfStart(),
                    AllOf(HasSubstr(File(c.path)), HasSubstr(std::string("\"") + c.field + "\"")))
            << c.path << " " << c.field;
    }
}

} // namespace
