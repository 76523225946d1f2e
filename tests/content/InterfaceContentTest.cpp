// The interface's content files: the shipped ones load, and a bad value stops start-up with
// one message naming the file and the field.
#include "tests/support/EngineTest.h"

#include "content/builders/Content.h"
#include "content/builders/ui/InterfaceContent.h"
#include "content/builders/ui/UiBuild.h"
#include "engine/core/Template.h"
#include "engine/files/Files.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

using ::testing::AllOf;
using ::testing::HasSubstr;
using Json = nlohmann::ordered_json;

namespace {

class InterfaceContentFiles : public testing_support::EngineTest {
protected:
    std::string Copy() {
        const std::string folder = TempDir() + "/content";
        std::filesystem::remove_all(folder);
        std::filesystem::copy(SCULPTURE_SOURCE_CONTENT_DIR, folder, std::filesystem::copy_options::recursive);
        return folder;
    }
    static void Edit(const std::string& file, const std::function<void(Json&)>& edit) {
        Json json = Json::parse(*engine::Files::ReadAllText(file));
        edit(json);
        std::ofstream(file) << json.dump(2);
    }
    static std::string ErrorOf(const std::string& folder) {
        try {
            content::RegisterAll(folder);
        } catch (const content::ContentError& e) {
            return e.what();
        }
        return "<no error>";
    }
};

TEST_F(InterfaceContentFiles, TheShippedContentCoversEveryLevel) {
    ASSERT_NO_THROW(content::RegisterAll(SCULPTURE_SOURCE_CONTENT_DIR));
    const auto& c = content::ui::Content();
    EXPECT_GE(c.moneySprites.size(), engine::Templates::FindAll("Levels").size());
    for (const engine::Sprite* sprite : c.moneySprites)
        EXPECT_NE(sprite, nullptr);
    EXPECT_GT(content::ui::GetTheme().bodySize, 0.0f);
}

TEST_F(InterfaceContentFiles, BadValuesNameTheirFileAndField) {
    struct Case {
        const char* file;
        const char* field;
        std::function<void(Json&)> edit;
    };
    const std::vector<Case> cases = {
        {"UI/GameInterface.json", "moneySprites",
         [](Json& j) { j["moneySprites"] = Json::array({"UI/Coins/Coin_0.png"}); }},
        {"UI/GameInterface.json", "moneySprites[1]",
         [](Json& j) { j["moneySprites"][1] = "UI/Coins/NoSuchCoin.png"; }},
        {"UI/GameInterface.json", "texts.hintParts", [](Json& j) { j["texts"]["hintParts"] = ""; }},
        {"UI/GameInterface.json", "texts.levelUp", [](Json& j) { j["texts"].erase("levelUp"); }},
        {"UI/GameInterface.json", "incomeLabel._xPositionCurve[1]",
         [](Json& j) { j["incomeLabel"]["_xPositionCurve"] = Json::parse("[[0.5, 0], [0.2, 1]]"); }},
        {"UI/GameInterface.json", "gameWindow._showLabelsDuration",
         [](Json& j) { j["gameWindow"]["_showLabelsDuration"] = -1; }},
        {"UI/GameInterface.json", "hud.moneySize", [](Json& j) { j["hud"]["moneySize"] = Json::array({1}); }},
        {"UI/GameInterface.json", "confetti.distance", [](Json& j) { j["confetti"]["distance"] = -2; }},
        {"UI/Confetti.json", "systems[1].shape.shapeType",
         [](Json& j) { j["systems"][1]["shape"]["shapeType"] = "Star"; }},
        {"UI/Theme.json", "accent", [](Json& j) { j["accent"] = "green"; }},
        {"UI/Theme.json", "bannerHeight", [](Json& j) { j.erase("bannerHeight"); }},
    };
    for (const Case& c : cases) {
        const std::string folder = Copy();
        Edit(folder + "/" + c.file, c.edit);
        EXPECT_THAT(ErrorOf(folder), AllOf(HasSubstr(c.file), HasSubstr(std::string("\"") + c.field + "\"")))
            << c.file << " " << c.field;
    }
}

} // namespace
